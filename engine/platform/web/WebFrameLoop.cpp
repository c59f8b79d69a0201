// The frame loop on requestAnimationFrame.
#include "engine/platform/web/WebFrameLoop.h"

#include <emscripten/html5.h>

#include <memory>

namespace engine {

namespace {

struct Loop {
    Engine& engine;
    WebCanvas& canvas;
    WebGamepads& gamepads;
    WebFrameLoopOptions options;
    double last = -1; // the previous frame's time stamp (ms); -1 after a pause
    int frame = 0;
};

// A frame gap longer than this is a pause (hidden page, debugger), not play time.
constexpr double kPauseMs = 250.0;

EM_BOOL OnAnimationFrame(double now, void* user) {
    Loop& loop = *static_cast<Loop*>(user);
    if (loop.canvas.hidden()) {
        loop.last = -1;
        return EM_TRUE;
    }
    const double gap = loop.last < 0 ? 0.0 : now - loop.last;
    loop.last = now;
    const float seconds = gap <= 0 || gap > kPauseMs ? 1.0f / 60.0f : static_cast<float>(gap / 1000.0);
    loop.gamepads.Poll(loop.engine.input());
    loop.canvas.RefreshSize();
    loop.engine.Frame(seconds);
    ++loop.frame;
    if (loop.options.afterFrame && !loop.options.afterFrame(loop.frame)) {
        delete &loop;
        return EM_FALSE;
    }
    return EM_TRUE;
}

} // namespace

void StartWebFrameLoop(Engine& engine, WebCanvas& canvas, WebGamepads& gamepads,
                       WebFrameLoopOptions options) {
    auto* loop = new Loop{engine, canvas, gamepads, std::move(options)};
    emscripten_request_animation_frame_loop(OnAnimationFrame, loop);
}

} // namespace engine
