// Input state bookkeeping.
#include "engine/core/Input.h"

namespace engine {

bool Input::anyKeyDown() const {
    for (uint8_t k : keys_)
        if (k & kDown) return true;
    return false;
}

void Input::PointerPress(Vec2 p) {
    pointerPosition_ = p;
    pointerDown_ = true;
    pointerHeld_ = true;
}

void Input::PointerMove(Vec2 p) {
    pointerPosition_ = p;
}

void Input::PointerRelease(Vec2 p) {
    pointerPosition_ = p;
    if (pointerHeld_) pointerUp_ = true;
    pointerHeld_ = false;
}

void Input::KeyPress(Key k) {
    uint8_t& s = keys_[Index(k)];
    if (!(s & kHeld)) s |= kDown;
    s |= kHeld;
}

void Input::KeyRelease(Key k) {
    uint8_t& s = keys_[Index(k)];
    if (s & kHeld) s |= kUp;
    s &= static_cast<uint8_t>(~kHeld);
}

void Input::EndFrame() {
    pointerDown_ = false;
    pointerUp_ = false;
    for (uint8_t& k : keys_) k &= kHeld;
}

} // namespace engine
