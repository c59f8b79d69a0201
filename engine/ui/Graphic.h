// Base of what the user interface draws (images, texts): a colour, whether it catches touches,
// and the tint its button or toggle gives it for the pressed and disabled looks.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiPainter.h"

namespace engine {

class Graphic : public UiComponent {
public:
    Color color = Color::White();
    /// Touches on this graphic stop here (and go to the nearest button, toggle, slider or scroll
    /// view above it). = true
    bool raycastTarget = true;
    /// Multiplies `color`; the owning selectable sets it. = white
    Color tint = Color::White();

    uint32_t UiRoles() const override { return kUiGraphic; }
    /// Adds this graphic's triangles for this frame.
    virtual void Populate(UiPainter& painter, const UiGeometry& geometry) = 0;

    /// `color` times the tint and `alpha`, packed for vertices.
    uint32_t PackedColor(float alpha) const { return PackedColor(color, alpha); }
    uint32_t PackedColor(Color c, float alpha) const {
        return DrawList2D::PackColor({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha});
    }

protected:
    /// For the `AddUiState` of a graphic class (a class that does not override it is unknown).
    void AddGraphicState(UiState& s) const { s.Add(color), s.Add(tint); }
};

} // namespace engine
