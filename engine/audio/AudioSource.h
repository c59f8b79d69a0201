// A sound source on an object: a clip, pitch, volume and loop flag, played by the audio device.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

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

    static AudioDevice& Current();
    /// Installs `device` (null restores the headless one). The caller keeps ownership.
    static void Install(AudioDevice* device);
};

/// What the headless device heard.
struct PlayedSound {
    std::string_view clip; ///< the clip's name (kept alive by `clipRef`)
    float pitch;
    float volume;
    bool loop;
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
