// The record's mixer gains and text size: the music and effects groups from the on/off switches and the
// volume levels (the saved entries are rows of game/state/SavedFields.cpp like every other setting).
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/state/Modules.h"

namespace game {

void ModulesRecord::ApplySoundSettings() const {
    engine::AudioDevice& mixer = engine::AudioDevice::Current();
    const float music = volumeBackground == 1 ? static_cast<float>(volumeMusicLevel) / 100.0f : 0.0f;
    const float effects = volumeAction == 1 ? static_cast<float>(volumeEffectsLevel) / 100.0f : 0.0f;
    mixer.SetBusGain(engine::AudioBus::music, music);
    mixer.SetBusGain(engine::AudioBus::effects, effects);
}

void ModulesRecord::ApplyDisplaySettings() const {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine::UiSystem* ui = engine ? engine->GetSystem<engine::UiSystem>() : nullptr)
        ui->textScale = largeText == 1 ? kLargeTextScale : 1.0f;
}

} // namespace game
