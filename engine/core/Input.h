// The input state of the current frame: one pointer (mouse or first touch) and keys. Platform
// backends and the headless driver feed it between frames; components read it during the frame.
#pragma once

#include <array>
#include <cstdint>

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
    a,
    d,
    w,
    s,
    p,
    f1,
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

    // Fed by the platform between frames (or by a test). A press and release within one frame
    // both show: down and up are true together in that frame.
    void PointerPress(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerRelease(Vec2 position);
    void KeyPress(Key k);
    void KeyRelease(Key k);

    /// Clears the one-frame flags; the engine calls it at the end of every frame.
    void EndFrame();

private:
    static constexpr uint8_t kDown = 1, kHeld = 2, kUp = 4;
    static int Index(Key k) { return static_cast<int>(k); }
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    Vec2 pointerPosition_;
    std::array<uint8_t, static_cast<int>(Key::count)> keys_{};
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
};

} // namespace engine
