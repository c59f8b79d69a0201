// The run loop at work: the shipped game from start-up in its attract mode. Time from start to the
// first menu frame, CPU time and heap allocations per steady frame on the menu and in the run
// (the main page, its interface, the track, the runner and the autopilot all in it), and what one
// whole loop (tap, intro, run, crash, result, menu reset) costs in objects and allocations; and the
// frame that ends a run (its saves: the time it takes and the fsyncs the store makes in it).
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "HeapCount.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"
#include "engine/systems/StandardSystems.h"
#include "game/GameSession.h"
#include "game/flow/FlowAutoplay.h"
#include "game/flow/PageMainGame.h"
#include "game/runner/RunRecorder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MainGameScene.h"
#include "game/state/Modules.h"

// Every fsync of the process is counted: the store's durability costs one per file written and one
// per folder renamed into, and this is how many the end of a run asks for.
namespace {
long long g_fsyncs = 0;
double g_fsyncMicros = 0;
} // namespace
extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    ++g_fsyncs;
    const auto a = std::chrono::steady_clock::now();
    const int result = real ? real(fd) : 0;
    g_fsyncMicros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - a).count();
    return result;
}

namespace {

using Clock = std::chrono::steady_clock;
using game::Modules;
using game::StatusGame;

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

struct Figures {
    double medianMicros = 0, worstMicros = 0;
    double allocations = 0; ///< per frame
    int frames = 0;
};

/// Steps `frames` frames and keeps those that began and ended in `status`.
Figures Measure(engine::HeadlessDriver& driver, int frames, StatusGame status) {
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    size_t made = 0;
    for (int i = 0; i < frames; ++i) {
        const bool before = Modules.statusGame == status;
        const size_t allocations = HeapAllocations();
        const auto a = Clock::now();
        driver.Step();
        const auto b = Clock::now();
        if (!before || Modules.statusGame != status) continue;
        made += HeapAllocations() - allocations;
        times.push_back(Micros(a, b));
    }
    Figures f;
    if (times.empty()) return f;
    std::sort(times.begin(), times.end());
    f.medianMicros = times[times.size() / 2];
    f.worstMicros = times.back();
    f.frames = static_cast<int>(times.size());
    f.allocations = static_cast<double>(made) / static_cast<double>(times.size());
    return f;
}

bool MenuShown() {
    const game::PageMainGame* page = game::PageMainGame::Find();
    const engine::GameObject* menu = page ? page->containUIMenu.Get() : nullptr;
    return Modules.statusGame == StatusGame::menu && Modules.mainCharacter && menu &&
           menu->activeInHierarchy();
}

} // namespace

int main() {
    engine::SetLogLevel(engine::LogLevel::warning);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "lanedash-flow-bench";
    std::filesystem::remove_all(data);
    const auto processStart = Clock::now();
    game::GameSession session(game::SessionConfig{data, 1, true, false});
    engine::Engine& engine = session.engine();
    game::RegisterMainGame(engine, game::MainGameOptions{true, 0});
    engine::HeadlessDriver driver(engine, 1.0f / 60.0f);
    // The headless sound device keeps a record of every sound played (for tests); room for it now,
    // so its growth is not counted against the game's frames.
    engine::HeadlessAudioDevice::Instance().played.reserve(1 << 16);
    session.Start();
    if (!driver.RunUntil(MenuShown, 60)) {
        std::fprintf(stderr, "flow_bench: the menu never showed\n");
        return 1;
    }
    const double toMenuMs = Micros(processStart, Clock::now()) / 1000.0;
    const double toMenuGameSeconds = engine.time().time;

    // The menu, with the attract mode's hand off the screen.
    auto* player = engine.FindObjectOfType<game::FlowAutoplay>();
    player->SetEnabled(false);
    driver.RunSeconds(3); // past the counters' first "+n"
    const Figures menu = Measure(driver, 1800, StatusGame::menu);
    player->SetEnabled(true);

    // The run, once the guided first run is behind it and the autopilot plays.
    if (!driver.RunUntil([] { return Modules.statusGame == StatusGame::play && Modules.gameGuide == "NO"; },
                         60)) {
        std::fprintf(stderr, "flow_bench: the run never began\n");
        return 1;
    }
    driver.RunSeconds(3);
    const Figures run = Measure(driver, 3600, StatusGame::play);

    // Whole loops: the autopilot lets go after two seconds, the run ends, the result is tapped
    // away and the next run begins.
    player->letGoSeconds = 2;
    auto* recorder = engine.FindObjectOfType<game::RunRecorder>();
    const int runsBefore = recorder->runs;
    const uint64_t objectsBefore = engine.createdObjectCount();
    const size_t allocationsBefore = HeapAllocations();
    const auto loopStart = Clock::now();
    constexpr int kLoops = 5;
    // The frame in which a run ends (the game over: the wallet, the best and the track position
    // saved) is timed on its own, with the fsyncs made in it.
    std::vector<double> endFrames;
    long long endFsyncs = 0;
    double endFsyncMicros = 0;
    for (int frame = 0; frame < 600 * 60 && recorder->runs < runsBefore + kLoops; ++frame) {
        const bool ended = Modules.showScorePlay;
        const long long fsyncs = g_fsyncs;
        const double fsyncMicros = g_fsyncMicros;
        const auto a = Clock::now();
        driver.Step();
        const auto b = Clock::now();
        if (!ended && Modules.showScorePlay) {
            endFrames.push_back(Micros(a, b));
            endFsyncs += g_fsyncs - fsyncs;
            endFsyncMicros += g_fsyncMicros - fsyncMicros;
        }
    }
    const int loops = recorder->runs - runsBefore;
    const double loopMs = Micros(loopStart, Clock::now()) / 1000.0;

    std::printf("flow_bench (60 fps virtual clock; CPU times are wall time of the headless frame):\n");
    std::printf(
        "  start to the first menu frame: %.0f ms of CPU (%.2f s on the game clock: loading and the pool)\n",
        toMenuMs, toMenuGameSeconds);
    for (const auto& [name, f] : {std::pair{"menu", menu}, std::pair{"run", run}})
        std::printf("  %-4s: %d steady frames, median %.1f us, worst %.1f us, allocations/frame %.3f\n", name,
                    f.frames, f.medianMicros, f.worstMicros, f.allocations);
    if (loops > 0)
        std::printf("  one whole loop (menu, tap, intro, run to its end, result, reset), over %d loops: %.0f "
                    "objects and "
                    "components made, %.0f allocations, %.0f ms of CPU\n",
                    loops, static_cast<double>(engine.createdObjectCount() - objectsBefore) / loops,
                    static_cast<double>(HeapAllocations() - allocationsBefore) / loops, loopMs / loops);
    if (!endFrames.empty()) {
        std::sort(endFrames.begin(), endFrames.end());
        std::printf(
            "  the frame a run ends in (game over and its saves), over %zu runs: median %.0f us, worst %.0f "
            "us; %.1f fsyncs per game over, %.0f us of the frame on average\n",
            endFrames.size(), endFrames[endFrames.size() / 2], endFrames.back(),
            static_cast<double>(endFsyncs) / static_cast<double>(endFrames.size()),
            endFsyncMicros / static_cast<double>(endFrames.size()));
    }
    std::printf("  runs: %s\n", recorder->Describe().c_str());
    return 0;
}
