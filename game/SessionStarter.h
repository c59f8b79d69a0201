// Start-up beside the window: the session and its first scene are built on a worker thread while
// the calling thread opens the window and its renderer (the window system and GL stay on the
// thread that owns them). The two meet once, before the first frame:
//
//     game::SessionStarter starter(plan);             // the worker: session, sound, scene builder
//     auto window = engine::SdlWindow::Open(...);      // meanwhile, here
//     auto gl = engine::GlRenderer::Create(...);
//     starter.Proceed({width, height, gl.get()});      // what the creation callbacks read
//     game::StartedSession started = starter.Take();   // the worker has ended; all of it is ours
//
// The hand-over. Until `Take` returns, the session, its engine and the process-wide state they
// use (`Engine::Current`, the object table, `Modules`, the sound device, ...) are the worker's:
// the calling thread touches none of it, and the worker touches nothing of the window's. `Proceed`
// passes plain values under a lock; `Take` joins the thread, so all the worker wrote is visible to
// the caller from then on, as if it had been built there. The scene's builder runs at once, but
// its creation callbacks — the first game code, which reads the screen's size and whether frames
// are drawn — wait for `Proceed`: they see what they saw when the window was opened first.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "game/GameSession.h"

namespace engine {
class Engine;
class RenderBackend;
} // namespace engine

namespace game {

struct StartPlan {
    SessionConfig config;
    /// The first scene; empty: the loading scene.
    std::string scene;
    /// On the worker, once the session exists: scene registrations and platform settings. A
    /// non-zero result is an exit code: nothing is built, and `Take` hands the code back.
    std::function<int(GameSession&)> prepare;
    /// On the worker, after `prepare`: the sound device, installed into the engine. Null: silent.
    std::function<std::unique_ptr<engine::AudioDevice>(engine::Engine&)> openSound;
};

/// What the window gives the scene's creation callbacks.
struct WindowHandOver {
    /// The drawable picture's size in pixels; 0 leaves the engine's screen as it is.
    int width = 0, height = 0;
    /// Draws the frames (not owned; must outlive the session); null: nothing is drawn.
    engine::RenderBackend* backend = nullptr;
};

struct StartedSession {
    std::unique_ptr<GameSession> session;
    /// Declared after the session, so destroyed before its engine.
    std::unique_ptr<engine::AudioDevice> sound;
    /// `prepare`'s non-zero code (the scene was not built), else 0.
    int exitCode = 0;
    /// When the scene's builder was done and the creation callbacks began (start-up timing: which
    /// side the hand-over waited for).
    std::chrono::steady_clock::time_point builderDone, callbacksBegan;
};

class SessionStarter {
public:
    /// Starts the worker at once.
    explicit SessionStarter(StartPlan plan);
    /// Without `Take`: the worker stops before any creation callback has run (no game code has
    /// run, nothing is saved) and what it built is destroyed there.
    ~SessionStarter();
    SessionStarter(const SessionStarter&) = delete;
    SessionStarter& operator=(const SessionStarter&) = delete;

    /// Lets the scene's creation callbacks run with the window's size and renderer. Once.
    void Proceed(const WindowHandOver& window);
    /// Waits for the worker and hands everything over (after `Proceed`; without one, the
    /// callbacks run with nothing handed over). Rethrows what the worker threw. Once.
    StartedSession Take();

private:
    void Work();

    StartPlan plan_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool proceeded_ = false, abandoned_ = false;
    WindowHandOver window_;
    StartedSession started_;
    std::exception_ptr failure_;
    std::thread worker_; // last: starts once everything above exists
};

} // namespace game
