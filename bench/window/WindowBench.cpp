// Window benchmark: the shipped game in a 720 × 1280 window, as a player starts it. Prints the time
// from process start to the first menu frame beside the loading scene's designed minimum (its two
// timers plus one physics step per pooled segment), then, on the menu, the CPU time the whole
// process spends per frame (every thread: the frame loop's waiting, the engine, the GL driver) and
// the spread of the intervals between frames. run_window_bench.sh runs it under Xvfb with the
// rasteriser off, so what is left of the driver is about what a phone's driver costs the CPU.
//   window_bench [--data DIR] [--frames N]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/FrameLoop.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/systems/StandardSystems.h"
#include "game/GameSession.h"
#include "game/flow/PageMainGame.h"
#include "game/scenes/GameScenes.h"
#include "game/state/Modules.h"
#include "game/world/CreatePoolTerrains.h"

namespace {

using Clock = std::chrono::steady_clock;
using game::Modules;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

/// CPU seconds of every thread of the process so far.
double ProcessCpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

int ThreadCount() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
    return 0;
}

bool MenuShown() {
    const game::PageMainGame* page = game::PageMainGame::Find();
    const engine::GameObject* menu = page ? page->containUIMenu.Get() : nullptr;
    return Modules.statusGame == game::StatusGame::menu && Modules.mainCharacter && menu &&
           menu->activeInHierarchy();
}

} // namespace

int main(int argc, char** argv) {
    const auto processStart = Clock::now();
    const double cpuStart = ProcessCpu();
    std::string data = "/tmp/lanedash-window-bench";
    int frames = 600;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--data"))
            data = argv[i + 1];
        else if (!std::strcmp(argv[i], "--frames"))
            frames = std::max(std::atoi(argv[i + 1]), 10);
    }
    engine::SetLogLevel(engine::LogLevel::warning);
    if (!engine::SdlWindow::DisplayAvailable()) {
        std::fprintf(stderr, "window bench: needs a display (run_window_bench.sh starts Xvfb)\n");
        return 2;
    }
    engine::WindowConfig wc;
    wc.fitToDesktop = false;
    wc.samples = 0;
    std::string error;
    auto window = engine::SdlWindow::Open(wc, &error);
    auto gl = window ? engine::GlRenderer::Create(&error) : nullptr;
    if (!gl) {
        std::fprintf(stderr, "window bench: %s\n", error.c_str());
        return 1;
    }
    game::GameSession session(game::SessionConfig{data, 1, true, false});
    engine::Engine& engine = session.engine();
    engine::StandardSystems& systems = session.systems();
    systems.render().SetBackend(gl.get());
    engine.screen().width = window->drawableWidth();
    engine.screen().height = window->drawableHeight();
    const double windowReady = Seconds(Clock::now() - processStart);
    session.Start();
    const double loadingBuilt = Seconds(Clock::now() - processStart);

    // To the first menu frame; the pool's size gives the designed minimum.
    int pooled = 0;
    double toMenu = -1, toMenuCpu = 0, toFirstFrame = -1, mainSceneAt = -1;
    engine::FrameLoopOptions loop;
    loop.afterFrame = [&](int frame) {
        if (frame == 1) toFirstFrame = Seconds(Clock::now() - processStart);
        if (mainSceneAt < 0 && Modules.poolTerrains.Get() && game::PageMainGame::Find())
            mainSceneAt = Seconds(Clock::now() - processStart);
        if (const engine::GameObject* pool = Modules.poolTerrains.Get())
            if (const auto* create = pool->GetComponent<game::CreatePoolTerrains>())
                pooled = std::max(pooled, create->totalObject);
        if (!MenuShown()) return true;
        toMenu = Seconds(Clock::now() - processStart);
        toMenuCpu = ProcessCpu() - cpuStart;
        return false;
    };
    engine::RunFrameLoop(engine, *window, loop);
    if (toMenu < 0) {
        std::fprintf(stderr, "window bench: the window closed before the menu showed\n");
        return 1;
    }
    const double designed = 1.0 + pooled * engine.time().fixedDeltaTime + 1.2;

    // The menu: a second to settle, then the measured frames.
    std::vector<Clock::time_point> stamps;
    stamps.reserve(static_cast<size_t>(frames) + 1);
    double cpu0 = 0;
    const int settle = 60;
    loop.frames = settle + frames + 1;
    loop.afterFrame = [&](int frame) {
        if (frame == settle + 1) cpu0 = ProcessCpu();
        if (frame > settle) stamps.push_back(Clock::now());
        return true;
    };
    engine::RunFrameLoop(engine, *window, loop);
    const double cpuPerFrame = (ProcessCpu() - cpu0) / frames;
    std::vector<double> gaps;
    for (size_t i = 1; i < stamps.size(); ++i) gaps.push_back(Seconds(stamps[i] - stamps[i - 1]) * 1000.0);
    const double wall = Seconds(stamps.back() - stamps.front());
    double mean = 0, var = 0;
    for (double g : gaps) mean += g;
    mean /= static_cast<double>(gaps.size());
    for (double g : gaps) var += (g - mean) * (g - mean);
    const double sd = std::sqrt(var / static_cast<double>(gaps.size()));
    std::sort(gaps.begin(), gaps.end());
    auto at = [&](double q) { return gaps[static_cast<size_t>(q * static_cast<double>(gaps.size() - 1))]; };

    std::printf("window bench: %dx%d %s, target %d fps, display %d Hz, vertical sync %s, %d threads\n",
                engine.screen().width, engine.screen().height, gl->Describe().c_str(),
                engine.screen().targetFrameRate, window->displayRefreshRate(),
                window->vSyncActive() ? "pacing" : "not pacing", ThreadCount());
    std::printf("  first menu frame: %.2f s after start (%.2f s of CPU); designed minimum %.2f s (1.0 s + %d "
                "segments x %.2f s + 1.2 s): %.2fx\n",
                toMenu, toMenuCpu, designed, pooled, engine.time().fixedDeltaTime, toMenu / designed);
    std::printf("  on the way: window and GL %.2f s, loading scene built %.2f s, its first frame %.2f s, the "
                "main scene's "
                "first frame %.2f s\n",
                windowReady, loadingBuilt, toFirstFrame, mainSceneAt);
    std::printf("  menu: %.1f fps over %d frames; CPU of the process %.3f ms a frame\n", frames / wall,
                frames, cpuPerFrame * 1000.0);
    std::printf(
        "  frame intervals: median %.2f ms, 5%%-95%% %.2f-%.2f ms, worst %.2f ms, spread (sd) %.3f ms\n",
        at(0.5), at(0.05), at(0.95), gaps.back(), sd);
    return 0;
}
