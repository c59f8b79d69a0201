// Drives an engine on a virtual clock: fixed frame time (60 frames per second by default) and
// injected input. Used by `lanedash --headless`, the tests and the benchmarks.
#pragma once

#include <functional>

#include "engine/core/Engine.h"

namespace engine {

class HeadlessDriver {
public:
    explicit HeadlessDriver(Engine& engine, float frameSeconds = 1.0f / 60.0f)
        : engine_(engine), frameSeconds_(frameSeconds) {}

    float frameSeconds() const { return frameSeconds_; }
    /// Runs `frames` frames.
    void Step(int frames = 1);
    /// Runs whole frames covering `seconds` of real time.
    void RunSeconds(float seconds);
    /// Steps until `done` holds (checked after each frame) or `maxSeconds` pass; true if it held.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);

    // Input: each takes effect in the next frame.
    void PointerDown(Vec2 screenPosition) { engine_.input().PointerPress(screenPosition); }
    void PointerMove(Vec2 screenPosition) { engine_.input().PointerMove(screenPosition); }
    void PointerUp(Vec2 screenPosition) { engine_.input().PointerRelease(screenPosition); }
    /// Press, one frame, release, one frame.
    void Tap(Vec2 screenPosition);
    /// Press at `from`, move in `frames` even steps to `to` (one frame each), release there.
    void Drag(Vec2 from, Vec2 to, int frames);
    void KeyDown(Key k) { engine_.input().KeyPress(k); }
    void KeyUp(Key k) { engine_.input().KeyRelease(k); }
    /// Press, one frame, release, one frame.
    void PressKey(Key k);

private:
    Engine& engine_;
    float frameSeconds_;
};

} // namespace engine
