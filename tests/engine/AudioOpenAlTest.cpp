// The OpenAL Soft device, mixed into memory through a loopback device so every check is exact and
// needs no speakers; one test opens a real output through OpenAL Soft's null backend.
#ifdef LANEDASH_HAVE_OPENAL

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "engine/audio/openal/OpenAlAudioDevice.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Clips and the loopback device share this rate, so at pitch 1 a clip of n frames lasts n rendered
// frames.
constexpr int kRate = 22050;
// OpenAL Soft dithers 16-bit output, so silence is a level of about one step, not zero.
constexpr double kSilent = 8.0;

// Unit tests never reach real speakers: OpenAL Soft reads this once, before its first use.
const bool kNullOutput = [] {
    // The last argument, 0, keeps a value already set in the environment, so a run can still pick
    // another backend. As the initialiser of a namespace constant, this runs before the test
    // bodies open a device.
    setenv("ALSOFT_DRIVERS", "null", 0);
    return true;
}();

// Builds a sine wave with the same sample in every channel, interleaved frame by frame. The peak
// of 12000 fits 16 bits and gives an RMS near 8500, far above both the 1000 the tests take as
// audible and kSilent. At 441 Hz one cycle is 50 frames.
std::shared_ptr<AudioClip> Tone(float seconds, float hz = 441.0f, int channels = 1) {
    auto c = std::make_shared<AudioClip>();
    c->name = "tone";
    c->sampleRate = kRate;
    c->channels = channels;
    int frames = static_cast<int>(seconds * kRate);
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < channels; ++ch)
            c->samples.push_back(static_cast<int16_t>(12000 * std::sin(2 * 3.14159265 * hz * i / kRate)));
    return c;
}

struct Mix {
    double rms = 0;
    int crossings = 0; // of the left channel, upwards
};

class AudioOpenAl : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(kNullOutput);
        // Four voices is a number the tests rely on: the voice-stealing test fills the device with
        // one loop and three one-shots.
        device = OpenAlAudioDevice::OpenLoopback(kRate, 4);
        ASSERT_TRUE(device) << "this OpenAL has no loopback devices";
        device->Install(*engine);
    }
    AudioSource* Source(const AudioClipRef& clip, float pitch = 1.0f, bool loop = false) {
        auto* s = engine->CreateObject("sound")->AddComponent<AudioSource>();
        s->clip = clip;
        s->pitch = pitch;
        s->loop = loop;
        return s;
    }
    // Mixing the next stretch of sound is also what moves the loopback device's time on, so a test
    // passes time by calling this even when it ignores the result. The buffer holds interleaved
    // stereo, hence two samples per frame.
    Mix Render(float seconds) {
        std::vector<int16_t> out(static_cast<size_t>(seconds * kRate) * 2);
        device->RenderLoopback(out.data(), static_cast<int>(out.size() / 2));
        Mix m;
        double sum = 0;
        for (size_t i = 0; i + 2 < out.size(); i += 2) {
            sum += double(out[i]) * out[i] + double(out[i + 1]) * out[i + 1];
            // A step from negative to non-negative happens once per cycle, so crossings divided by
            // seconds gives the pitch heard. The loop ends one frame early because it looks at the
            // next frame.
            if (out[i] < 0 && out[i + 2] >= 0) ++m.crossings;
        }
        m.rms = std::sqrt(sum / std::max<size_t>(out.size(), 1));
        return m;
    }
    // A member of the derived fixture is destroyed before the base fixture's members, so the
    // device goes while the engine it was installed in still exists.
    std::unique_ptr<OpenAlAudioDevice> device;
};

} // namespace

