// Selectable states.
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace engine {

// Pointer events record whether a press is held and over the element, and `UpdateLook` turns that
// into one tint, disabled outranking pressed.
void Selectable::OnPointerDown(const PointerEventData& e) {
    // A press begun while not interactable stays unpressed, even if `interactable` turns on before
    // release.
    pressed_ = interactable;
    over_ = e.over;
}

void Selectable::AddSelectableState(UiState& s) const {
    s.Add(interactable), s.Add(colors.normal), s.Add(colors.pressed), s.Add(colors.disabled);
    s.Add(targetGraphic.Get()), s.Add(pressedScale), s.Add(pressed_), s.Add(over_);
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
