// OpenAL Soft playback.
//
// [SECTION] Device and context   [SECTION] Buffers   [SECTION] Voices   [SECTION] Upkeep
#include "engine/audio/openal/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#else
// The web toolchain's OpenAL (on Web Audio) has no extension header and no loopback device:
// the loopback's names, for a request it then reports unsupported.
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_SHORT_SOFT 0x1402
#define ALC_STEREO_SOFT 0x1501
#define ALC_CONNECTED 0x313
typedef ALCdevice* (*LPALCLOOPBACKOPENDEVICESOFT)(const ALCchar*);
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#endif

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Clips released by the game are noticed this often (frames); the sweep itself is cheap.
constexpr int kSweepFrames = 120;
// Marks a source started while silent, so it reports playing by its clip's length.
constexpr int kSilentVoice = 1 << 30;
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 10.0f;

double RealNow() {
    return Engine::TryCurrent() ? Engine::Current().CurrentRealTime() : 0.0;
}

bool Playable(const AudioClip& clip) {
    return (clip.channels == 1 || clip.channels == 2) && clip.sampleRate > 0 && !clip.samples.empty() &&
           clip.samples.size() % static_cast<size_t>(clip.channels) == 0;
}

// The headless rule: a sound lasts its clip's length divided by its pitch.
bool StillSounding(const AudioSource& s) {
    if (s.deviceVoice < 0 || !s.clip) return false;
    if (s.loop) return true;
    return (RealNow() - s.startRealTime) * std::max(s.pitch, kMinPitch) < s.clip->length();
}

} // namespace

struct OpenAlAudioDevice::Impl {
    struct Voice {
        ALuint source = 0;
        const AudioSource* owner = nullptr; // compared only, never followed
        ObjectId ownerId;
        ALuint buffer = 0;
        bool loop = false;
        AudioBus bus = AudioBus::effects;
        float volume = 1.0f; // the source's own volume, before its group's gain
        uint64_t serial = 0; // order of Play calls, for taking over the oldest voice
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr; // loopback only
    bool canDetectLoss = false;
    std::vector<Voice> voices;
    std::unordered_map<const AudioClip*, Buffer> buffers;

    ~Impl() {
        if (context) {
            alcMakeContextCurrent(context);
            for (Voice& v : voices) {
                alSourceStop(v.source);
                alSourcei(v.source, AL_BUFFER, 0);
                alDeleteSources(1, &v.source);
            }
            for (auto& [key, b] : buffers) alDeleteBuffers(1, &b.buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // Several devices may exist (tests); AL calls go to whichever context is current.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    bool VoicePlaying(const Voice& v) const {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    ALuint BufferFor(const AudioClipRef& clip);
    void ReleaseBuffer(ALuint buffer);
    bool Start(int voices);
};

//-----------------------------------------------------------------------------
// [SECTION] Device and context
//-----------------------------------------------------------------------------

bool OpenAlAudioDevice::Impl::Start(int voiceCount) {
    if (!context || !alcMakeContextCurrent(context)) return false;
    canDetectLoss = alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE;
    alGetError();
    // The game's sounds are not placed in space: every voice sits on the listener, unattenuated.
    for (int i = 0; i < std::clamp(voiceCount, 1, 256); ++i) {
        Voice v;
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
        voices.push_back(v);
    }
    return !voices.empty();
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(Engine& engine, const OpenAlConfig& config) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(config.deviceName);
    if (!impl->device) {
        LOG_WARN("no sound device%s%s: playing silently", config.deviceName ? " named " : "",
                 config.deviceName ? config.deviceName : "");
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->Start(config.voices)) {
        LOG_WARN("the sound device could not be set up: playing silently");
        return nullptr;
    }
    const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    LOG_INFO("sound device: %s, %zu voices", name ? name : "(unnamed)", impl->voices.size());
    std::unique_ptr<OpenAlAudioDevice> device(new OpenAlAudioDevice(std::move(impl)));
    device->Install(engine);
    return device;
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenLoopback(int sampleRate, int voices) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto impl = std::make_unique<Impl>();
    impl->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !impl->renderSamples) return nullptr;
    impl->device = openLoopback(nullptr);
    if (!impl->device) return nullptr;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 std::clamp(sampleRate, 8000, 192000),
                                 0};
    impl->context = alcCreateContext(impl->device, attributes);
    if (!impl->Start(voices)) return nullptr;
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(impl)));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    if (&AudioDevice::Current() == this) AudioDevice::Install(nullptr);
    // The engine may already be gone if the owner got the order wrong; never touch a dead one.
    if (engine_ && Engine::TryCurrent() == engine_) engine_->RemoveSystem(this);
}

