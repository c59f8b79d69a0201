// The input state of the current frame: one pointer (mouse or first touch) and keys. Platform
// backends and the headless driver feed it between frames; components read it during the frame.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class Key : uint8_t {
    none,
    escape, // the device's back key
    space,
    enter,
    left,
    right,
    up,
    down,
    // clang-format off
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    num0, num1, num2, num3, num4, num5, num6, num7, num8, num9,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, // F11 is the window's full-screen key
    // clang-format on
    tab,
    backspace,
    count
};
static_assert(static_cast<int>(Key::count) <= 64, "the window keeps held keys in one 64-bit mask");

/// The key's name as the game saves and shows it ("a", "space", "left", "f5"); "" for `none`.
const char* KeyName(Key key);
/// The key of a name `KeyName` gives (any case); `none` for anything else.
Key KeyFromName(std::string_view name);

/// A game controller's buttons. The left stick also reads as four buttons (`stickLeft` …): a push
/// past half way presses one, and coming back below a third releases it.
enum class PadButton : uint8_t {
    a,
    b,
    x,
    y,
    back,
    start,
    leftShoulder,
    rightShoulder,
    dpadUp,
    dpadDown,
    dpadLeft,
    dpadRight,
    stickLeft,
    stickRight,
    stickUp,
    stickDown,
    count
};

class Input {
public:
    // Read by components. Positions are screen pixels, origin at the bottom left, y up.
    bool GetPointerDown() const { return pointerDown_; }
    bool GetPointer() const { return pointerHeld_; }
    bool GetPointerUp() const { return pointerUp_; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    bool GetKeyDown(Key k) const { return keys_[Index(k)] & kDown; }
    bool GetKey(Key k) const { return keys_[Index(k)] & kHeld; }
    bool GetKeyUp(Key k) const { return keys_[Index(k)] & kUp; }
    bool anyKeyDown() const;
    // A game controller (the first one plugged in).
    bool GetPadButtonDown(PadButton b) const { return pad_[PadIndex(b)] & kDown; }
    bool GetPadButton(PadButton b) const { return pad_[PadIndex(b)] & kHeld; }
    bool GetPadButtonUp(PadButton b) const { return pad_[PadIndex(b)] & kUp; }
    /// Left stick, -1..1 each, x right and y up.
    Vec2 padStick() const { return stick_; }
    bool padConnected() const { return padConnected_; }
    /// True in the frame a controller went away (what was held reads released in that frame).
    bool padDisconnected() const { return padDisconnected_; }

    // Fed by the platform between frames (or by a test). A press and release within one frame
    // both show: down and up are true together in that frame.
    void PointerPress(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerRelease(Vec2 position);
    void KeyPress(Key k);
    void KeyRelease(Key k);
    void PadPress(PadButton b);
    void PadRelease(PadButton b);
    /// The left stick's position; presses and releases the stick's four buttons.
    void PadStick(Vec2 position);
    void PadConnect();
    /// Releases everything the controller held.
    void PadDisconnect();

    /// Clears the one-frame flags; the engine calls it at the end of every frame.
    void EndFrame();

private:
    static constexpr uint8_t kDown = 1, kHeld = 2, kUp = 4;
    static int Index(Key k) { return static_cast<int>(k); }
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    Vec2 pointerPosition_;
    std::array<uint8_t, static_cast<int>(Key::count)> keys_{};
    static int PadIndex(PadButton b) { return static_cast<int>(b); }
    std::array<uint8_t, static_cast<int>(PadButton::count)> pad_{};
    Vec2 stick_;
    bool padConnected_ = false, padDisconnected_ = false;
};

/// Size of the screen or window in pixels. Headless default 720 x 1280 (portrait).
struct Screen {
    int width = 720;
    int height = 1280;
    /// -1 follows the system setting, 0 never sleeps.
    int sleepTimeout = -1;
    int targetFrameRate = 60;
    bool vSync = true;
    /// Set by the game to end the application (the quit button); the window's loop stops after
    /// the frame. Headless runs end when their frames are done whatever it says.
    bool quitRequested = false;
    /// The window has the keyboard's focus (false when the player switched to another window).
    bool hasFocus = true;
    /// The window is minimised (or hidden by the system).
    bool minimized = false;
    /// The window fills the screen; the window follows when the game changes it.
    bool fullscreen = false;
};

} // namespace engine
