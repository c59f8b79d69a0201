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

    // A game controller, as the window's platform layer reports one: plugged in, buttons, the
    // left stick, unplugged. Each takes effect in the next frame.
    void ConnectPad() { engine_.input().PadConnect(); }
    void DisconnectPad() { engine_.input().PadDisconnect(); }
    void PadDown(PadButton b) { engine_.input().PadPress(b); }
    void PadUp(PadButton b) { engine_.input().PadRelease(b); }
    void PadStick(Vec2 position) { engine_.input().PadStick(position); }
    /// Press, one frame, release, one frame.
    void PressPad(PadButton b);
    /// The stick pushed to `position` for one frame, then let go for one frame.
    void FlickStick(Vec2 position);
    /// The window's focus and minimising, as the window reports them.
    void SetFocus(bool focused) { engine_.screen().hasFocus = focused; }
    void SetMinimized(bool minimized) { engine_.screen().minimized = minimized; }

private:
    Engine& engine_;
    float frameSeconds_;
};

} // namespace engine
