// Hours of the shipped game in its attract mode (menu, tap, intro, run, crash, result, menu
// again, run after run), headless on the virtual clock, for several seeds. Each seed's time is cut
// into stretches; per stretch the soak prints frame times (median, 99th percentile, worst), heap
// allocations per frame, the heap in use, the resident size and the live objects. After a warm-up
// stretch the later stretches must not grow beyond what the first ones reached: a leak, a list that
// only grows or an allocation per frame that creeps in fails the soak (exit status 1).
//
//     game_soak [--seconds S=3600] [--seeds N=4] [--stretches K=12] [--fps F=60]
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeapCount.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"
#include "engine/systems/StandardSystems.h"
#include "game/GameSession.h"
#include "game/flow/PageMainGame.h"
#include "game/runner/RunRecorder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MainGameScene.h"
#include "game/state/Modules.h"

namespace {

using Clock = std::chrono::steady_clock;
using game::Modules;

struct Options {
    double seconds = 3600;
    int seeds = 4;
    int stretches = 12;
    int fps = 60;
};

struct Stretch {
    double medianMicros = 0, p99Micros = 0, worstMicros = 0;
    double allocationsPerFrame = 0;
    double heapMiB = 0, residentMiB = 0;
    uint64_t maxLiveObjects = 0;
    int runs = 0;
};

double HeapInUseMiB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

double ResidentMiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool MenuShown() {
    const game::PageMainGame* page = game::PageMainGame::Find();
    const engine::GameObject* menu = page ? page->containUIMenu.Get() : nullptr;
    return Modules.statusGame == game::StatusGame::menu && Modules.mainCharacter && menu &&
           menu->activeInHierarchy();
}

Stretch RunStretch(engine::Engine& engine, engine::HeadlessDriver& driver, game::RunRecorder* recorder,
                   int frames, std::vector<double>& times) {
    times.clear();
    Stretch s;
    const int runsBefore = recorder ? recorder->runs : 0;
    const uint64_t allocationsBefore = HeapAllocations();
    for (int i = 0; i < frames; ++i) {
        const auto a = Clock::now();
        driver.Step();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
        if (i % 30 == 0)
            s.maxLiveObjects =
                std::max(s.maxLiveObjects, engine.createdObjectCount() - engine.destroyedObjectCount());
    }
    s.allocationsPerFrame = static_cast<double>(HeapAllocations() - allocationsBefore) / frames;
    // The headless sound device records every sound for tests; that record is not the game's.
    engine::HeadlessAudioDevice::Instance().played.clear();
    std::sort(times.begin(), times.end());
    s.medianMicros = times[times.size() / 2];
    s.p99Micros = times[times.size() * 99 / 100];
    s.worstMicros = times.back();
    s.heapMiB = HeapInUseMiB();
    s.residentMiB = ResidentMiB();
    s.runs = (recorder ? recorder->runs : 0) - runsBefore;
    return s;
}

/// What grew from the first stretches (after the warm-up) to the last ones; empty when nothing did.
std::string Growth(const std::vector<Stretch>& s) {
    const size_t half = s.size() / 2;
    auto maxOf = [&](size_t from, size_t to, auto field) {
        double m = 0;
        for (size_t i = from; i < to; ++i) m = std::max(m, static_cast<double>(field(s[i])));
        return m;
    };
    auto meanOf = [&](size_t from, size_t to, auto field) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += field(s[i]);
        return sum / static_cast<double>(to - from);
    };
    std::string out;
    char line[160];
    const double heapEarly = maxOf(1, half, [](const Stretch& x) { return x.heapMiB; });
    const double heapLate = maxOf(half, s.size(), [](const Stretch& x) { return x.heapMiB; });
    if (heapLate > heapEarly * 1.01 + 1) {
        std::snprintf(line, sizeof line, " heap in use %.1f -> %.1f MiB;", heapEarly, heapLate);
        out += line;
    }
    const double rssEarly = maxOf(1, half, [](const Stretch& x) { return x.residentMiB; });
    const double rssLate = maxOf(half, s.size(), [](const Stretch& x) { return x.residentMiB; });
    if (rssLate > rssEarly * 1.02 + 4) {
        std::snprintf(line, sizeof line, " resident %.1f -> %.1f MiB;", rssEarly, rssLate);
        out += line;
    }
    const double liveEarly = maxOf(1, half, [](const Stretch& x) { return x.maxLiveObjects; });
    const double liveLate = maxOf(half, s.size(), [](const Stretch& x) { return x.maxLiveObjects; });
    if (liveLate > liveEarly * 1.02 + 20) {
        std::snprintf(line, sizeof line, " live objects %.0f -> %.0f;", liveEarly, liveLate);
        out += line;
    }
    const double allocEarly = meanOf(1, half, [](const Stretch& x) { return x.allocationsPerFrame; });
    const double allocLate = meanOf(half, s.size(), [](const Stretch& x) { return x.allocationsPerFrame; });
    if (allocLate > allocEarly * 1.5 + 0.5) {
        std::snprintf(line, sizeof line, " allocations a frame %.2f -> %.2f;", allocEarly, allocLate);
        out += line;
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds"))
            o.seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seeds"))
            o.seeds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--stretches"))
            o.stretches = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--fps"))
            o.fps = std::atoi(argv[i + 1]);
    }
    o.stretches = std::max(o.stretches, 4);
    if (o.seconds <= 0 || o.seeds < 1 || o.fps < 1) {
        std::fprintf(stderr, "usage: game_soak [--seconds S] [--seeds N] [--stretches K] [--fps F]\n");
        return 2;
    }
    engine::SetLogLevel(engine::LogLevel::warning);
    const int framesPerStretch = std::max(1, static_cast<int>(o.seconds * o.fps / o.stretches));
    std::vector<double> times;
    times.reserve(static_cast<size_t>(framesPerStretch));
    engine::HeadlessAudioDevice::Instance().played.reserve(1 << 16);
    std::printf("game_soak: %.0f s of attract-mode game time per seed at %d fps, %d seeds, %d stretches of "
                "%.0f s\n",
                o.seconds, o.fps, o.seeds, o.stretches, framesPerStretch / static_cast<double>(o.fps));
    int failures = 0;
    for (int seed = 1; seed <= o.seeds; ++seed) {
        const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("lanedash-soak-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        const auto wallStart = Clock::now();
        std::vector<Stretch> stretches;
        int runs = 0;
        {
            game::GameSession session(game::SessionConfig{data, static_cast<uint64_t>(seed), true, false});
            engine::Engine& engine = session.engine();
            game::RegisterMainGame(engine, game::MainGameOptions{true, 45});
            engine::HeadlessDriver driver(engine, 1.0f / static_cast<float>(o.fps));
            session.Start();
            if (!driver.RunUntil(MenuShown, 120)) {
                std::fprintf(stderr, "game_soak: seed %d: the menu never showed\n", seed);
                return 1;
            }
            auto* recorder = engine.FindObjectOfType<game::RunRecorder>();
            for (int k = 0; k < o.stretches; ++k) {
                stretches.push_back(RunStretch(engine, driver, recorder, framesPerStretch, times));
                const Stretch& s = stretches.back();
                runs += s.runs;
                std::printf("  seed %d stretch %2d: frame median %5.1f us p99 %6.1f us worst %7.1f us | "
                            "allocs/frame %.3f | heap %6.1f MiB resident %6.1f MiB | live objects %llu | "
                            "runs %d\n",
                            seed, k + 1, s.medianMicros, s.p99Micros, s.worstMicros, s.allocationsPerFrame,
                            s.heapMiB, s.residentMiB, static_cast<unsigned long long>(s.maxLiveObjects),
                            s.runs);
            }
        }
        std::filesystem::remove_all(data);
        const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        const std::string growth = Growth(stretches);
        std::printf("  seed %d: %d runs in %.0f s of game time, %.1f s wall: %s\n", seed, runs, o.seconds,
                    wall, growth.empty() ? "no growth" : ("GROWTH:" + growth).c_str());
        if (runs == 0) {
            std::printf("  seed %d: no run was played\n", seed);
            ++failures;
        }
        if (!growth.empty()) ++failures;
    }
    std::printf("game_soak: %s\n", failures ? "FAILED" : "no growth in any seed");
    return failures ? 1 : 0;
}
