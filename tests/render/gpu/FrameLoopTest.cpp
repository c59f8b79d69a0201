// The windowed frame loop: a set number of frames, a fixed frame time for pictures that repeat,
// stopping on request, and frames held to the target rate when the display does not pace them.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>

#include "GpuFixture.h"
#include "engine/platform/sdl/FrameLoop.h"

using namespace engine;

namespace {

class FrameLoopTest : public render_testing::GpuTest {};

TEST_F(FrameLoopTest, FixedFramesAndStoppingEarly) {
    FrameLoopOptions o;
    o.frames = 12;
    o.fixedFrameSeconds = 0.05f;
    o.swap = false;
    o.pace = false;
    EXPECT_EQ(RunFrameLoop(*engine, *window(), o), 12);
    EXPECT_NEAR(engine->time().time, 0.6f, 1e-4f);
    EXPECT_EQ(engine->time().fixedStepCount, 30);
    o.afterFrame = [](int frame) { return frame < 3; };
    EXPECT_EQ(RunFrameLoop(*engine, *window(), o), 3);
}

TEST_F(FrameLoopTest, FramesAreHeldToTheTargetRateWithoutVerticalSync) {
    engine->screen().vSync = false;
    engine->screen().targetFrameRate = 40;
    FrameLoopOptions o;
    o.frames = 9;
    o.swap = false;
    auto start = std::chrono::steady_clock::now();
    RunFrameLoop(*engine, *window(), o);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 9 / 40.0 - 0.01);
    EXPECT_FALSE(window()->vSyncActive());
    // Real time flows into the engine's clock: at least the frames' periods, never more than the
    // wall clock (a loaded machine may wake late, and the engine caps one frame's step).
    EXPECT_GE(engine->time().unscaledTime, 8 / 40.0 - 0.01); // eight periods between nine frames
    EXPECT_LE(engine->time().unscaledTime, seconds + 0.01);
}

double ThreadCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Waiting for the next frame must sleep: a loop that spins on the clock burns a phone's battery
// for nothing (the spinning loop spent over a millisecond of each 20 ms frame). An empty scene's
// frames take far less, so nearly all of each period is slept. The best of three batches, so a
// loaded machine's noise does not count.
TEST_F(FrameLoopTest, WaitingForTheNextFrameSleeps) {
    engine->screen().vSync = false;
    engine->screen().targetFrameRate = 50;
    FrameLoopOptions o;
    o.frames = 10;
    o.swap = false;
    double best = 1;
    for (int batch = 0; batch < 3; ++batch) {
        const double cpu0 = ThreadCpuSeconds();
        auto start = std::chrono::steady_clock::now();
        RunFrameLoop(*engine, *window(), o);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(seconds, 10 / 50.0 - 0.01);
        best = std::min(best, (ThreadCpuSeconds() - cpu0) / o.frames);
    }
    EXPECT_LT(best, 0.0006) << "seconds of CPU a frame";
}

} // namespace
