// A colour gradient over a user-interface graphic (a title's letters): whenever the graphic's
// vertices are made, each takes the blend from `EndColor` at the lowest coordinate along the axis
// (y for `Vertical`, x for `Horizontal`) to `StartColor` at the highest; a positive `Offset` moves
// the blend towards `EndColor`. The vertex's own alpha still applies (canvas fades keep working).
// A graphic whose vertices all share one coordinate along the axis is coloured as the top of the
// gradient alone (t = 1 - Offset).
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/ui/UiComponent.h"

namespace game {

/// An 8-bit RGBA colour, as the gradient's colours are authored.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
};

class Gradient : public engine::Behaviour<Gradient, engine::UiMeshEffect> {
public:
    enum class Type { Vertical = 0, Horizontal = 1 };

    Type GradientType = Type::Vertical;
    float Offset = 0;
    Color32 StartColor{255, 255, 255, 255}; ///< = white
    Color32 EndColor{0, 0, 0, 255};         ///< = black

    /// The blend at `t` (limited to 0..1): `EndColor` at 0, `StartColor` at 1.
    Color32 ColorAt(float t) const;
    void ModifyMesh(engine::Vertex2D* vertices, size_t count) override;
    void AddUiState(engine::UiState& s) const override {
        s.Add(GradientType), s.Add(Offset);
        for (const Color32& c : {StartColor, EndColor})
            s.Add(uint32_t{c.r} | uint32_t{c.g} << 8 | uint32_t{c.b} << 16 | uint32_t{c.a} << 24);
    }
};

} // namespace game
