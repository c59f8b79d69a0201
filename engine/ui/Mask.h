// Clips the drawing and the touches of everything below to this element's rectangle (the
// viewport of a scroll list). The clip is the element's screen-aligned bounds.
#pragma once

#include "engine/ui/UiComponent.h"

namespace engine {

class Mask : public Behaviour<Mask, UiComponent> {
public:
    bool showMaskGraphic = true; ///< false: the element's own graphic clips but is not drawn
    uint32_t UiRoles() const override { return kUiMask; }
    void AddUiState(UiState& s) const override { s.Add(showMaskGraphic); }
};

} // namespace engine
