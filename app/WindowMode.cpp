// The windowed modes: SDL window, GL renderer, the game's or the demo's scenes, the frame loop,
// and screenshots.
#include "WindowMode.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/FrameLoop.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/systems/StandardSystems.h"
#include "game/GameSession.h"
#include "game/SessionStarter.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MainGameScene.h"
#ifdef LANEDASH_HAVE_OPENAL
#include "engine/audio/openal/OpenAlAudioDevice.h"
#endif

namespace {

/// "shot.png" and frame 120 make "shot-120.png".
std::string SeriesPath(const std::string& path, int frame) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? path.substr(0, dot) : path;
    return stem + "-" + std::to_string(frame) + (hasExtension ? path.substr(dot) : std::string(".png"));
}

} // namespace

int RunWindow(const WindowOptions& o) {
    const bool shot = !o.screenshot.empty();
    // The session and the loading scene are built beside the window: opening the window loads
    // the GL driver, which takes about as long as the build, and neither needs the other until
    // the scene's first game code runs.
    game::StartPlan plan;
    plan.config = game::SessionConfig{o.dataDir, o.seed, !o.demo};
    plan.scene = o.demo ? std::string(kDemoScene) : o.scene;
    plan.prepare = [&o, shot](game::GameSession& session) {
        engine::Platform& platform = session.platform();
        // Two instances on one folder would lose each other's saves: the second one only says so.
        if (platform.readOnly() && !o.demo) {
            std::fprintf(
                stderr,
                "lanedash: another Lane Dash is already running on the data folder %s; close it first\n",
                platform.dataDir().c_str());
            return 3;
        }
        // A player at the window gets the addresses the game opens in the desktop's browser; a
        // screenshot run only records them.
        platform.device().SetOpenForReal(!shot);
        engine::Engine& engine = session.engine();
        if (o.demo) {
            RegisterDemoScene(engine, DemoOptions{o.demoProps});
            return 0;
        }
        // A run started at once is still the game's run: it ends with its result, and the menu
        // or the next run follow, whoever plays it.
        if (o.run || o.autopilot || !o.open.empty() || !o.language.empty())
            game::RegisterMainGame(engine, game::MainGameOptions{o.autopilot, o.letGo, o.run},
                                   game::MenuOpening{o.open, o.language});
        if (!o.scene.empty() && !engine.HasScene(o.scene)) {
            std::fprintf(stderr, "lanedash: there is no scene named \"%s\"\n", o.scene.c_str());
            return 2;
        }
        return 0;
    };
#ifdef LANEDASH_HAVE_OPENAL
    if (!shot)
        plan.openSound = [](engine::Engine& engine) -> std::unique_ptr<engine::AudioDevice> {
            return engine::OpenAlAudioDevice::Open(engine);
        };
#endif
    game::SessionStarter starter(std::move(plan));

    engine::WindowConfig wc;
    wc.width = o.width;
    wc.height = o.height;
    // A screenshot is drawn off-screen at exactly the asked size; its window stays hidden.
    wc.hidden = shot;
    wc.samples = shot ? 0 : o.samples;
    std::string error;
    auto window = engine::SdlWindow::Open(wc, &error);
    if (!window) {
        std::fprintf(stderr, "lanedash: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    auto gl = engine::GlRenderer::Create(&error);
    if (!gl) {
        std::fprintf(stderr, "lanedash: cannot draw: %s\n", error.c_str());
        return 1;
    }
    if (shot && !gl->SetOffscreen(o.width, o.height, o.samples)) {
        std::fprintf(stderr, "lanedash: cannot draw a %d x %d picture\n", o.width, o.height);
        return 1;
    }
    window->SetScreenFollowsWindow(!shot);
    starter.Proceed(
        {shot ? o.width : window->drawableWidth(), shot ? o.height : window->drawableHeight(), gl.get()});
    // From here the session is this thread's (declared after the renderer: it goes first).
    game::StartedSession started = starter.Take();
    if (started.exitCode != 0) return started.exitCode;
    engine::Engine& engine = started.session->engine();
    engine::StandardSystems& systems = started.session->systems();

    engine::FrameLoopOptions loop;
    loop.frames = shot ? std::max(o.frames, 1) : o.frames;
    loop.fixedFrameSeconds = shot ? 1.0f / static_cast<float>(o.fps) : 0.0f;
    loop.swap = !shot;
    loop.pace = !shot;
    int drawCalls = 0;
    bool seriesFailed = false;
    loop.afterFrame = [&](int frame) {
        drawCalls = systems.render().stats().drawCalls;
        if (shot && o.seriesEvery > 0 && frame >= o.seriesFrom &&
            (frame - o.seriesFrom) % o.seriesEvery == 0) {
            const std::string path = SeriesPath(o.screenshot, frame);
            std::string why;
            if (!engine::WritePng(path, gl->ReadPixels(), &why)) {
                std::fprintf(stderr, "lanedash: cannot write %s: %s\n", path.c_str(), why.c_str());
                seriesFailed = true;
                return false;
            }
        }
        return !engine.screen().quitRequested;
    };
    auto start = std::chrono::steady_clock::now();
    int frames = engine::RunFrameLoop(engine, *window, loop);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (seriesFailed) return 1;
    if (shot) {
        std::string why;
        if (!engine::WritePng(o.screenshot, gl->ReadPixels(), &why)) {
            std::fprintf(stderr, "lanedash: cannot write %s: %s\n", o.screenshot.c_str(), why.c_str());
            return 1;
        }
    }
    std::printf(
        "lanedash window: frames=%d wall=%.3fs fps=%.1f draw_calls=%d size=%dx%d renderer=\"%s\"%s%s\n",
        frames, wall, wall > 0 ? frames / wall : 0.0, drawCalls, engine.screen().width,
        engine.screen().height, gl->Describe().c_str(), shot ? " screenshot=" : "", o.screenshot.c_str());
    return 0;
}
