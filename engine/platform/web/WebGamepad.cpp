// Game controllers: the standard layout's buttons and left stick as keys.
#include "engine/platform/web/WebGamepad.h"

#include <emscripten/html5.h>

#include <cstring>

namespace engine {

namespace {

// Standard layout button numbers.
enum : int { kA = 0, kB = 1, kX = 2, kY = 3, kStart = 9, kUp = 12, kDown = 13, kLeft = 14, kRight = 15 };

bool Stick(bool wasPressed, float value) {
    return wasPressed ? value > 0.3f : value > 0.6f;
}

} // namespace

void GamepadKeys::Feed(const GamepadSample& s, Input& input) {
    stickLeft_ = Stick(stickLeft_, -s.axes[0]);
    stickRight_ = Stick(stickRight_, s.axes[0]);
    stickUp_ = Stick(stickUp_, -s.axes[1]);
    stickDown_ = Stick(stickDown_, s.axes[1]);
    const struct {
        Key key;
        bool pressed;
    } wanted[] = {
        {Key::left, s.buttons[kLeft] || stickLeft_},
        {Key::right, s.buttons[kRight] || stickRight_},
        {Key::up, s.buttons[kUp] || stickUp_},
        {Key::down, s.buttons[kDown] || stickDown_},
        {Key::enter, s.buttons[kA]},
        {Key::space, s.buttons[kX] || s.buttons[kY]},
        {Key::escape, s.buttons[kB] || s.buttons[kStart]},
    };
    for (const auto& w : wanted) {
        const uint32_t bit = 1u << static_cast<int>(w.key);
        if (w.pressed && !(held_ & bit)) {
            held_ |= bit;
            input.KeyPress(w.key);
        } else if (!w.pressed && (held_ & bit)) {
            held_ &= ~bit;
            input.KeyRelease(w.key);
        }
    }
}

void GamepadKeys::ReleaseAll(Input& input) {
    for (int k = 1; k < static_cast<int>(Key::count); ++k)
        if (held_ & (1u << k)) input.KeyRelease(static_cast<Key>(k));
    held_ = 0;
    stickLeft_ = stickRight_ = stickUp_ = stickDown_ = false;
}

void WebGamepads::Poll(Input& input) {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < static_cast<int>(pads_.size()); ++i) {
        EmscriptenGamepadEvent state;
        const bool present = i < count &&
                             emscripten_get_gamepad_status(i, &state) == EMSCRIPTEN_RESULT_SUCCESS &&
                             state.connected && std::strcmp(state.mapping, "standard") == 0;
        if (!present) {
            if (connected_[i]) pads_[i].ReleaseAll(input);
            connected_[i] = false;
            continue;
        }
        connected_[i] = true;
        GamepadSample sample;
        for (int b = 0; b < static_cast<int>(sample.buttons.size()) && b < state.numButtons; ++b)
            sample.buttons[b] = state.digitalButton[b];
        for (int a = 0; a < static_cast<int>(sample.axes.size()) && a < state.numAxes; ++a)
            sample.axes[a] = static_cast<float>(state.axis[a]);
        pads_[i].Feed(sample, input);
    }
}

} // namespace engine
