// Routines spread over frames, written as C++20 coroutines:
//
//     engine::Routine Blink(Light* l) {
//         for (;;) { l->Toggle(); co_await engine::WaitSeconds(0.5f); }
//     }
//     component->StartRoutine(Blink(light));
//
// A routine can wait in game seconds, real seconds, for the next frame, for a condition, or for
// another routine (`co_await Child()`), and ends when its owner's object is hidden or destroyed.
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

class Component;

/// What a suspended routine is waiting for.
struct RoutineWait {
    enum Kind { none, gameSeconds, realSeconds, nextFrame, condition };
    Kind kind = none;
    double until = 0;       // game or real time at which the wait ends
    int64_t afterFrame = 0; // nextFrame: resume in a frame later than this
    std::function<bool()> predicate;
};

/// Shared by a routine and the routines it awaits: the innermost suspended frame and its wait.
struct RoutineState {
    Ref<Component> owner;
    coro::coroutine_handle<> root;   // destroyed by the engine when the routine ends
    coro::coroutine_handle<> resume; // innermost suspended frame
    RoutineWait wait;
    bool finished = false;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        coro::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.state->resume = p.continuation;
                    return p.continuation;
                }
                if (p.state) p.state->finished = true;
                return coro::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Awaiting a routine runs it inside the caller; the caller continues when it returns.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> caller) noexcept {
        handle_.promise().state = caller.promise().state;
        handle_.promise().continuation = caller;
        handle_.promise().state->resume = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
template <class P>
void SetWait(coro::coroutine_handle<P> h, RoutineWait w) {
    RoutineState* s = h.promise().state;
    s->wait = std::move(w);
    s->resume = h;
}
double GameTimeNow();
double RealTimeNow();
int64_t FrameNow();
} // namespace detail

/// Waits `seconds` of game time (frozen while the time scale is 0).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> h) const {
        detail::SetWait(h, {RoutineWait::gameSeconds, detail::GameTimeNow() + seconds, 0, {}});
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> h) const {
        detail::SetWait(h, {RoutineWait::realSeconds, detail::RealTimeNow() + seconds, 0, {}});
    }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> h) const {
        detail::SetWait(h, {RoutineWait::nextFrame, 0, detail::FrameNow(), {}});
    }
    void await_resume() const noexcept {}
};

/// Resumes in the first frame in which `predicate` holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> h) {
        detail::SetWait(h, {RoutineWait::condition, 0, 0, std::move(predicate)});
    }
    void await_resume() const noexcept {}
};

} // namespace engine
