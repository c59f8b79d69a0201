// lanedash: starts the game in a window, or headless on a virtual clock (no display, tests and
// benchmarks), and prints a one-line summary when a headless run ends.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"
#include "game/scenes/GameScenes.h"

namespace {

struct Options {
    bool headless = false;
    double seconds = 5.0;
    int frames = -1;
    std::string dataDir;
    uint64_t seed = 1;
    int fps = 60;
};

int RunHeadless(const Options& o) {
    engine::Platform platform(engine::PlatformConfig{o.dataDir});
    engine::Engine engine(engine::EngineConfig{0.02f, o.seed});
    game::RegisterScenes(engine);
    auto wallStart = std::chrono::steady_clock::now();
    engine.LoadSceneImmediate(game::kFirstScene);
    engine::HeadlessDriver driver(engine, 1.0f / static_cast<float>(o.fps));
    int frames = o.frames >= 0 ? o.frames : static_cast<int>(o.seconds * o.fps + 0.5);
    driver.Step(frames);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("lanedash headless: frames=%lld game_time=%.2fs physics_steps=%lld %s wall=%.3fs\n",
                static_cast<long long>(engine.time().frameCount), engine.time().time,
                static_cast<long long>(engine.time().fixedStepCount), game::DescribeState(engine).c_str(), wall);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Lane Dash: a three-lane endless runner"};
    Options o;
    app.add_flag("--headless", o.headless, "Run without a window on a virtual clock and print a summary");
    app.add_option("--seconds", o.seconds, "Headless: game seconds to run")->check(CLI::Range(0.0, 86400.0));
    app.add_option("--frames", o.frames, "Headless: frames to run (instead of --seconds)")->check(CLI::Range(0, 100000000));
    app.add_option("--fps", o.fps, "Headless: virtual frames per second")->check(CLI::Range(1, 1000));
    app.add_option("--data-dir", o.dataDir, "Folder for saved data (default $XDG_DATA_HOME/lanedash)");
    app.add_option("--seed", o.seed, "Random seed");
    CLI11_PARSE(app, argc, argv);

    // Until the window exists every run is headless.
    return RunHeadless(o);
}
