// A scroll view: dragging moves `content` inside the viewport (give the viewport a Mask so rows
// outside it are clipped), it keeps gliding after release and slows down, and it never leaves
// the content's edges inside the viewport (content shorter than the viewport sits at its top).
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPointerHandler.h"

namespace engine {

class ScrollView : public Behaviour<ScrollView, UiPointerHandler> {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; ///< null: this element's own rectangle
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f; ///< fraction of the speed left after one second of gliding

    Vec2 velocity() const { return velocity_; }
    bool isDragging() const { return dragging_; }
    /// 1 at the top of the content, 0 at its bottom (as of the last layout).
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    /// Stops gliding.
    void StopMovement() { velocity_ = {}; }

    uint32_t UiRoles() const override { return kUiPointer | kUiScroll; }
    bool WantsDrag() const override { return true; }
    bool CatchesWithoutGraphic() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnDisable() override;

    /// Called by the UI system every frame after the pointer events: gliding and clamping.
    void Step(float deltaTime);

private:
    // The content's bounds in the viewport's frame, as they are now (the last layout's bounds
    // moved by what the anchored position changed since).
    bool ContentBounds(Rect& content, Rect& view) const;
    Vec2 ClampOffset() const;

    Vec2 velocity_;
    Vec2 dragStartContent_;
    Vec2 dragStartPointer_;
    Vec2 previousPosition_;
    bool dragging_ = false;
    bool hasPrevious_ = false;
};

} // namespace engine
