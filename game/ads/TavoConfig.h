// The ad layer's version text.
#pragma once

namespace game {

struct TavoConfig {
    static constexpr const char* Version = "Version-3.1.5";
};

} // namespace game
