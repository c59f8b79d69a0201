// Game controllers through the browser's Gamepad API, read once a frame and fed into the engine as
// the keys a keyboard player uses: the d-pad and the left stick are the arrows (a stick counts as
// pressed past 0.6 and as let go below 0.3, so that resting near the edge does not chatter), A is
// Enter, X and Y are Space (the double tap), B and Start are Escape (the back key). Controllers in
// the browser's "standard" layout only; others are ignored.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Input.h"

namespace engine {

/// One controller's state as the page reports it (buttons pressed, axes in -1..1).
struct GamepadSample {
    std::array<bool, 17> buttons{};
    std::array<float, 4> axes{};
};

/// Turns samples into key presses and releases; a pure translator so that tests can drive it.
class GamepadKeys {
public:
    /// Compares `sample` with the previous one and presses or releases keys in `input`.
    void Feed(const GamepadSample& sample, Input& input);
    /// Lets go of every key this controller holds (it was disconnected).
    void ReleaseAll(Input& input);

private:
    uint32_t held_ = 0; // bit per engine::Key
    bool stickLeft_ = false, stickRight_ = false, stickUp_ = false, stickDown_ = false;
};

/// Polls the page's controllers (the first four) each frame.
class WebGamepads {
public:
    void Poll(Input& input);

private:
    std::array<GamepadKeys, 4> pads_;
    std::array<bool, 4> connected_{};
};

} // namespace engine