void OpenAlAudioDevice::Install(Engine& engine) {
    AudioDevice::Install(this);
    if (engine_ && engine_ != &engine && Engine::TryCurrent() == engine_) engine_->RemoveSystem(this);
    engine_ = &engine;
    engine.AddSystem(this);
}

void OpenAlAudioDevice::RenderLoopback(int16_t* out, int frames) {
    if (!impl_->renderSamples || !out || frames <= 0) return;
    impl_->MakeCurrent();
    impl_->renderSamples(impl_->device, out, frames);
}

//-----------------------------------------------------------------------------
// [SECTION] Buffers
//-----------------------------------------------------------------------------

ALuint OpenAlAudioDevice::Impl::BufferFor(const AudioClipRef& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
        if (it->second.clip.lock() == clip) return it->second.buffer;
        // A new clip at the address of one that was released: its old buffer is stale.
        ReleaseBuffer(it->second.buffer);
        buffers.erase(it);
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        LOG_WARN("sound %s could not be loaded into the sound device", clip->name.c_str());
        return 0;
    }
    buffers.emplace(clip.get(), Buffer{clip, buffer});
    return buffer;
}

// A buffer can only be deleted once no voice holds it.
void OpenAlAudioDevice::Impl::ReleaseBuffer(ALuint buffer) {
    for (Voice& v : voices) {
        if (v.buffer != buffer) continue;
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.buffer = 0;
        v.owner = nullptr;
        v.ownerId = {};
    }
    alDeleteBuffers(1, &buffer);
}

//-----------------------------------------------------------------------------
// [SECTION] Voices
//-----------------------------------------------------------------------------

int OpenAlAudioDevice::VoiceOf(const AudioSource& source) const {
    int v = source.deviceVoice;
    if (v < 0 || v >= static_cast<int>(impl_->voices.size())) return -1;
    const Impl::Voice& voice = impl_->voices[static_cast<size_t>(v)];
    return voice.owner == &source && voice.ownerId == source.id() ? v : -1;
}

// A free voice that already holds the clip first (OpenAL Soft allocates each time a voice is given
// another buffer), then the free voice used longest ago, so recent clips stay bound; otherwise the oldest
// one-shot is cut, and music only as a last resort.
int OpenAlAudioDevice::ChooseVoice(unsigned buffer) const {
    int oldestFree = -1, oldestShot = -1, oldest = -1;
    for (int i = 0; i < static_cast<int>(impl_->voices.size()); ++i) {
        const Impl::Voice& v = impl_->voices[static_cast<size_t>(i)];
        if (!v.owner || !impl_->VoicePlaying(v)) {
            if (v.buffer == buffer) return i;
            if (oldestFree < 0 || v.serial < impl_->voices[static_cast<size_t>(oldestFree)].serial)
                oldestFree = i;
            continue;
        }
        if (!v.loop && (oldestShot < 0 || v.serial < impl_->voices[static_cast<size_t>(oldestShot)].serial))
            oldestShot = i;
        if (oldest < 0 || v.serial < impl_->voices[static_cast<size_t>(oldest)].serial) oldest = i;
    }
    return oldestFree >= 0 ? oldestFree : oldestShot >= 0 ? oldestShot : oldest;
}

