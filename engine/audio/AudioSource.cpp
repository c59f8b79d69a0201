// Sound sources and the headless sound device.
#include "engine/audio/AudioSource.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
AudioDevice* g_device = nullptr;
double RealNow() {
    return Engine::TryCurrent() ? Engine::Current().CurrentRealTime() : 0.0;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds, int sampleRate) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = sampleRate;
    c->samples.assign(static_cast<size_t>(seconds * sampleRate), 0);
    return c;
}

AudioDevice& AudioDevice::Current() {
    return g_device ? *g_device : HeadlessAudioDevice::Instance();
}
void AudioDevice::Install(AudioDevice* device) {
    g_device = device;
}

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), clip(o.clip), pitch(o.pitch), volume(o.volume), loop(o.loop), playOnAwake(o.playOnAwake) {
}

AudioSource::~AudioSource() {
    if (deviceVoice >= 0) AudioDevice::Current().Stop(*this);
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    if (isPlaying()) Stop();
}

void AudioSource::Play() {
    if (!clip) return;
    startRealTime = RealNow();
    AudioDevice::Current().Play(*this);
}

void AudioSource::Stop() {
    AudioDevice::Current().Stop(*this);
}

bool AudioSource::isPlaying() const {
    return AudioDevice::Current().IsPlaying(*this);
}

void AudioSource::Refresh() {
    AudioDevice::Current().Refresh(*this);
}

HeadlessAudioDevice& HeadlessAudioDevice::Instance() {
    static HeadlessAudioDevice device;
    return device;
}

void HeadlessAudioDevice::Play(AudioSource& s) {
    s.deviceVoice = 0;
    constexpr size_t kKept = 4096;
    if (played.capacity() < kKept) played.reserve(kKept);
    if (played.size() == kKept) played.erase(played.begin(), played.begin() + kKept / 2);
    played.push_back({s.clip ? std::string_view(s.clip->name) : std::string_view(), s.pitch, s.volume, s.loop,
                      s.startRealTime, s.id(), s.clip});
}

void HeadlessAudioDevice::Stop(AudioSource& s) {
    s.deviceVoice = -1;
}

bool HeadlessAudioDevice::IsPlaying(const AudioSource& s) const {
    if (s.deviceVoice < 0 || !s.clip) return false;
    if (s.loop) return true;
    double rate = s.pitch > 0.01f ? s.pitch : 0.01f;
    return (RealNow() - s.startRealTime) * rate < s.clip->length();
}

} // namespace engine
