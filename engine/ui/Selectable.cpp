// Selectable states.
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace engine {

void Selectable::OnPointerDown(const PointerEventData& e) {
    pressed_ = interactable;
    over_ = e.over;
}

void Selectable::UpdateLook(bool groupInteractable) {
    Graphic* target = targetGraphic.Get();
    if (!target) target = gameObject()->GetComponent<Graphic>();
    if (!target) return;
    if (!interactable || !groupInteractable)
        target->tint = colors.disabled;
    else if (isPressed())
        target->tint = colors.pressed;
    else
        target->tint = colors.normal;
}

} // namespace engine
