// Game controllers: the standard layout's buttons and left stick into the engine's pad input.
#include "engine/platform/web/WebGamepad.h"

#include <emscripten/html5.h>

#include <cstring>

namespace engine {

namespace {

// The standard layout's button numbers, in PadButton order (the stick's four come from its axes).
constexpr int kButtons[] = {0, 1, 2, 3, 8, 9, 4, 5, 12, 13, 14, 15};

bool Usable(int index, EmscriptenGamepadEvent& state) {
    return emscripten_get_gamepad_status(index, &state) == EMSCRIPTEN_RESULT_SUCCESS && state.connected &&
           std::strcmp(state.mapping, "standard") == 0;
}

} // namespace

void WebGamepads::Poll(Input& input) {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    EmscriptenGamepadEvent state;
    if (index_ >= 0 && !Usable(index_, state)) {
        index_ = -1;
        held_ = {};
        input.PadDisconnect();
    }
    if (index_ < 0) {
        const int count = emscripten_get_num_gamepads();
        for (int i = 0; i < count && index_ < 0; ++i)
            if (Usable(i, state)) index_ = i;
        if (index_ < 0) return;
        input.PadConnect();
    }
    if (!Usable(index_, state)) return;
    for (int b = 0; b < static_cast<int>(sizeof kButtons / sizeof kButtons[0]); ++b) {
        const bool down = kButtons[b] < state.numButtons && state.digitalButton[kButtons[b]];
        if (down == held_[b]) continue;
        held_[b] = down;
        if (down)
            input.PadPress(static_cast<PadButton>(b));
        else
            input.PadRelease(static_cast<PadButton>(b));
    }
    if (state.numAxes >= 2)
        input.PadStick({static_cast<float>(state.axis[0]), static_cast<float>(-state.axis[1])});
}

} // namespace engine
