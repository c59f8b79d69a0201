// Base of the elements that react to the pointer (buttons, toggles, sliders, scroll views, touch
// areas). The UI system sends a press to the nearest handler above the topmost touched graphic.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiComponent.h"

namespace engine {

struct PointerEventData {
    Vec2 position;         ///< screen pixels, origin bottom left
    Vec2 pressPosition;    ///< where this press began
    Vec2 delta;            ///< movement since the previous frame
    bool over = false;     ///< the pointer is over this element, with nothing on top
    float canvasScale = 1; ///< screen pixels per canvas unit of the element's canvas
    float deltaTime = 0;   ///< real seconds of this frame
};

class UiPointerHandler : public UiComponent {
public:
    uint32_t UiRoles() const override { return kUiPointer; }
    /// False: the element still stops touches but does nothing with them.
    virtual bool IsInteractable() const { return true; }
    /// True: dragging moves this element's content or value; presses on elements inside it that
    /// do not drag are handed over to it once the pointer moves past the drag threshold.
    virtual bool WantsDrag() const { return false; }
    /// True: the element catches touches on its rectangle even without a graphic.
    virtual bool CatchesWithoutGraphic() const { return false; }

    // Called by the UI system in its frame hook, before the frame's Update.
    virtual void OnPointerDown(const PointerEventData&) {}
    /// Every frame the press lasts after the one it began in.
    virtual void OnPointerHeld(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    /// Released over the element it was pressed on, without dragging.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    /// The press was handed to a scroll view: forget it without acting.
    virtual void OnCancel() {}
};

} // namespace engine
