// Sound sources and the headless sound device.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Null stands for the headless device, which `Current` puts in its place.
AudioDevice* g_device = nullptr;
// Without an engine the clock reads 0, so a sound started then has no elapsed time and counts as
// playing if its clip has any length.
double RealNow() {
    return Engine::TryCurrent() ? Engine::Current().CurrentRealTime() : 0.0;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds, int sampleRate) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = sampleRate;
    // The fraction is cut off: 0.5 s at 8000 gives 4000 samples. The clip stays mono, so samples
    // and frames are the same number.
    c->samples.assign(static_cast<size_t>(seconds * sampleRate), 0);
    return c;
}

AudioDevice& AudioDevice::Current() {
    return g_device ? *g_device : HeadlessAudioDevice::Instance();
}
void AudioDevice::Install(AudioDevice* device) {
    if (device && device != g_device) {
        // The player's volumes carry over to the device that takes over.
        const AudioDevice& previous = Current();
        // This must run before `g_device` changes, while `Current` still returns the outgoing
        // device. It writes the array directly, so an overridden `SetBusGain` does not run here.
        for (size_t b = 0; b < static_cast<size_t>(AudioBus::count); ++b)
            device->busGain_[b] = previous.busGain_[b];
    }
    g_device = device;
}

void AudioDevice::SetBusGain(AudioBus bus, float gain) {
    if (bus >= AudioBus::count) return;
    busGain_[static_cast<size_t>(bus)] = std::clamp(gain, 0.0f, 1.0f);
}

float AudioDevice::EffectiveGain(const AudioSource& source) const {
    // A bus outside the table counts as full gain. Volume 0.5 on a group at 0.4 gives 0.2.
    const float bus = source.bus < AudioBus::count ? busGain_[static_cast<size_t>(source.bus)] : 1.0f;
    return std::clamp(source.volume, 0.0f, 1.0f) * bus;
}

// `deviceVoice` and `startRealTime` are left at their defaults, so a copy of a playing source is
// silent and does not claim the original's voice.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o), clip(o.clip), pitch(o.pitch), volume(o.volume), loop(o.loop), playOnAwake(o.playOnAwake),
      bus(o.bus) {}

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
    // Stamped before the device call, because the headless device copies this time into its
    // record.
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
    // Zero or above marks a started source; this device has no voices to number, so sources share
    // 0.
    s.deviceVoice = 0;
    constexpr size_t kKept = 4096;
    if (played.capacity() < kKept) played.reserve(kKept);
    // Erasing keeps the capacity, so the push below never reallocates. Earlier indexes into
    // `played` shift by 2048.
    if (played.size() == kKept) played.erase(played.begin(), played.begin() + kKept / 2);
    played.push_back({s.clip ? std::string_view(s.clip->name) : std::string_view(), s.pitch, s.volume, s.loop,
                      EffectiveGain(s), s.startRealTime, s.id(), s.clip});
}

void HeadlessAudioDevice::Stop(AudioSource& s) {
    s.deviceVoice = -1;
}

bool HeadlessAudioDevice::IsPlaying(const AudioSource& s) const {
    if (s.deviceVoice < 0 || !s.clip) return false;
    if (s.loop) return true;
    // The floor keeps a zero or negative pitch from lasting forever: a 2 s clip ends after 1 s at
    // pitch 2 and after 200 s at pitch 0.
    double rate = s.pitch > 0.01f ? s.pitch : 0.01f;
    return (RealNow() - s.startRealTime) * rate < s.clip->length();
}

} // namespace engine
