// lanedash in the browser: the page's module. The page (web/index.html) starts it once the data
// package is in and the saves are restored; it then runs on requestAnimationFrame. The address's
// query picks the mode:
//   (none)                      the game, as on a phone
//   ?autopilot=1                the attract mode plays (tap to play, run, result, again)
//   ?mode=headless&seconds=30   the headless run of `lanedash --headless` on the virtual clock, same
//                               seed (&seed=N) and frame rate (&fps=N), summary line for the page
//   ?mode=bench                 the run-loop benchmark's frame times, measured in the page
//   &server=URL                 the game server's base address (default: the build's address)
// A small hook for the browser tests (`window.lanedashTest` in the page) reads the game's state.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/openal/OpenAlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebDevice.h"
#include "engine/platform/web/WebFrameLoop.h"
#include "engine/platform/web/WebGamepad.h"
#include "engine/platform/web/WebStorage.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/systems/StandardSystems.h"
#include "engine/ui/RectTransform.h"
#include "game/BuildSettings.h"
#include "game/GameSession.h"
#include "game/flow/FlowAutoplay.h"
#include "game/flow/PageMainGame.h"
#include "game/online/GameServer.h"
#include "game/online/PageAchievement.h"
#include "game/runner/Autopilot.h"
#include "game/runner/HeroController.h"
#include "game/runner/RunRecorder.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MainGameScene.h"
#include "game/shop/ButtonItemBuy.h"
#include "game/state/Modules.h"

