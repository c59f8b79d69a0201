// The OpenAL Soft sound device: plays every AudioSource for real through a small pool of AL voices,
// with one AL buffer per clip. Without an output device, or after losing it, the game runs on in
// silence and sources still report playing for their clip's length.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace engine {

struct OpenAlConfig {
    /// Output device by its OpenAL name; null opens the system's default output. = null
    const char* deviceName = nullptr;
    /// Sounds that can play at once; a further one takes over the oldest voice. More voices than
    /// the game has clips lets every clip stay bound to an idle voice, so replaying one allocates
    /// nothing inside OpenAL. = 48
    int voices = 48;
};

class OpenAlAudioDevice : public AudioDevice, public System {
public:
    /// Opens the output device, installs it as `AudioDevice::Current()` and hooks its per-frame
    /// upkeep into `engine`. Null, with one line in the log, when there is no usable device: the
    /// headless device then stays in place and the game is silent. Destroy it before `engine`.
    static std::unique_ptr<OpenAlAudioDevice> Open(Engine& engine, const OpenAlConfig& config = {});
    /// A device that mixes into memory when asked (`RenderLoopback`) instead of to speakers: tests
    /// and offline rendering. Stereo 16-bit at `sampleRate` Hz. Not installed; null when the OpenAL
    /// in use has no loopback support.
    static std::unique_ptr<OpenAlAudioDevice> OpenLoopback(int sampleRate = 22050, int voices = 48);
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    /// Makes this the current sound device and runs its upkeep in `engine`'s frames (both undone
    /// by the destructor).
    void Install(Engine& engine);

    // AudioDevice
    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) const override;
    void Refresh(AudioSource& source) override;
    void SetListenerGain(float gain) override;
    void SetBusGain(AudioBus bus, float gain) override;

    /// Per-frame upkeep, after everything else: notices a lost output device and frees the
    /// buffers of clips nobody holds any more. Allocates nothing.
    void Render() override;

    /// Stops real playback for good and plays silently from now on (the output device went away).
    /// Called by the upkeep when the device reports it is gone; says so once in the log.
    void DeviceLost();
    bool lost() const { return lost_; }

    /// Loopback devices only: mixes `frames` stereo frames (2 × `frames` samples) into `out` and
    /// moves playback on by that much time. Does nothing on an output device.
    void RenderLoopback(int16_t* out, int frames);

    int voiceCount() const;
    /// Voices playing a sound right now.
    int playingVoiceCount() const;
    /// Clips uploaded to the device.
    size_t bufferCount() const;
    float listenerGain() const { return listenerGain_; }

private:
    struct Impl;
    explicit OpenAlAudioDevice(std::unique_ptr<Impl> impl);
    int VoiceOf(const AudioSource& source) const;
    int ChooseVoice(unsigned buffer) const;

    std::unique_ptr<Impl> impl_;
    Engine* engine_ = nullptr;
    bool lost_ = false;
    float listenerGain_ = 1.0f;
    uint64_t playSerial_ = 0;
    int framesToSweep_ = 0;
};

} // namespace engine
