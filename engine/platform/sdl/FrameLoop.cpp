// The windowed frame loop.
#include "engine/platform/sdl/FrameLoop.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>
#if defined(__linux__)
#include <time.h>
#endif

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Sleeps to an absolute time, so the error of one wake-up is not carried into the next frame
// and no time is spent spinning for it.
void SleepUntil(Clock::time_point deadline) {
#if defined(__linux__)
    // steady_clock is CLOCK_MONOTONIC on Linux (and Android).
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
    timespec at{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
#else
    std::this_thread::sleep_until(deadline);
#endif
}

// A display that says it synchronises but lets swaps through at once (a virtual screen) would
// leave the loop running flat out: a run of frames much shorter than the display's period
// hands pacing back to the timer.
constexpr int kFastFramesToDistrust = 10;

constexpr std::chrono::microseconds kLateWakeUp{1000};

} // namespace

int RunFrameLoop(Engine& engine, SdlWindow& window, const FrameLoopOptions& o) {
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    Clock::time_point deadline = Clock::now();
    Clock::time_point lastShown = deadline;
    int fastFrames = 0;
    int frame = 0;
    while (o.frames < 0 || frame < o.frames) {
        if (!window.PumpEvents(engine)) break;
        window.ApplyScreenSettings(engine.screen());
        Uint64 now = SDL_GetPerformanceCounter();
        float real = static_cast<float>((now - last) / ticksPerSecond);
        last = now;
        engine.Frame(o.fixedFrameSeconds > 0 ? o.fixedFrameSeconds : real);
        ++frame;
        if (o.afterFrame && !o.afterFrame(frame)) break;
        if (o.swap) window.Swap();
        if (!o.pace) continue;

        const Clock::time_point shown = Clock::now();
        if (window.vSyncActive() && o.swap) {
            const int hz = window.displayRefreshRate();
            const double interval = std::chrono::duration<double>(shown - lastShown).count();
            lastShown = shown;
            fastFrames = hz > 0 && interval < 0.5 / hz ? fastFrames + 1 : 0;
            if (fastFrames >= kFastFramesToDistrust) window.DistrustDisplayPacing();
            deadline = shown;
            continue;
        }
        lastShown = shown;
        // The timer holds frames to the target rate, or to the display's rate when the game asked
        // for synchronisation that the display does not give.
        int rate = engine.screen().targetFrameRate;
        if (engine.screen().vSync && window.displayRefreshRate() > 0) rate = window.displayRefreshRate();
        if (rate <= 0) {
            deadline = shown;
            continue;
        }
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        deadline += period;
        // A frame that overran by more than a whole period starts the schedule again rather than
        // rushing the frames after it.
        if (shown > deadline + period) deadline = shown;
        SleepUntil(deadline);
        // Woken late (a busy machine), the schedule starts from now: catching up would make the
        // next frame short, and even intervals matter more than the exact average rate.
        if (const Clock::time_point woke = Clock::now(); woke - deadline > kLateWakeUp) deadline = woke;
    }
    return frame;
}

} // namespace engine
