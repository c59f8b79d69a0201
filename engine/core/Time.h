// Game time (scaled), real time and the fixed physics step.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    /// Game seconds since start; stands still while `timeScale` is 0. During physics steps it is
    /// the time of the step.
    float time = 0;
    /// Seconds of this frame in game time; during physics steps, the step length.
    float deltaTime = 0;
    /// Real seconds since start and of this frame, unaffected by the time scale.
    float unscaledTime = 0;
    float unscaledDeltaTime = 0;
    /// Physics step length in seconds. = 0.02
    float fixedDeltaTime = 0.02f;
    /// Game time per real time; 0 freezes physics steps, timed calls and game-time waits.
    float timeScale = 1.0f;
    /// A frame longer than this is cut to it, so a stall never runs a burst of physics steps.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Frames since start (the first frame is 1).
    int64_t frameCount = 0;
    /// Physics steps since start.
    int64_t fixedStepCount = 0;
    /// True while physics-step callbacks run.
    bool inFixedStep = false;
};

} // namespace engine
