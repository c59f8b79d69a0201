// lanedash: starts the game in a window, or headless on a virtual clock (no display, tests and
// benchmarks; the attract mode plays the game), and prints a one-line summary when a headless run
// ends. `--screenshot` renders a number of frames and writes the last to a PNG; `--demo` shows the
// demonstration scene.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"
#include "game/BuildSettings.h"
#include "game/GameSession.h"
#include "game/flow/OpenAtMenu.h"
#include "game/online/GameServer.h"
#include "game/runner/RunRecorder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MainGameScene.h"
#include "game/scenes/RunnerScene.h"
#ifdef LANEDASH_HAVE_WINDOW
#include "WindowMode.h"
#include "engine/platform/sdl/SdlWindow.h"
#endif

namespace {

// Turns the command line into one Options value, settles the game server's address, and then plays
// in a window or steps the game headless. The address depends on whether a display will be used,
// so main works that out first and sets the server before either route builds its session. The
// window route copies the options into a WindowOptions and leaves the rest to RunWindow. The
// headless route builds a GameSession, registers scenes, starts one and steps it a fixed number of
// virtual frames.
struct Options {
    bool headless = false;
    double seconds = 5.0;
    // Negative means the option was not given: a headless run then counts its frames from
    // `seconds`, and a window runs until it is closed. The parser accepts only 0 and up, so a user
    // cannot pass the marker.
    int frames = -1;
    std::string dataDir;
    uint64_t seed = 1;
    int fps = 60;
    bool demo = false;
    int demoProps = 0;
    int width = 720, height = 1280;
    std::string screenshot;
    int samples = 4;
    bool run = false;
    // Read only on the window route; a headless game is played by the autopilot whether or not
    // this is set.
    bool autopilot = false;
    float letGo = 45;
    std::string scene;
    std::string open;
    std::string language;
    int seriesEvery = 0;
    int seriesFrom = 0;
    // Used up in main, which sets it for the whole process, so it has no counterpart in
    // WindowOptions.
    std::string server;
};

// The steps depend on each other: the folder check comes before any registration, registration
// before the scene lookup and the start, and stepping after the start. Returns 0 after the
// summary, 2 for an unknown scene and 3 when the data folder is in use; neither failure starts a
// scene.
int RunHeadless(const Options& o) {
    game::GameSession session(game::SessionConfig{o.dataDir, o.seed, !o.demo});
    // Two instances on one folder would lose each other's saves: the second one only says so.
    if (session.platform().readOnly() && !o.demo) {
        std::fprintf(stderr,
                     "lanedash: another Lane Dash is already running on the data folder %s; close it first\n",
                     session.platform().dataDir().c_str());
        return 3;
    }
    engine::Engine& engine = session.engine();
    if (o.demo) RegisterDemoScene(engine, DemoOptions{o.demoProps});
    // Nobody is at the controls: the direct run is played by the autopilot, and the real game by
    // the attract mode (tap to play, run, result, again).
    if (o.run)
        game::RegisterRunDirect(engine, game::RunDirectOptions{true});
    else if (!o.demo)
        game::RegisterMainGame(engine, game::MainGameOptions{true, o.letGo},
                               game::MenuOpening{o.open, o.language});
    // Looked up after the registrations above, so a scene they add can be named too. The name is
    // checked even when --demo or --run decides the scene below.
    if (!o.scene.empty() && !engine.HasScene(o.scene)) {
        std::fprintf(stderr, "lanedash: there is no scene named \"%s\"\n", o.scene.c_str());
        return 2;
    }
    // Taken after the session is built, so the reported wall time covers starting the scene and
    // stepping the frames, not the session's construction.
    auto wallStart = std::chrono::steady_clock::now();
    // The first match wins: the demo, then the direct run, then a named scene, then the game's
    // usual first scene.
    session.Start(o.demo             ? kDemoScene
                  : o.run            ? game::kRunDirectScene
                  : !o.scene.empty() ? o.scene.c_str()
                                     : game::kFirstScene);
    engine::HeadlessDriver driver(engine, 1.0f / static_cast<float>(o.fps));
    // An explicit frame count beats the seconds. Adding 0.5 before the cast rounds to the nearest
    // frame: 0.25 s at 30 fps is 7.5, plus 0.5 gives 8. The parser's limits, 86400 s at 1000 fps,
    // give 86.4 million frames, which fits an int.
    int frames = o.frames >= 0 ? o.frames : static_cast<int>(o.seconds * o.fps + 0.5);
    driver.Step(frames);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::string state = o.demo ? "scene=Demo mesh_renderers=" + std::to_string(DemoMeshRendererCount(engine))
                               : game::DescribeState(engine);
    // The run's part is joined with a space only when there is one, which keeps a stray gap out of
    // the summary line.
    if (const std::string run = game::DescribeRun(engine); !run.empty()) state += " " + run;
    std::printf("lanedash headless: frames=%lld game_time=%.2fs physics_steps=%lld %s wall=%.3fs\n",
                static_cast<long long>(engine.time().frameCount), engine.time().time,
                static_cast<long long>(engine.time().fixedStepCount), state.c_str(), wall);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Lane Dash: a three-lane endless runner"};
    Options o;
    app.add_flag("--headless", o.headless, "Run without a window on a virtual clock and print a summary");
    app.add_option("--seconds", o.seconds, "Headless: game seconds to run")->check(CLI::Range(0.0, 86400.0));
    app.add_option("--frames", o.frames,
                   "Frames to run (headless: instead of --seconds; screenshot: before the picture)")
        ->check(CLI::Range(0, 100000000));
    // The lower bound of 1 matters: both routes divide by this value to get the length of a
    // virtual frame.
    app.add_option("--fps", o.fps, "Virtual frames per second (headless and screenshots)")
        ->check(CLI::Range(1, 1000));
    app.add_option("--data-dir", o.dataDir, "Folder for saved data (default $XDG_DATA_HOME/lanedash)");
    app.add_option("--seed", o.seed, "Random seed");
    app.add_flag("--demo", o.demo, "Show the demonstration scene instead of the game");
    app.add_option("--demo-props", o.demoProps, "Extra props in the demonstration scene")
        ->check(CLI::Range(0, 100000));
    app.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(16, 8192));
    app.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(16, 8192));
    app.add_option("--screenshot", o.screenshot,
                   "Render --frames frames (default 1) and write the last to this PNG");
    app.add_option("--samples", o.samples, "Multisampling (0: none)")->check(CLI::Range(0, 16));
    app.add_flag("--run", o.run,
                 "Start a run at once instead of waiting at the menu; window: it ends with its result, "
                 "then the menu (headless: a run alone, played by the autopilot)");
    app.add_flag("--autopilot", o.autopilot,
                 "Window: the attract mode, the autopilot plays run after run (with --run, from a run "
                 "started at once)");
    app.add_option("--let-go", o.letGo,
                   "Attract mode: seconds of each run before the autopilot lets go (0: never)")
        ->check(CLI::Range(0.0f, 86400.0f));
    // The name cannot be checked while parsing, because the scenes are known only once an engine
    // exists; each route looks it up after registering its own.
    app.add_option(
        "--scene", o.scene,
        "Open this scene instead of the loading scene (TrackPreview: the track alone at game speed)");
    // A new dialog or moment must also be added to the IsMember list below, or the parser refuses
    // it.
    app.add_option(
           "--open", o.open,
           "Open a dialog or page at the first menu (settings, rate, shop, upgrades, box, boxopen: the "
           "box tapped open, freekey, leaderboard, highscore, result: the leaderboard after a run, "
           "challenge, missions, challengebox, rooms, "
           "freeboard, heroes, boards, lineup: every character and board side by side), or play a run into a "
           "moment of it (pause, countdown, saveme, "
           "balloon, bonusroad, catch, race: a won multiplayer race's result, usebuttons: the use "
           "buttons, the lower one spent, letters: two of the challenge's letters collected), or the ad "
           "layer's privacy panel, the leaderboard after a run behind the ad simulator's interstitial "
           "(adresult) or its rewarded video (advideo): pictures of it")
        ->check(
            CLI::IsMember({"settings",   "rate",      "shop",      "upgrades",  "box",      "boxopen",
                           "usebuttons", "freekey",   "freeboard", "heroes",    "boards",   "pause",
                           "countdown",  "saveme",    "balloon",   "bonusroad", "catch",    "leaderboard",
                           "highscore",  "challenge", "rooms",     "race",      "missions", "challengebox",
                           "letters",    "result",    "privacy",   "adresult",  "advideo",  "lineup"}));
    app.add_option("--language", o.language,
                   "Switch to a language at the first menu, by its code (EN RU FR DE ES PT SA JP KR CN VN)")
        ->check(CLI::IsMember({"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"}));
    // Counted from the first frame of the series: every 30 from 60 writes frames 60, 90, 120 and
    // so on, the first as shot-60.png for shot.png. The default 0 writes no series.
    app.add_option("--series-every", o.seriesEvery,
                   "Screenshot: also write every Nth frame (FILE-FRAME.png), from --series-from on")
        ->check(CLI::Range(0, 100000000));
    app.add_option("--series-from", o.seriesFrom, "Screenshot: the first frame of the series")
        ->check(CLI::Range(0, 100000000));
    app.add_option("--server", o.server,
                   "Base address of the game server (default: LANEDASH_SERVER_URL; a window also falls back "
                   "to the build's address, a headless run to none)");
    // On a bad option, and also for --help, this macro prints the message and returns from main,
    // so the code below sees only values that passed the checks.
    CLI11_PARSE(app, argc, argv);
    // The simulator's adverts are what those pictures show; a setting given in the environment wins.
    if (game::OpenAtMenu::NeedsAdSimulator(o.open) && !std::getenv("LANEDASH_ADS"))
        setenv("LANEDASH_ADS", "sim", 1);

    // Stays false in a build without window support, which then gets no fallback server address.
    bool window = false;
