// Named layers (32 of them) and layer masks, used by ray casts, overlap queries and drawing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    uint32_t value = 0xffffffffu;
    static constexpr LayerMask All() { return {0xffffffffu}; }
    static constexpr LayerMask None() { return {0}; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    /// Mask of the named layers; unknown names are ignored.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

namespace Layers {
/// "Default" is layer 0 and "UI" layer 5; the game names the rest at start-up.
void Define(int layer, std::string_view name);
/// Layer of that name, or -1.
int NameToLayer(std::string_view name);
/// Name of a layer, or "" when unnamed.
const std::string& LayerToName(int layer);
} // namespace Layers

} // namespace engine
