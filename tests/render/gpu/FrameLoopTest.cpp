// The windowed frame loop: a set number of frames, a fixed frame time for pictures that repeat,
// stopping on request, and frames held to the target rate when the display does not pace them.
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
    // Real time flows into the engine's clock.
    EXPECT_NEAR(engine->time().unscaledTime, seconds, 0.05);
}

} // namespace
