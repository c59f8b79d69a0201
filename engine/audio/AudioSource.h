// A sound source on an object: a clip, pitch, volume and loop flag, played by the audio device.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

/// The mixer's groups: each has its own gain (the player's music and effects volumes), applied on
/// top of every source's own volume.
enum class AudioBus : uint8_t { effects, music, count };

class AudioSource : public Behaviour<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    AudioClipRef clip;
    float pitch = 1.0f;  ///< playback rate; = 1
    float volume = 1.0f; ///< 0..1; = 1
    bool loop = false;
    bool playOnAwake = false;
    AudioBus bus = AudioBus::effects; ///< the mixer group it sounds in; = effects

    void Play();
    void Stop();
    /// True from `Play` until the clip ends (never ends while looping) or `Stop`.
    bool isPlaying() const;
    /// Applies changed pitch or volume to a playing sound.
    void Refresh();

    void Awake() override;
    void OnDisable() override;

    // Device bookkeeping.
    int deviceVoice = -1;
    double startRealTime = 0;
};

/// The sound device. The headless device plays nothing and records what would have played; the
/// OpenAL device plays for real. Whichever is installed serves every source.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(AudioSource& source) = 0;
    virtual void Stop(AudioSource& source) = 0;
    virtual bool IsPlaying(const AudioSource& source) const = 0;
    virtual void Refresh(AudioSource& source) = 0;
    /// Listener gain (master volume), 0..1.
    virtual void SetListenerGain(float) {}
    /// The gain of one mixer group, 0..1 (clamped): it scales every source of the group at once,
    /// those already playing included. 0 silences the group. = 1
    virtual void SetBusGain(AudioBus bus, float gain);
    float BusGain(AudioBus bus) const { return busGain_[static_cast<size_t>(bus)]; }
    /// What `source` sounds at: its volume (0..1) times its group's gain.
    float EffectiveGain(const AudioSource& source) const;

    static AudioDevice& Current();
    /// Installs `device` (null restores the headless one). The caller keeps ownership.
    static void Install(AudioDevice* device);

private:
    float busGain_[static_cast<size_t>(AudioBus::count)] = {1.0f, 1.0f};
};

/// What the headless device heard.
struct PlayedSound {
    std::string_view clip; ///< the clip's name (kept alive by `clipRef`)
    float pitch;
    float volume;
    bool loop;
    float gain; ///< what it sounded at: the volume times its group's gain
    double realTime;
    ObjectId source;
    AudioClipRef clipRef;
};

class HeadlessAudioDevice : public AudioDevice {
public:
    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) const override;
    void Refresh(AudioSource&) override {}
    /// Every Play, in order; the oldest half goes when 4096 are kept, so a long headless run
    /// keeps a bounded record and allocates nothing once it is full.
    std::vector<PlayedSound> played;
    static HeadlessAudioDevice& Instance();
};

} // namespace engine
