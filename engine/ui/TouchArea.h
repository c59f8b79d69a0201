// A touch area: catches every press that reaches it (put it full-screen under the buttons) and
// reports down, held (every later frame of the press) and up, for swipe and tap recognisers.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiPointerHandler.h"

namespace engine {

class TouchArea : public Behaviour<TouchArea, UiPointerHandler> {
public:
    UiEvent<> onPointerDown;
    UiEvent<> onPointerHeld;
    UiEvent<> onPointerUp;
    /// Released over the area without a drag of the press into a scroll view.
    UiEvent<> onClick;

    bool isPressed() const { return pressed_; }

    bool CatchesWithoutGraphic() const override { return true; }
    bool IsInteractable() const override { return isActiveAndEnabled(); }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerHeld(const PointerEventData&) override { onPointerHeld.Invoke(); }
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override { onClick.Invoke(); }
    void OnCancel() override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

} // namespace engine
