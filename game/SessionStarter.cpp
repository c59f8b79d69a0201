// Start-up beside the window: the worker and its single hand-over.
#include "game/SessionStarter.h"

#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"
#include "engine/systems/StandardSystems.h"

namespace game {

SessionStarter::SessionStarter(StartPlan plan) : plan_(std::move(plan)), worker_([this] { Work(); }) {}

SessionStarter::~SessionStarter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        abandoned_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // A session built but never taken goes here, after the join: the sound device first.
}

void SessionStarter::Proceed(const WindowHandOver& window) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (proceeded_) return;
        window_ = window;
        proceeded_ = true;
    }
    wake_.notify_all();
}

StartedSession SessionStarter::Take() {
    Proceed({});
    if (worker_.joinable()) worker_.join();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return std::move(started_);
}

void SessionStarter::Work() {
    StartedSession s;
    std::exception_ptr failure;
    // Whatever is not handed over dies here, on the thread that made it: sound before engine.
    auto discard = [&s] {
        s.sound.reset();
        s.session.reset();
    };
    try {
        s.session = std::make_unique<GameSession>(plan_.config);
        if (plan_.prepare) s.exitCode = plan_.prepare(*s.session);
        if (s.exitCode == 0) {
            engine::Engine& engine = s.session->engine();
            if (plan_.openSound) s.sound = plan_.openSound(engine);
            // The scene's builder runs inside an outer build, so its creation callbacks stay
            // queued until the window's values are in.
            engine.BeginBuild();
            s.session->Start(plan_.scene);
            s.builderDone = std::chrono::steady_clock::now();
            WindowHandOver window;
            bool go = false;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return proceeded_ || abandoned_; });
                go = proceeded_;
                window = window_;
            }
            if (!go) {
                discard();
                return;
            }
            if (window.width > 0 && window.height > 0) {
                engine.screen().width = window.width;
                engine.screen().height = window.height;
            }
            s.session->systems().render().SetBackend(window.backend);
            s.callbacksBegan = std::chrono::steady_clock::now();
            engine.EndBuild();
        }
    } catch (...) {
        failure = std::current_exception();
        discard();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    started_ = std::move(s);
    failure_ = failure;
}

} // namespace game