TEST_F(AudioOpenAl, SoundsLastTheirClipLengthOverPitch) {
    auto clip = Tone(0.2f);
    for (float pitch : {1.0f, 0.5f, 2.0f}) {
        AudioSource* s = Source(clip, pitch);
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        const float lasts = 0.2f / pitch;
        EXPECT_GT(Render(lasts * 0.9f).rms, 1000) << pitch;
        EXPECT_TRUE(s->isPlaying()) << pitch;
        // Together the two renders cover 1.05 of the expected length. At pitch 0.5 the clip lasts
        // 0.4 s: still playing at 0.36 s, over by 0.42 s.
        Render(lasts * 0.15f);
        EXPECT_FALSE(s->isPlaying()) << pitch;
        EXPECT_LT(Render(0.05f).rms, kSilent) << pitch;
    }
}

TEST_F(AudioOpenAl, PitchSetsThePlaybackRateAndRefreshChangesItWhilePlaying) {
    AudioSource* s = Source(Tone(2.0f, 441.0f), 1.0f);
    s->Play();
    // 441 Hz for 0.5 s is 220.5 cycles, so one crossing more or less depends on where the window
    // falls. The 2 s clip is long enough that the faster stretch below does not run off its end.
    const int base = Render(0.5f).crossings; // about 220 cycles
    EXPECT_NEAR(base, 220, 3);
    s->pitch = 1.5f;
    // Play reads the pitch itself, but a voice already sounding takes a changed field through
    // Refresh.
    s->Refresh();
    Render(0.05f); // the change reaches the mixer at its next update
    EXPECT_NEAR(Render(0.5f).crossings, base * 1.5, 4);
    s->pitch = 0.5f;
    s->Play(); // restarts from the top at the new pitch
    EXPECT_NEAR(Render(0.5f).crossings, base * 0.5, 3);
}

TEST_F(AudioOpenAl, LoopsPlayUntilStoppedAndStereoClipsPlayToo) {
    AudioSource* music = Source(Tone(0.1f, 441.0f, 2), 1.0f, true);
    music->Play();
    // One second is ten laps of the 0.1 s clip, so sound at this level needs the loop to keep
    // restarting.
    EXPECT_GT(Render(1.0f).rms, 1000);
    EXPECT_TRUE(music->isPlaying());
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    Render(0.05f); // the mixer fades a stopped voice out over a few milliseconds
    EXPECT_LT(Render(0.05f).rms, kSilent);
    EXPECT_EQ(device->playingVoiceCount(), 0);
}

TEST_F(AudioOpenAl, VolumeAndListenerGainScaleTheMix) {
    auto clip = Tone(2.0f);
    AudioSource* s = Source(clip, 1.0f, true);
    s->Play();
    const double full = Render(0.2f).rms;
    s->volume = 0.5f;
    s->Refresh();
    Render(0.05f); // gain changes glide in over a few milliseconds
    EXPECT_NEAR(Render(0.2f).rms, full * 0.5, full * 0.05);
    AudioDevice::Current().SetListenerGain(0.0f);
    Render(0.05f);
    EXPECT_LT(Render(0.2f).rms, kSilent);
    EXPECT_TRUE(s->isPlaying()); // muted, not stopped
    AudioDevice::Current().SetListenerGain(1.0f);
    Render(0.05f);
    // Back to half, not full: the listener gain multiplies the source's own volume of 0.5 and does
    // not replace it.
    EXPECT_NEAR(Render(0.2f).rms, full * 0.5, full * 0.05);
}

TEST_F(AudioOpenAl, AGroupsGainScalesItsSoundsAlreadyPlayingAndLeavesTheOtherGroup) {
    auto clip = Tone(2.0f);
    AudioSource* music = Source(clip, 1.0f, true);
    music->bus = AudioBus::music;
    music->Play();
    const double full = Render(0.2f).rms;
    device->SetBusGain(AudioBus::music, 0.0f);
    Render(0.05f);
    EXPECT_LT(Render(0.2f).rms, kSilent) << "music off is heard at once";
    EXPECT_TRUE(music->isPlaying());

    // No bus is set here, so this source plays in the default group, effects. With music at zero,
    // the mix below is this sound alone.
    AudioSource* effect = Source(clip, 1.0f, true);
    effect->Play(); // the effects group is untouched
    EXPECT_NEAR(Render(0.2f).rms, full, full * 0.05);
    device->SetBusGain(AudioBus::music, 0.5f);
    device->SetBusGain(AudioBus::effects, 0.0f);
    Render(0.05f);
    // Effects are now silent and music is at half, so the level is half of what one full-gain tone
    // gave.
    EXPECT_NEAR(Render(0.2f).rms, full * 0.5, full * 0.05);
    EXPECT_FLOAT_EQ(device->EffectiveGain(*music), 0.5f);
    device->SetBusGain(AudioBus::effects, 3.0f); // clamped
    EXPECT_FLOAT_EQ(device->BusGain(AudioBus::effects), 1.0f);
}

