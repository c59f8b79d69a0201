// Input state bookkeeping.
#include "engine/core/Input.h"

#include <algorithm>
#include <iterator>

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

void Input::PadPress(PadButton b) {
    if (b >= PadButton::count) return;
    uint8_t& s = pad_[PadIndex(b)];
    if (!(s & kHeld)) s |= kDown;
    s |= kHeld;
}

void Input::PadRelease(PadButton b) {
    if (b >= PadButton::count) return;
    uint8_t& s = pad_[PadIndex(b)];
    if (s & kHeld) s |= kUp;
    s &= static_cast<uint8_t>(~kHeld);
}

void Input::PadStick(Vec2 p) {
    stick_ = {std::clamp(p.x, -1.0f, 1.0f), std::clamp(p.y, -1.0f, 1.0f)};
    // Pressed past half way, released below a third: a stick resting near the edge of the press
    // does not chatter.
    constexpr float kPress = 0.5f, kRelease = 0.33f;
    auto follow = [this](PadButton b, float amount) {
        if (amount > kPress)
            PadPress(b);
        else if (amount < kRelease && GetPadButton(b))
            PadRelease(b);
    };
    follow(PadButton::stickRight, stick_.x);
    follow(PadButton::stickLeft, -stick_.x);
    follow(PadButton::stickUp, stick_.y);
    follow(PadButton::stickDown, -stick_.y);
}

void Input::PadConnect() {
    padConnected_ = true;
}

void Input::PadDisconnect() {
    for (int b = 0; b < static_cast<int>(PadButton::count); ++b) PadRelease(static_cast<PadButton>(b));
    stick_ = {};
    if (padConnected_) padDisconnected_ = true;
    padConnected_ = false;
}

void Input::EndFrame() {
    pointerDown_ = false;
    pointerUp_ = false;
    for (uint8_t& k : keys_) k &= kHeld;
    for (uint8_t& b : pad_) b &= kHeld;
    padDisconnected_ = false;
}

namespace {
constexpr const char* kKeyNames[] = {
    "",   "escape", "space", "enter", "left", "right", "up",  "down",     "a",  "b",  "c",  "d",
    "e",  "f",      "g",     "h",     "i",    "j",     "k",   "l",        "m",  "n",  "o",  "p",
    "q",  "r",      "s",     "t",     "u",    "v",     "w",   "x",        "y",  "z",  "0",  "1",
    "2",  "3",      "4",     "5",     "6",    "7",     "8",   "9",        "f1", "f2", "f3", "f4",
    "f5", "f6",     "f7",    "f8",    "f9",   "f10",   "tab", "backspace"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::count), "a name for every key");
} // namespace

const char* KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "";
}

Key KeyFromName(std::string_view name) {
    if (name.empty() || name.size() > 12) return Key::none;
    char lower[13] = {};
    for (size_t i = 0; i < name.size(); ++i)
        lower[i] = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
    const std::string_view wanted(lower, name.size());
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (wanted == kKeyNames[i]) return static_cast<Key>(i);
    return Key::none;
}

} // namespace engine
