// sound_recording: what a player hears. The shipped game plays its attract mode headless for a
// minute (the guided first run, then runs with coins, power-ups, crashes and results) while the
// OpenAL loopback device mixes every sound it plays, exactly as a speaker would get it; the mix is
// written to a WAV file and measured: its level and peaks, clipped samples, each clip's own
// loudness, the coin sound's pitch along each row of coins, and whether the music and the effects
// both sounded.
//
// Usage: sound_recording [OUT.wav [SECONDS [SEED]]]   (default lanedash-attract.wav, 60, 1)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "engine/audio/openal/OpenAlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"
#include "engine/systems/StandardSystems.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MainGameScene.h"

namespace {

constexpr int kRate = 44100, kFps = 60;

// Turns a fraction of full scale into decibels: 0.5 gives about -6.0. Zero has no logarithm, so
// silence is reported as -120.
double Db(double linear) {
    return linear > 0 ? 20 * std::log10(linear) : -120;
}

// Both values are linear fractions of full scale; Db converts them only for printing, which lets a
// gain be multiplied in first.
struct Level {
    double peak = 0, rms = 0;
};
// Takes interleaved channels as one run of values. Dividing by 32768 makes the lowest sample
// exactly 1.0 in size and keeps the highest just under it. With no samples both results are 0.
Level Measure(const int16_t* s, size_t n) {
    Level l;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const double v = s[i] / 32768.0;
        l.peak = std::max(l.peak, std::fabs(v));
        sum += v * v;
    }
    l.rms = n ? std::sqrt(sum / static_cast<double>(n)) : 0;
    return l;
}

// The values are copied when the sound starts, because a source can be given another clip or pitch
// for its next sound.
struct Played {
    std::string clip;
    float pitch, gain;
    bool loop, music;
    double seconds;
};