TEST_F(AudioOpenAl, ABusyDeviceGivesTheOldestOneShotsVoiceAwayAndKeepsTheMusic) {
    auto clip = Tone(1.0f);
    AudioSource* music = Source(clip, 1.0f, true);
    music->Play();
    std::vector<AudioSource*> shots;
    for (int i = 0; i < 3; ++i) {
        shots.push_back(Source(clip));
        shots.back()->Play();
    }
    ASSERT_EQ(device->voiceCount(), 4);
    AudioSource* extra = Source(clip);
    // All four voices are taken, so this needs one of them. The music started first but loops, so
    // the choice falls on shots[0], the oldest sound that does not loop.
    extra->Play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(shots[0]->isPlaying());
    EXPECT_TRUE(shots[1]->isPlaying());
    EXPECT_TRUE(extra->isPlaying());
    // A voice whose sound ended is free again before anything is taken away.
    Render(1.1f);
    EXPECT_TRUE(music->isPlaying());
    // The one-shots last 1 s and have ended after 1.1 s, leaving three free voices. Two are enough
    // here, so the looping music is not touched.
    shots[0]->Play();
    shots[1]->Play();
    EXPECT_TRUE(music->isPlaying() && shots[0]->isPlaying() && shots[1]->isPlaying());
}

TEST_F(AudioOpenAl, ClipsUploadOnceAndTheirBuffersGoWhenReleased) {
    auto clip = Tone(0.1f);
    AudioSource* a = Source(clip);
    AudioSource* b = Source(clip);
    a->Play();
    b->Play();
    a->Play();
    EXPECT_EQ(device->bufferCount(), 1u);
    // Same samples, but a different clip object: buffers are kept per clip, not per content, so
    // the count rises to two.
    b->clip = Tone(0.1f);
    b->Play();
    EXPECT_EQ(device->bufferCount(), 2u);
    Render(0.2f);
    // A buffer goes only once its clip has no owner left. The sources hold references, and so does
    // the local variable, so all of them are dropped before the upkeep runs.
    engine::Destroy(a->gameObject());
    engine::Destroy(b->gameObject());
    clip.reset();
    driver.Step(130); // the upkeep looks for released clips every 120 frames
    EXPECT_EQ(device->bufferCount(), 0u);
}

TEST_F(AudioOpenAl, DestroyingOrHidingASourceFreesItsVoice) {
    auto clip = Tone(1.0f);
    AudioSource* a = Source(clip, 1.0f, true);
    AudioSource* b = Source(clip, 1.0f, true);
    a->Play();
    b->Play();
    EXPECT_EQ(device->playingVoiceCount(), 2);
    engine::Destroy(a->gameObject());
    // The destroyed object's voice is checked after a frame has run, while hiding an object below
    // frees its voice with no frame in between.
    driver.Step();
    EXPECT_EQ(device->playingVoiceCount(), 1);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(device->playingVoiceCount(), 0);
}

