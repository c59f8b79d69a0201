// Window benchmark: the shipped game in a 720 × 1280 window, as a player starts it (the session
// and loading scene built beside the window, the sound device opened). Prints the time from the
// process's launch (run_window_bench.sh stamps it just before starting the program; without the
// stamp, the kernel's start time of the process, to 10 ms) to the first menu frame beside the
// loading scene's designed minimum (its two timers plus one physics step per pooled segment), then, on the
// menu, the CPU time the whole process spends per frame (every thread: the frame loop's waiting, the engine,
// the GL driver) and the spread of the intervals between frames. run_window_bench.sh runs it under Xvfb with
// the rasteriser off, so what is left of the driver is about what a phone's driver costs the CPU.
//   window_bench [--data DIR] [--frames N] [--launched UNIX_SECONDS]
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/FrameLoop.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/GlRenderer.h"
#ifdef LANEDASH_HAVE_OPENAL
#include "engine/audio/openal/OpenAlAudioDevice.h"
#endif
#include "engine/systems/StandardSystems.h"
#include "game/GameSession.h"
#include "game/SessionStarter.h"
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

/// Seconds from the process's start to now by the kernel's record of it (whole clock ticks, so
/// up to one tick short), or a negative number when it cannot be read.
double SecondsSinceExec() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t name = stat.rfind(')');
    if (name == std::string::npos) return -1;
    // Field 22, counted from the state (field 3) after the program's name.
    std::istringstream fields(stat.substr(name + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    timespec boot{};
    const long ticks = sysconf(_SC_CLK_TCK);
    if (field.empty() || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return -1;
    return static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9 -
           std::atof(field.c_str()) / static_cast<double>(ticks);
}

bool MenuShown() {
    const game::PageMainGame* page = game::PageMainGame::Find();
    const engine::GameObject* menu = page ? page->containUIMenu.Get() : nullptr;
    return Modules.statusGame == game::StatusGame::menu && Modules.mainCharacter && menu &&
           menu->activeInHierarchy();
}

} // namespace

int main(int argc, char** argv) {
    const auto mainStart = Clock::now();
    const auto mainStartWall = std::chrono::system_clock::now();
    std::string data = "/tmp/lanedash-window-bench";
    int frames = 600;
    double launched = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--data"))
            data = argv[i + 1];
        else if (!std::strcmp(argv[i], "--frames"))
            frames = std::max(std::atoi(argv[i + 1]), 10);
        else if (!std::strcmp(argv[i], "--launched"))
            launched = std::atof(argv[i + 1]);
    }
    // The player waits from the launch: loading the program and its libraries counts too.
    double beforeMain = -1;
    if (launched > 0)
        beforeMain = std::chrono::duration<double>(mainStartWall.time_since_epoch()).count() - launched;
    if (beforeMain < 0 || beforeMain > 10) beforeMain = SecondsSinceExec();
    beforeMain = std::clamp(beforeMain, 0.0, 10.0);
    const auto processStart =
        mainStart - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(beforeMain));
    engine::SetLogLevel(engine::LogLevel::warning);
    if (!engine::SdlWindow::DisplayAvailable()) {
        std::fprintf(stderr, "window bench: needs a display (run_window_bench.sh starts Xvfb)\n");
        return 2;
    }
    // As the game's window mode starts: the session, the sound device and the loading scene on
    // a worker while this thread opens the window and GL.
    double sessionBuilt = -1;
    game::StartPlan plan;
    plan.config = game::SessionConfig{data, 1, true, false};
    plan.prepare = [&](game::GameSession&) {
        sessionBuilt = Seconds(Clock::now() - processStart);
        return 0;
    };
#ifdef LANEDASH_HAVE_OPENAL
    plan.openSound = [](engine::Engine& engine) -> std::unique_ptr<engine::AudioDevice> {
        return engine::OpenAlAudioDevice::Open(engine);
    };
#endif
    game::SessionStarter starter(std::move(plan));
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
    const double windowReady = Seconds(Clock::now() - processStart);
    starter.Proceed({window->drawableWidth(), window->drawableHeight(), gl.get()});
    game::StartedSession started = starter.Take();
    engine::Engine& engine = started.session->engine();
    const double loadingBuilt = Seconds(Clock::now() - processStart);
    const double builderDone = Seconds(started.builderDone - processStart);
    const double callbacksBegan = Seconds(started.callbacksBegan - processStart);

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
        toMenuCpu = ProcessCpu();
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
    std::printf(
        "  first menu frame: %.2f s after launch (%.2f s of CPU); designed minimum %.2f s (1.0 s + %d "
        "segments x %.2f s + 1.2 s): %.2fx\n",
        toMenu, toMenuCpu, designed, pooled, engine.time().fixedDeltaTime, toMenu / designed);
    std::printf(
        "  on the way: program loaded %.3f s, session made %.2f s, loading scene's builder done %.2f s, "
        "window and GL %.2f s, its creation callbacks %.2f-%.2f s, its first frame %.2f s, the main "
        "scene's first frame %.2f s; first frame to menu %.2f s\n",
        beforeMain, sessionBuilt, builderDone, windowReady, callbacksBegan, loadingBuilt, toFirstFrame,
        mainSceneAt, toMenu - toFirstFrame);
    std::printf("  menu: %.1f fps over %d frames; CPU of the process %.3f ms a frame\n", frames / wall,
                frames, cpuPerFrame * 1000.0);
    std::printf(
        "  frame intervals: median %.2f ms, 5%%-95%% %.2f-%.2f ms, worst %.2f ms, spread (sd) %.3f ms\n",
        at(0.5), at(0.05), at(0.95), gaps.back(), sd);
    return 0;
}