void OpenAlAudioDevice::Play(AudioSource& source) {
    impl_->MakeCurrent();
    int voice = VoiceOf(source);
    if (!source.clip || !Playable(*source.clip)) {
        if (voice >= 0) Stop(source);
        source.deviceVoice = -1;
        return;
    }
    if (lost_) {
        source.deviceVoice = kSilentVoice;
        return;
    }
    ALuint buffer = impl_->BufferFor(source.clip);
    if (!buffer) {
        if (voice >= 0) Stop(source);
        source.deviceVoice = -1;
        return;
    }
    // A source sounds one clip at a time: its own voice restarts with the same clip, and is let go
    // for a voice that already holds another one.
    if (voice >= 0 && impl_->voices[static_cast<size_t>(voice)].buffer != buffer) {
        Stop(source);
        voice = -1;
    }
    if (voice < 0) voice = ChooseVoice(buffer);
    Impl::Voice& v = impl_->voices[static_cast<size_t>(voice)];
    alSourceStop(v.source);
    if (v.buffer != buffer) alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(v.source, AL_PITCH, std::clamp(source.pitch, kMinPitch, kMaxPitch));
    alSourcef(v.source, AL_GAIN, EffectiveGain(source));
    alSourcei(v.source, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(v.source);
    v.bus = source.bus;
    v.volume = std::clamp(source.volume, 0.0f, 1.0f);
    v.owner = &source;
    v.ownerId = source.id();
    v.buffer = buffer;
    v.loop = source.loop;
    v.serial = ++playSerial_;
    source.deviceVoice = voice;
}

void OpenAlAudioDevice::Stop(AudioSource& source) {
    int voice = VoiceOf(source);
    source.deviceVoice = -1;
    if (voice < 0) return;
    impl_->MakeCurrent();
    Impl::Voice& v = impl_->voices[static_cast<size_t>(voice)];
    alSourceStop(v.source);
    v.owner = nullptr;
    v.ownerId = {};
}

bool OpenAlAudioDevice::IsPlaying(const AudioSource& source) const {
    if (lost_) return StillSounding(source);
    int voice = VoiceOf(source);
    if (voice < 0) return false;
    impl_->MakeCurrent();
    return impl_->VoicePlaying(impl_->voices[static_cast<size_t>(voice)]);
}

void OpenAlAudioDevice::Refresh(AudioSource& source) {
    int voice = VoiceOf(source);
    if (voice < 0) return;
    impl_->MakeCurrent();
    Impl::Voice& v = impl_->voices[static_cast<size_t>(voice)];
    alSourcef(v.source, AL_PITCH, std::clamp(source.pitch, kMinPitch, kMaxPitch));
    alSourcef(v.source, AL_GAIN, EffectiveGain(source));
    alSourcei(v.source, AL_LOOPING, source.loop ? AL_TRUE : AL_FALSE);
    v.loop = source.loop;
    v.bus = source.bus;
    v.volume = std::clamp(source.volume, 0.0f, 1.0f);
}

void OpenAlAudioDevice::SetBusGain(AudioBus bus, float gain) {
    AudioDevice::SetBusGain(bus, gain);
    if (bus >= AudioBus::count) return;
    // Sounds already under way follow at once: music switched off stops being heard this frame.
    impl_->MakeCurrent();
    const float g = BusGain(bus);
    for (Impl::Voice& v : impl_->voices)
        if (v.owner && v.bus == bus) alSourcef(v.source, AL_GAIN, v.volume * g);
}

void OpenAlAudioDevice::SetListenerGain(float gain) {
    listenerGain_ = std::clamp(gain, 0.0f, 1.0f);
    impl_->MakeCurrent();
    alListenerf(AL_GAIN, listenerGain_);
}

int OpenAlAudioDevice::voiceCount() const {
    return static_cast<int>(impl_->voices.size());
}

int OpenAlAudioDevice::playingVoiceCount() const {
    impl_->MakeCurrent();
    int n = 0;
    for (const Impl::Voice& v : impl_->voices) n += impl_->VoicePlaying(v) ? 1 : 0;
    return n;
}

size_t OpenAlAudioDevice::bufferCount() const {
    return impl_->buffers.size();
}

//-----------------------------------------------------------------------------
// [SECTION] Upkeep
//-----------------------------------------------------------------------------

void OpenAlAudioDevice::DeviceLost() {
    if (lost_) return;
    lost_ = true;
    LOG_WARN("the sound device went away: playing silently from now on");
    impl_->MakeCurrent();
    for (Impl::Voice& v : impl_->voices) {
        alSourceStop(v.source);
        v.owner = nullptr;
        v.ownerId = {};
    }
}

void OpenAlAudioDevice::Render() {
    impl_->MakeCurrent();
    if (!lost_ && impl_->canDetectLoss) {
        ALCint connected = ALC_TRUE;
        alcGetIntegerv(impl_->device, ALC_CONNECTED, 1, &connected);
        if (connected == ALC_FALSE) DeviceLost();
    }
    if (--framesToSweep_ > 0) return;
    framesToSweep_ = kSweepFrames;
    for (auto it = impl_->buffers.begin(); it != impl_->buffers.end();) {
        if (it->second.clip.expired()) {
            impl_->ReleaseBuffer(it->second.buffer);
            it = impl_->buffers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