/// Passes everything to the loopback device and notes each sound started.
class Listening : public engine::AudioDevice {
public:
    // Keeps only a reference, so the device has to outlive this object.
    explicit Listening(engine::OpenAlAudioDevice& device) : device_(device) {}
    double now = 0;
    std::vector<Played> played;
    std::map<std::string, Level> levels; ///< each clip's own, as synthesised
    void Play(engine::AudioSource& s) override {
        // A source without a clip leaves no record, but the call is still passed on.
        if (s.clip) {
            // The gain is the one in force at the start; later changes to the source or its bus do
            // not reach the record.
            played.push_back({s.clip->name, s.pitch, device_.EffectiveGain(s), s.loop,
                              s.bus == engine::AudioBus::music, now});
            // Each clip name is measured once, on its first play, since measuring walks through
            // all its samples.
            if (!levels.count(s.clip->name) && !s.clip->samples.empty())
                levels[s.clip->name] = Measure(s.clip->samples.data(), s.clip->samples.size());
        }
        device_.Play(s);
    }
    void Stop(engine::AudioSource& s) override { device_.Stop(s); }
    bool IsPlaying(const engine::AudioSource& s) const override { return device_.IsPlaying(s); }
    void Refresh(engine::AudioSource& s) override { device_.Refresh(s); }
    void SetListenerGain(float g) override { device_.SetListenerGain(g); }
    // The base version runs as well as the forwarded call, so both device objects are given the
    // same bus gain.
    void SetBusGain(engine::AudioBus bus, float g) override {
        AudioDevice::SetBusGain(bus, g);
        device_.SetBusGain(bus, g);
    }

private:
    engine::OpenAlAudioDevice& device_;
};

} // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "lanedash-attract.wav";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 60.0;
    const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    // Written as a negated range so that NaN is refused too, since every comparison with it is
    // false. Text that is not a number becomes 0 in atof and is refused as well.
    if (!(seconds > 0 && seconds <= 3600)) {
        std::fprintf(stderr, "sound_recording: SECONDS must be between 0 and 3600\n");
        return 2;
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The seed in the name keeps recordings with different seeds apart. Clearing the directory
    // first makes the run start without saved data from an earlier one.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lanedash-sound-recording-" + std::to_string(seed));
    std::filesystem::remove_all(data);

    // These live outside the block below because the report needs them after the engine and the
    // device are gone.
    std::vector<int16_t> mix;
    std::map<std::string, Level> clipLevels;
    std::vector<Played> played;
    {
        // The block's objects are destroyed in reverse order: the recorder before the device it
        // refers to, the engine before the platform. The data directory is removed only after
        // that.
        engine::Platform platform(engine::PlatformConfig{data});
        engine::Engine engine(engine::EngineConfig{0.02f, seed});
        engine::StandardSystems systems(engine);
        auto device = engine::OpenAlAudioDevice::OpenLoopback(kRate);
        if (!device) {
            std::fprintf(stderr, "sound_recording: this OpenAL has no loopback device\n");
            return 1;
        }
        device->Install(engine);
        Listening recorder(*device);
        // Comes after the device's own Install so that the recorder is the one left installed, and
        // before the first scene loads so that its opening sounds are noted too.
        engine::AudioDevice::Install(&recorder);
        game::RegisterScenes(engine);
        game::RegisterMainGame(engine, game::MainGameOptions{true, 45});
        engine.LoadSceneImmediate(game::kFirstScene);
        engine::HeadlessDriver driver(engine, 1.0f / kFps);
        const long frames = std::lround(seconds * kFps);
        // For 60 s this reserves 5,292,000 values and a little slack, so the mix need not be moved
        // as it grows.
        mix.reserve(static_cast<size_t>(seconds * kRate * 2 + 4096));
        long rendered = 0;
        std::vector<int16_t> chunk;
        for (long f = 0; f < frames; ++f) {
            // The time at the start of the step, so every sound begun in the first frame is
            // stamped 0.
            recorder.now = static_cast<double>(f) / kFps;
            driver.Step(1);
            // Works out the total owed since the start and takes off what is already rendered, so
            // a rounding error could not build up; at these rates it is 735 each time. Multiplying
            // first keeps the division exact. At 3600 s the product reaches about 9.5 billion,
            // which needs a 64-bit long.
            const long due = (f + 1) * kRate / kFps - rendered;
            chunk.resize(static_cast<size_t>(due) * 2);
            // Rendering follows the step, so a sound started in this frame is already in this
            // frame's chunk.
            device->RenderLoopback(chunk.data(), static_cast<int>(due));
            mix.insert(mix.end(), chunk.begin(), chunk.end());
            rendered += due;
        }
        played = recorder.played;
        clipLevels = recorder.levels;
        // The engine and its systems are destroyed after the recorder, so it must be uninstalled
        // first or a late call could reach a dead object.
        engine::AudioDevice::Install(nullptr);
    }
    std::filesystem::remove_all(data);

    engine::AudioClip wav;
    wav.name = "attract";
    wav.sampleRate = kRate;
    wav.channels = 2;
    wav.samples = mix;
    const std::vector<uint8_t> bytes = engine::EncodeWav(wav);
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    // The whole mix, and second by second.
    const Level all = Measure(mix.data(), mix.size());
    size_t clipped = 0;
    // The limit is 32767 in size on both sides, so -32767 counts as well as -32768. Left and right
    // values count separately.
    for (int16_t s : mix)
        if (s >= 32767 || s <= -32767) ++clipped;
    std::vector<double> windows;
    const size_t window = kRate * 2;
    // Each window is one second of stereo, 88,200 values. A partial second at the end is left out,
    // so a recording shorter than a second has no windows at all.
    for (size_t i = 0; i + window <= mix.size(); i += window)
        windows.push_back(Db(Measure(mix.data() + i, window).rms));
    std::vector<double> sorted = windows;
    std::sort(sorted.begin(), sorted.end());
    // Picks the value at fraction q of the sorted windows, rounding the index down: of 60 windows,
    // 0.5 gives index 29. Without windows the answer is the -120 floor.
    const auto at = [&](double q) {
        return sorted.empty() ? -120.0
                              : sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1))];
    };
    const int silent =
        static_cast<int>(std::count_if(windows.begin(), windows.end(), [](double d) { return d < -50; }));

    std::printf(
        "sound_recording: %.0f s of the attract mode (seed %llu) mixed by the OpenAL loopback device, "
        "%d Hz stereo, written to %s\n",
        seconds, static_cast<unsigned long long>(seed), kRate, out.c_str());
    std::printf("  mix: peak %.1f dBFS, RMS %.1f dBFS, %zu clipped samples of %zu\n", Db(all.peak),
                Db(all.rms), clipped, mix.size());
    std::printf(
        "  one-second RMS: min %.1f, median %.1f, max %.1f dBFS; %d silent seconds (below -50 dBFS)\n", at(0),
        at(0.5), at(1), silent);

    // Music and effects.
    std::map<std::string, int> counts;
    // Stays negative when no music was started, which the report below tests for.
    double firstMusic = -1;
    int effects = 0;
    for (const Played& p : played) {
        ++counts[p.clip];
        if (p.music && firstMusic < 0) firstMusic = p.seconds;
        if (!p.music) ++effects;
    }
    std::printf("  music: %s, from %.1f s on; effects: %d played, %zu different clips\n",
                firstMusic >= 0 ? "playing" : "NONE", firstMusic, effects,
                counts.size() - (firstMusic >= 0 ? 1 : 0));

    // Every clip's own level and what it was played at (peak and RMS in dBFS, gain).
    std::printf("  %-18s %5s %8s %8s %8s\n", "clip", "plays", "peak", "RMS", "heard");
    // Both start at the opposite end of the scale so that the first effect replaces them. A
    // loudest still at -120 means there was nothing to compare.
    double quietest = 0, loudest = -120;
    std::map<std::string, double> gains;
    // Later plays overwrite earlier ones, so the heard level uses the gain of each clip's last
    // play.
    for (const Played& p : played) gains[p.clip] = p.gain;
    for (const auto& [name, n] : counts) {
        const auto it = clipLevels.find(name);
        // A clip that came without samples has no level and gets no row.
        if (it == clipLevels.end()) continue;
        // The gain multiplies the linear RMS before conversion: 0.1 at a gain of 0.5 is 0.05,
        // about -26.0 dBFS.
        const double heard = Db(it->second.rms * gains[name]);
        std::printf("  %-18s %5d %8.1f %8.1f %8.1f\n", name.c_str(), n, Db(it->second.peak),
                    Db(it->second.rms), heard);
        // These two are listed in the table but kept out of the spread between effects.
        if (name == "audioBackgrond" || name == "audioRoadBonus") continue;
        quietest = std::min(quietest, heard), loudest = std::max(loudest, heard);
    }
    if (loudest > -120)
        std::printf("  effects as heard: from %.1f to %.1f dBFS RMS (a spread of %.1f dB)\n", quietest,
                    loudest, loudest - quietest);

    // The coin sound along each row: coins taken less than 0.4 s apart belong to one row.
    std::vector<std::vector<float>> rows;
    // Far enough before the start that even a coin at 0 s opens a row.
    double last = -10;
    for (const Played& p : played) {
        if (p.clip != "EatCoin") continue;
        // The gap is taken from the previous coin, not from the start of the row, so a row can be
        // of any length: coins at 1.0, 1.3 and 1.6 s share one, and a coin at 2.1 s opens the
        // next.
        if (p.seconds - last > 0.4 || rows.empty()) rows.emplace_back();
        rows.back().push_back(p.pitch);
        last = p.seconds;
    }
    int longRows = 0, rising = 0;
    float lowest = 10, highest = 0;
    size_t longest = 0;
    for (const auto& row : rows) {
        for (float pitch : row) lowest = std::min(lowest, pitch), highest = std::max(highest, pitch);
        longest = std::max(longest, row.size());
        // Shorter rows still count for the pitch range and the longest row, but not for the share
        // that rises.
        if (row.size() < 3) continue;
        ++longRows;
        // A rising row ends higher than it began and never falls on the way. 0.75, 0.79, 0.79
        // passes; a row on one pitch throughout does not.
        bool up = row.back() > row.front();
        for (size_t i = 1; i < row.size(); ++i) up = up && row[i] >= row[i - 1];
        rising += up ? 1 : 0;
    }
    if (rows.empty())
        std::printf("  coins: none picked up\n");
    else
        std::printf(
            "  coins: %zu rows (longest %zu coins), pitch %.2f to %.2f; %d of %d rows of 3 or more rise "
            "coin by coin\n",
            rows.size(), longest, lowest, highest, rising, longRows);
    // Clipping has an exit code of its own, apart from 1 for no loopback device and 2 for a bad
    // argument. The WAV file and the report are produced either way.
    return clipped == 0 ? 0 : 3;
}
