// A screen-space canvas: the root of a user-interface tree, drawn over the 3D world and scaled so
// its reference resolution fits the screen. Canvases draw in `sortingOrder` order (higher on top).
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiComponent.h"

namespace engine {

enum class CanvasScaleMode : uint8_t {
    scaleToFit,        ///< the whole reference rectangle is visible; the spare room extends the canvas
    matchWidth,        ///< canvas width is the reference width
    matchHeight,       ///< canvas height is the reference height
    constantPixelSize, ///< one canvas unit is one screen pixel
};

class Canvas : public Behaviour<Canvas, UiComponent> {
public:
    Vec2 referenceResolution{720, 1280}; ///< canvas units the layout is designed for
    CanvasScaleMode scaleMode = CanvasScaleMode::scaleToFit;
    int sortingOrder = 0;

    /// Screen pixels per canvas unit for a screen of that size.
    float ScaleFor(Vec2 screenSize) const;
    /// The scale of the last layout. = 1
    float scaleFactor() const { return scaleFactor_; }
    /// Canvas units of a screen point, origin at the screen's lower left.
    Vec2 ScreenToCanvas(Vec2 screen) const { return screen / scaleFactor_; }

    uint32_t UiRoles() const override { return kUiCanvas; }
    void AddUiState(UiState& s) const override {
        s.Add(referenceResolution), s.Add(scaleMode), s.Add(sortingOrder);
    }
    void OnEnable() override;
    void OnDisable() override;

    /// Every enabled canvas of the current engine, in the order they were enabled (none without one).
    static const std::vector<Canvas*>& Enabled();
    /// Later-enabled canvases of the same sorting order draw on top.
    uint64_t enableOrder() const { return enableOrder_; }

private:
    friend class UiSystem; // sets the scale at each layout
    float scaleFactor_ = 1.0f;
    uint64_t enableOrder_ = 0;
};

} // namespace engine