#ifdef LANEDASH_HAVE_WINDOW
    window = !o.headless && engine::SdlWindow::DisplayAvailable();
#endif
    // A player's window talks to the build's server unless told otherwise; headless runs (tests,
    // benchmarks, CI) only to one they are given.
    if (const std::string server =
            game::GameServer::ChooseBase(o.server, window ? game::build::kServerUrl : "");
        !server.empty() && !game::GameServer::SetBaseUrl(server)) {
        std::fprintf(stderr, "lanedash: \"%s\" is not an http:// or https:// server address\n",
                     server.c_str());
        return 2;
    }

#ifdef LANEDASH_HAVE_WINDOW
    if (!o.headless && engine::SdlWindow::DisplayAvailable()) {
        // Copied field by field: an option added to Options and WindowOptions but not here would
        // silently keep its default in the window.
        WindowOptions w;
        w.width = o.width;
        w.height = o.height;
        w.demo = o.demo;
        w.demoProps = o.demoProps;
        w.screenshot = o.screenshot;
        // The -1 passes through unchanged; RunWindow raises it to one frame for a screenshot.
        w.frames = o.frames;
        w.fps = o.fps;
        w.samples = o.samples;
        w.dataDir = o.dataDir;
        w.seed = o.seed;
        w.run = o.run;
        w.autopilot = o.autopilot;
        w.letGo = o.letGo;
        w.scene = o.scene;
        w.open = o.open;
        w.language = o.language;
        w.seriesEvery = o.seriesEvery;
        w.seriesFrom = o.seriesFrom;
        return RunWindow(w);
    }
#endif
    // Reached with --headless, without a display or in a build without windows. Stopping here
    // keeps a screenshot request from ending as a headless run that writes no picture.
    if (!o.screenshot.empty()) {
        std::fprintf(stderr, "lanedash: --screenshot needs a display (set DISPLAY, or run under Xvfb)\n");
        return 1;
    }
    // Also the route of a plain start with no display: it plays the default 5 seconds and prints
    // the summary.
    return RunHeadless(o);
}
