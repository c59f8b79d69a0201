// The record's sound helpers: one-shot sounds with the climbing coin pitch, and looping music.
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/state/Modules.h"

namespace game {

namespace {
constexpr float kCoinSoundGap = 0.1f;   // at most one coin sound this often, game seconds
constexpr float kCoinPitchReset = 0.5f; // a pause this long starts the climb again
} // namespace

void ModulesRecord::PlayAudioClipFree(const engine::AudioClipRef& audio, bool typeCoin) {
    if (!audio || volumeAction < 1) return;
    engine::Engine* engine = engine::Engine::TryCurrent();
    const float now = engine ? engine->time().time : 0.0f;
    if (typeCoin) {
        if (now - oldTimePlayCoin < kCoinSoundGap) return;
        if (oldTime == 0.0f || now - oldTime >= kCoinPitchReset) {
            oldTime = now;
            pitchCoin = minPitchCoin;
        } else {
            oldTime = now;
            pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
        }
    }

    // The first idle source; when every one is busy, the first one is cut. Sources that went away
    // with their scene are passed over.
    engine::AudioSource* chosen = nullptr;
    engine::AudioSource* first = nullptr;
    for (const auto& ref : audioSource) {
        engine::AudioSource* s = ref.Get();
        if (!s) continue;
        if (!first) first = s;
        if (!s->isPlaying()) {
            chosen = s;
            break;
        }
    }
    if (!chosen) chosen = first;
    if (!chosen) return;

    chosen->Stop();
    chosen->clip = audio;
    chosen->loop = false;
    if (typeCoin) {
        chosen->pitch = pitchCoin;
        oldTimePlayCoin = now;
    } else {
        chosen->pitch = 1.0f;
    }
    chosen->Play();
}

void ModulesRecord::PlayAudioClipLoop(const engine::AudioClipRef& audio, engine::Transform* tran) const {
    if (!tran) return;
    engine::GameObject* go = tran->gameObject();
    auto* source = go->GetComponent<engine::AudioSource>();
    if (!source) source = go->AddComponent<engine::AudioSource>();
    // Changing the music always restarts it; a missing clip leaves the source silent.
    source->Stop();
    source->clip = audio;
    source->volume = std::clamp(static_cast<float>(volumeBackground), 0.0f, 1.0f);
    source->loop = true;
    source->bus = engine::AudioBus::music;
    source->Play();
}

} // namespace game
