// Touch areas.
#include "engine/ui/TouchArea.h"

namespace engine {

void TouchArea::OnPointerDown(const PointerEventData&) {
    // Set before the event runs, so a listener that asks isPressed() sees true.
    pressed_ = true;
    onPointerDown.Invoke();
}

void TouchArea::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    onPointerUp.Invoke();
}

} // namespace engine
