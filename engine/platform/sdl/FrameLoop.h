// The windowed frame loop: events, one engine frame, the swap; paced by the display when it
// synchronises (and really waits), else by sleeping to an absolute deadline at the screen's target
// frame rate. It never spins.
#pragma once

#include <functional>

#include "engine/platform/sdl/SdlWindow.h"

namespace engine {

struct FrameLoopOptions {
    /// Frames to run; negative runs until the window closes. = -1
    int frames = -1;
    /// Seconds each frame counts as, whatever the clock says (screenshots repeat exactly); 0
    /// uses real time. = 0
    float fixedFrameSeconds = 0.0f;
    /// Show each frame (off for off-screen pictures). = true
    bool swap = true;
    /// Pace frames by vertical synchronisation or the target frame rate. = true
    bool pace = true;
    /// Called after every frame with its number (1 first); returning false ends the loop.
    std::function<bool(int)> afterFrame;
};

/// Runs frames of `engine` in `window`; returns how many ran.
int RunFrameLoop(Engine& engine, SdlWindow& window, const FrameLoopOptions& options = {});

} // namespace engine
