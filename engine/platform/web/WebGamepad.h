// Game controllers through the browser's Gamepad API, read once a frame into the engine's
// controller input (the first controller in the browser's "standard" layout): its buttons, the
// d-pad and the left stick, connection and disconnection. What the buttons do is the game's.
#pragma once

#include <array>

#include "engine/core/Input.h"

namespace engine {

class WebGamepads {
public:
    /// Compares the controller with the previous frame and presses, releases, connects or
    /// disconnects in `input`.
    void Poll(Input& input);

private:
    int index_ = -1; // the browser's number of the controller in use; -1: none
    std::array<bool, static_cast<int>(PadButton::count)> held_{};
};

} // namespace engine
