// The browser's frame loop: one engine frame per requestAnimationFrame (the display's rate; the
// engine runs its fixed physics steps inside, as on the desktop). The page owns the loop, so this
// only starts it and returns. While the page is hidden the browser stops calling, and the first
// frame after counts as an ordinary one instead of the time away.
#pragma once

#include <functional>

#include "engine/core/Engine.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebGamepad.h"

namespace engine {

struct WebFrameLoopOptions {
    /// Called after every frame with its number (1 first); returning false ends the loop.
    std::function<bool(int)> afterFrame;
};

/// Starts running frames of `engine` in `canvas`; the three must outlive the loop.
void StartWebFrameLoop(Engine& engine, WebCanvas& canvas, WebGamepads& gamepads,
                       WebFrameLoopOptions options = {});

} // namespace engine