namespace {

using game::Modules;
using game::StatusGame;

// The query string's value of `name`, or `fallback`.
std::string Query(const char* name, const char* fallback = "") {
    char* value =
        reinterpret_cast<char*>(EM_ASM_INT({ return Module.lanedashQuery(UTF8ToString($0)); }, name));
    if (!value) return fallback;
    std::string s(value);
    std::free(value);
    return s;
}

double QueryNumber(const char* name, double fallback, double lo, double hi) {
    const std::string s = Query(name);
    char* end = nullptr;
    const double v = s.empty() ? fallback : std::strtod(s.c_str(), &end);
    if (!s.empty() && (end == s.c_str() || *end)) return fallback;
    return std::clamp(v, lo, hi);
}

// Tells the page (the shell shows it, the tests read it).
void Report(const char* key, const std::string& text) {
    EM_ASM({ Module.lanedashReport(UTF8ToString($0), UTF8ToString($1)); }, key, text.c_str());
}

//-----------------------------------------------------------------------------
// The game in the page
//-----------------------------------------------------------------------------

struct WebGame {
    explicit WebGame(uint64_t seed) : session(game::SessionConfig{engine::WebStorage::DataDir(), seed}) {}
    game::GameSession session;
    engine::Platform& platform = session.platform();
    engine::Engine& engine = session.engine();
    std::unique_ptr<engine::WebCanvas> canvas;
    std::unique_ptr<engine::GlRenderer> gl;
    std::unique_ptr<engine::OpenAlAudioDevice> sound;
    engine::WebGamepads gamepads;
    double logicMs = 0; // of the last frame, without drawing
};
WebGame* theGame = nullptr;

int StartGame() {
    const auto seed = static_cast<uint64_t>(QueryNumber("seed", 1, 0, 1e15));
    auto* g = new WebGame(seed);
    theGame = g;
    g->platform.device().OverrideLanguage(engine::BrowserLanguage());
    g->platform.device().SetOpener(engine::OpenInBrowser);
    g->platform.device().SetOpenForReal(true);
    g->platform.prefs().SetOnFlushed([] { engine::WebStorage::Persist(); });
    std::string error;
    g->canvas = engine::WebCanvas::Open(g->engine, {}, &error);
    if (g->canvas) g->gl = engine::GlRenderer::Create(&error);
    if (!g->gl) {
        Report("error", "This browser cannot draw the game: " + error + ".");
        return 1;
    }
    g->session.systems().render().SetBackend(g->gl.get());
    // The browser holds the sound back until the first touch or key; the device resumes then.
    g->sound = engine::OpenAlAudioDevice::Open(g->engine);

    // The page talks to the build's game server (scripts/serve-web.sh starts one beside the page and
    // lets the page's origin in) unless the address names another; one that is not an http(s)
    // address is refused and the build's is kept.
    const std::string server = Query("server", game::build::kServerUrl);
    if (!game::GameServer::SetBaseUrl(server)) {
        engine::Log(engine::LogLevel::warning, "lanedash: \"%s\" is not an http(s) server address",
                    server.c_str());
        game::GameServer::SetBaseUrl(game::build::kServerUrl);
    }
    if (Query("autopilot") == "1")
        game::RegisterMainGame(
            g->engine, game::MainGameOptions{true, static_cast<float>(QueryNumber("letgo", 45, 0, 86400))});
    g->session.Start();

    // A hidden page runs no frames: one more now lets the game see it is away (it holds a run),
    // and the saves are written.
    g->canvas->SetOnHidden([g] {
        g->engine.Frame(0.0f);
        g->platform.prefs().Flush();
    });
    engine::WebFrameLoopOptions loop;
    StartWebFrameLoop(g->engine, *g->canvas, g->gamepads, loop);
    Report("started", g->gl->Describe());
    return 0;
}

//-----------------------------------------------------------------------------
// The headless run and the benchmark, on the virtual clock (nothing drawn)
//-----------------------------------------------------------------------------

struct Headless {
    game::GameSession session;
    engine::Engine& engine;
    engine::HeadlessDriver driver;
    Headless(const std::string& dir, uint64_t seed, int fps)
        : session(game::SessionConfig{dir, seed}), engine(session.engine()),
          driver(engine, 1.0f / static_cast<float>(fps)) {}
};

int RunHeadless() {
    const auto seed = static_cast<uint64_t>(QueryNumber("seed", 1, 0, 1e15));
    const int fps = static_cast<int>(QueryNumber("fps", 60, 1, 1000));
    const double seconds = QueryNumber("seconds", 5, 0, 3600);
    const float letGo = static_cast<float>(QueryNumber("letgo", 45, 0, 86400));
    const auto wallStart = std::chrono::steady_clock::now();
    Headless h("/tmp/lanedash-headless", seed, fps);
    game::RegisterMainGame(h.engine, game::MainGameOptions{true, letGo});
    h.session.Start();
    h.driver.Step(static_cast<int>(seconds * fps + 0.5));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::string state = game::DescribeState(h.engine);
    if (const std::string run = game::DescribeRun(h.engine); !run.empty()) state += " " + run;
    char line[1024];
    std::snprintf(line, sizeof line,
                  "lanedash headless: frames=%lld game_time=%.2fs physics_steps=%lld %s wall=%.3fs",
                  static_cast<long long>(h.engine.time().frameCount), h.engine.time().time,
                  static_cast<long long>(h.engine.time().fixedStepCount), state.c_str(), wall);
    std::printf("%s\n", line);
    Report("headless", line);
    return 0;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The run-loop benchmark's two figures (bench/flow): a steady menu frame and a steady run frame
// of the attract mode, median wall time of the whole headless frame.
int RunBench() {
    using Clock = std::chrono::steady_clock;
    engine::SetLogLevel(engine::LogLevel::warning);
    const auto start = Clock::now();
    Headless h("/tmp/lanedash-bench", 1, 60);
    game::RegisterMainGame(h.engine, game::MainGameOptions{true, 0});
    h.session.Start();
    auto menuShown = [] {
        const game::PageMainGame* page = game::PageMainGame::Find();
        const engine::GameObject* menu = page ? page->containUIMenu.Get() : nullptr;
        return Modules.statusGame == StatusGame::menu && Modules.mainCharacter && menu &&
               menu->activeInHierarchy();
    };
    if (!h.driver.RunUntil(menuShown, 60)) return 1;
    const double toMenuMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The page's clock may tick in steps of 0.1 ms (a page that is not cross-origin isolated):
    // frames are timed in blocks of 20 that began and ended in `status`, each block's mean one
    // sample.
    auto measure = [&](int frames, StatusGame status) {
        constexpr int kBlock = 20;
        std::vector<double> times;
        for (int i = 0; i < frames; i += kBlock) {
            const bool before = Modules.statusGame == status;
            const auto a = Clock::now();
            h.driver.Step(kBlock);
            const auto b = Clock::now();
            if (before && Modules.statusGame == status)
                times.push_back(std::chrono::duration<double, std::micro>(b - a).count() / kBlock);
        }
        return times;
    };
    auto* player = h.engine.FindObjectOfType<game::FlowAutoplay>();
    player->SetEnabled(false);
    h.driver.RunSeconds(3);
    const std::vector<double> menu = measure(1800, StatusGame::menu);
    player->SetEnabled(true);
    if (!h.driver.RunUntil([] { return Modules.statusGame == StatusGame::play && Modules.gameGuide == "NO"; },
                           60))
        return 1;
    h.driver.RunSeconds(3);
    const std::vector<double> run = measure(3600, StatusGame::play);
    char line[256];
    std::snprintf(
        line, sizeof line,
        "{\"toMenuMs\":%.1f,\"menuMedianUs\":%.2f,\"menuFrames\":%zu,\"runMedianUs\":%.2f,\"runFrames\":%zu}",
        toMenuMs, Median(menu), menu.size(), Median(run), run.size());
    std::printf("lanedash bench: %s\n", line);
    Report("bench", line);
    return 0;
}

} // namespace

//-----------------------------------------------------------------------------
// The test hook (called from the page)
//-----------------------------------------------------------------------------

/// The game's state as JSON: the run's status, whether the menu and the result show, the scores,
/// the runner's lane and position, and the saves written to the browser's storage.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanedash_test_state() {
    static std::string json;
    if (!theGame) return "{}";
    engine::Engine& e = theGame->engine;
    const game::PageMainGame* page = game::PageMainGame::Find();
    auto shown = [](const engine::GameObject* o) { return o && o->activeInHierarchy(); };
    const engine::GameObject* hero = Modules.mainCharacter.Get();
    const game::HeroController* runner = hero ? hero->GetComponent<game::HeroController>() : nullptr;
    // Where the run's head-start button is on the screen (engine pixels, y up; -1 when not shown):
    // the guided first run ends by pressing it, as a player would.
    engine::Vec2 headStart{-1.0f, -1.0f};
    if (const engine::GameObject* buttons = Modules.containButtonBuy.Get();
        buttons && buttons->activeInHierarchy())
        for (engine::Transform* child : buttons->transform().children()) {
            const auto* use = child->gameObject()->GetComponent<game::ButtonItemBuy>();
            const auto* rect = child->gameObject()->GetComponent<engine::RectTransform>();
            if (use && use->codeItem == "headStart" && rect && child->gameObject()->activeInHierarchy())
                headStart = rect->screenCenter();
        }
    // The run's result pages: which one shows, whether the leaderboard's post was stored, how many
    // rows its country list shows, and where its play-again button is (engine pixels, y up).
    const char* resultPage = shown(Modules.containHighScore.Get())     ? "highscore"
                             : shown(Modules.containOpenBox.Get())     ? "box"
                             : shown(Modules.containAchievement.Get()) ? "leaderboard"
                                                                       : "";
    const game::PageAchievement* board = game::PageAchievement::Find();
    int countryRows = 0;
    if (const engine::GameObject* list = board ? board->panelTopCountry.Get() : nullptr)
        if (const engine::GameObject* content = list->FindChild("Content"))
            countryRows = content->transform().childCount();
    engine::Vec2 playAgain{-1.0f, -1.0f};
    if (const engine::GameObject* play = board ? board->buttonPlay.Get() : nullptr; shown(play))
        if (const auto* rect = play->GetComponent<engine::RectTransform>()) playAgain = rect->screenCenter();
    char line[1024];
    std::snprintf(
        line, sizeof line,
        "{\"scene\":\"%s\",\"status\":%d,\"menu\":%s,\"result\":%s,\"page\":\"%s\","
        "\"posted\":%s,\"countryRows\":%d,\"playX\":%.1f,\"playY\":%.1f,\"best\":%.0f,\"score\":%.0f,"
        "\"starts\":%d,"
        "\"lane\":%d,\"runnerX\":%.3f,\"frames\":%lld,\"time\":%.3f,\"width\":%d,\"height\":%d,"
        "\"guide\":\"%s\",\"guideStep\":%d,\"headStartX\":%.1f,\"headStartY\":%.1f,"
        "\"language\":%d,\"persisted\":%d,\"persistFailed\":%d,\"savedCorrupt\":%s,\"sound\":%s}",
        e.activeScene().name().c_str(), static_cast<int>(Modules.statusGame),
        shown(page ? page->containUIMenu.Get() : nullptr) ? "true" : "false", *resultPage ? "true" : "false",
        resultPage, board && board->statusPost ? "true" : "false", countryRows,
        static_cast<double>(playAgain.x), static_cast<double>(playAgain.y),
        static_cast<double>(Modules.totalScore), static_cast<double>(Modules.scorePlayer),
        Modules.totalUseGame, runner ? runner->numberLaneNew : 0,
        hero ? static_cast<double>(hero->transform().position().x) : 0.0,
        static_cast<long long>(e.time().frameCount), static_cast<double>(e.time().time), e.screen().width,
        e.screen().height, Modules.gameGuide.c_str(), Modules.stepGuide, static_cast<double>(headStart.x),
        static_cast<double>(headStart.y), Modules.indexLanguage, engine::WebStorage::persistedCount(),
        engine::WebStorage::failedCount(), theGame->platform.prefs().openedCorrupt() ? "true" : "false",
        theGame->sound ? "true" : "false");
    json = line;
    return json.c_str();
}

/// Hands the run to the autopilot (on) or takes it back (off): the tests let it earn a score worth
/// keeping, then let the runner crash.
extern "C" EMSCRIPTEN_KEEPALIVE void lanedash_test_autopilot(int on) {
    if (!theGame) return;
    engine::Engine& e = theGame->engine;
    game::Autopilot* pilot = e.FindObjectOfType<game::Autopilot>();
    if (!pilot && on) pilot = e.CreateObject("TestAutopilot")->AddComponent<game::Autopilot>();
    if (pilot) pilot->SetEnabled(on != 0);
}

/// Saves `best` as the best score, as the end of a run does (the interrupted-save test).
extern "C" EMSCRIPTEN_KEEPALIVE void lanedash_test_set_best(double best) {
    if (!theGame) return;
    Modules.totalScore = static_cast<float>(best);
    Modules.SaveScore();
}

int main() {
    engine::SetLogLevel(engine::LogLevel::info);
    const std::string mode = Query("mode", "play");
    if (mode == "headless") return RunHeadless();
    if (mode == "bench") return RunBench();
    return StartGame();
}
