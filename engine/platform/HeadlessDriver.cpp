// Virtual-clock frame driver.
#include "engine/platform/HeadlessDriver.h"

#include <cmath>

namespace engine {

void HeadlessDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_.Frame(frameSeconds_);
}

void HeadlessDriver::RunSeconds(float seconds) {
    // Rounds to the nearest frame, so float error in the division can't drop one: 0.02 s at 1/60 s
    // gives 1.2, one frame.
    Step(static_cast<int>(std::lround(seconds / frameSeconds_)));
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    int frames = static_cast<int>(std::lround(maxSeconds / frameSeconds_));
    for (int i = 0; i < frames; ++i) {
        engine_.Frame(frameSeconds_);
        if (done()) return true;
    }
    // Also covers a limit that rounds to zero frames; after a full loop, `done` is asked twice
    // about the last frame.
    return done();
}

void HeadlessDriver::Tap(Vec2 p) {
    PointerDown(p);
    Step();
    PointerUp(p);
    Step();
}

void HeadlessDriver::Drag(Vec2 from, Vec2 to, int frames) {
    PointerDown(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        // Four frames give 0.25, 0.5, 0.75 and 1; zero frames skip the loop and this division.
        float t = static_cast<float>(i) / static_cast<float>(frames);
        PointerMove(from + (to - from) * t);
        Step();
    }
    PointerUp(to);
    Step();
}

void HeadlessDriver::PressPad(PadButton b) {
    PadDown(b);
    Step();
    PadUp(b);
    Step();
}

void HeadlessDriver::FlickStick(Vec2 position) {
    PadStick(position);
    // Without this frame both positions would arrive before the engine ran.
    Step();
    PadStick({});
    Step();
}

void HeadlessDriver::PressKey(Key k) {
    KeyDown(k);
    Step();
    KeyUp(k);
    Step();
}

} // namespace engine
