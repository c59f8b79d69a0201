// The rectangle of a user-interface element inside its parent's: anchors (fractions of the parent
// rectangle), a pivot (fraction of its own), a size added to the anchored span, and the pivot's
// offset from the anchor point. Units are canvas units (the reference resolution's pixels).
//
// The object's Transform mirrors the element: after each layout its local position is the pivot's
// position in the parent's local frame (parent pivot at the origin), and its local scale and z
// rotation scale and turn the element about its pivot. Code that moves the Transform instead of
// the anchored position (placing a copy at a local position, re-parenting with the world position
// kept) is picked up at the next layout.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class RectTransform : public Behaviour<RectTransform, UiComponent> {
public:
    Vec2 anchorMin{0.5f, 0.5f}; ///< lower left anchor, fraction of the parent rectangle
    Vec2 anchorMax{0.5f, 0.5f}; ///< upper right anchor
    Vec2 pivot{0.5f, 0.5f};     ///< fraction of this rectangle that sits at the anchored position
    Vec2 sizeDelta{100, 100};   ///< size minus the anchors' span, canvas units

    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 p) {
        anchoredPosition_ = p;
        anchoredSet_ = true;
    }
    /// Fixed size with both anchors at `anchor` (centre by default), placed at `position`.
    void Place(Vec2 anchor, Vec2 size, Vec2 position = {});
    /// Anchors at the parent's corners with the given insets from its edges (canvas units).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The last layout's results (before the first layout: zero rectangle, identity transform).
    /// This rectangle in its own frame: the pivot is the origin.
    Rect rect() const { return rect_; }
    Vec2 size() const { return {rect_.width, rect_.height}; }
    /// Local units to screen pixels (origin bottom left).
    const Affine2& localToScreen() const { return toScreen_; }
    /// Screen corners: lower left, upper left, upper right, lower right.
    void GetScreenCorners(Vec2 out[4]) const;
    Vec2 screenCenter() const;
    bool ContainsScreenPoint(Vec2 screen) const;
    Vec2 ScreenToLocal(Vec2 screen) const { return toScreen_.Inverse().Apply(screen); }
    /// Frame count of the last layout that placed it (0: never).
    int64_t layoutFrame() const { return layoutFrame_; }
    /// The anchored position that layout used (it differs from `anchoredPosition()` when the
    /// element moved since).
    Vec2 laidOutPosition() const { return laidOutPosition_; }

    uint32_t UiRoles() const override { return kUiRect; }
    void AddUiState(UiState& state) const override;

    // Layout, called by the UI system parent first.
    /// Places this rectangle in `parentRect` (the parent's own frame), syncing the Transform.
    /// `extraScale` multiplies the element's scale (a pressed button's look).
    void ComputeLayout(const Rect& parentRect, const Affine2& parentToScreen, float extraScale,
                       int64_t frame);
    /// The canvas root: the whole screen, `scale` pixels per canvas unit.
    void ComputeRootLayout(Vec2 screenSize, float scale, int64_t frame);

private:
    Vec2 anchoredPosition_;
    bool anchoredSet_ = false;
    Vec3 syncedLocal_; // the local position this element last wrote to its Transform
    Vec2 laidOutPosition_;
    Rect rect_;
    Affine2 toScreen_;
    int64_t layoutFrame_ = 0;
};

} // namespace engine