TEST_F(AudioOpenAl, UnplayableClipsPlayNothing) {
    auto stereoOdd = Tone(0.1f, 441.0f, 2);
    // Leaves 4409 samples, which do not divide into whole stereo frames.
    stereoOdd->samples.pop_back();
    auto surround = Tone(0.1f);
    surround->channels = 6;
    auto noRate = Tone(0.1f);
    noRate->sampleRate = 0;
    const AudioClipRef clips[] = {nullptr, std::make_shared<AudioClip>(), stereoOdd, surround, noRate};
    for (const AudioClipRef& clip : clips) {
        AudioSource* s = Source(clip);
        s->Play();
        EXPECT_FALSE(s->isPlaying());
        s->Stop();
    }
    EXPECT_EQ(device->playingVoiceCount(), 0);
    // Refused clips leave no buffer behind either, so a bad clip costs the device nothing.
    EXPECT_EQ(device->bufferCount(), 0u);
}

TEST_F(AudioOpenAl, ALostDeviceGoesSilentButSoundsStillTakeTheirTime) {
    AudioSource* music = Source(Tone(0.5f), 1.0f, true);
    AudioSource* shot = Source(Tone(0.5f), 2.0f);
    music->Play();
    int warnings = 0;
    LogSink previous =
        SetLogSink([&](LogLevel level, const std::string&) { warnings += level == LogLevel::warning; });
    // Reporting the loss twice must still log a single warning.
    device->DeviceLost();
    device->DeviceLost();
    SetLogSink(previous);
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(device->lost());
    EXPECT_EQ(device->playingVoiceCount(), 0);

    shot->Play();
    EXPECT_TRUE(shot->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    // With the device lost, engine frames rather than rendered audio move the sounds' time on, so
    // the driver runs here instead of Render.
    driver.RunSeconds(0.2f);
    EXPECT_TRUE(shot->isPlaying());
    driver.RunSeconds(0.1f); // 0.5 s at pitch 2 is over after 0.25 s
    EXPECT_FALSE(shot->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(device->playingVoiceCount(), 0);
}

TEST_F(AudioOpenAl, DestroyingTheDeviceHandsBackToTheSilentOne) {
    AudioSource* s = Source(Tone(1.0f), 1.0f, true);
    s->Play();
    EXPECT_EQ(&AudioDevice::Current(), device.get());
    // The source is still looping at this point, so the hand-over has to work in the middle of a
    // sound.
    device.reset();
    EXPECT_EQ(&AudioDevice::Current(), &HeadlessAudioDevice::Instance());
    driver.Step(2); // the engine no longer runs the device's upkeep
    // The silent device carries on the loop where the real one left it, and stops it.
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

TEST(AudioOpenAlOutput, OpensTheNullOutputAndSaysSoOnceWhenThereIsNone) {
    ASSERT_TRUE(kNullOutput);
    testing_support::TempDir dir;
    Platform platform(PlatformConfig{dir.path()});
    Engine engine;
    HeadlessDriver driver(engine);

    std::vector<std::string> lines;
    // The sink captures a local by reference, so the previous one is put back as soon as the
    // failed open is done.
    LogSink previous = SetLogSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    OpenAlConfig missing;
    missing.deviceName = "no such sound card";
    EXPECT_FALSE(OpenAlAudioDevice::Open(engine, missing));
    SetLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("playing silently"), std::string::npos);
    EXPECT_EQ(&AudioDevice::Current(), &HeadlessAudioDevice::Instance());

    // Declared after the engine, so it is destroyed first when the test ends.
    auto device = OpenAlAudioDevice::Open(engine);
    if (!device) GTEST_SKIP() << "OpenAL has no null output here";
    EXPECT_EQ(&AudioDevice::Current(), device.get());
    EXPECT_EQ(device->voiceCount(), 48);
    auto* s = engine.CreateObject("sound")->AddComponent<AudioSource>();
    s->clip = Tone(0.05f);
    s->pitch = 0.5f;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // The null output mixes in real time on its own thread: 0.1 s of sound ends soon after.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline only bounds a failing run. Stepping the driver and sleeping lets real time pass
    // for the output's own thread.
    while (s->isPlaying() && std::chrono::steady_clock::now() < until) {
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(s->isPlaying());
    s->loop = true;
    s->Play();
    // Twice the 0.1 s the clip lasts at this pitch, so a sound still playing afterwards must have
    // looped.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

#endif // LANEDASH_HAVE_OPENAL
