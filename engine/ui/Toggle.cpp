// Toggles.
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    // Stored before the event runs, so a listener that calls SetIsOn with the same value returns
    // at the check above instead of recursing.
    isOn_ = value;
    onValueChanged.Invoke(value);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (interactable && isActiveAndEnabled()) SetIsOn(!isOn_);
}

void Toggle::UpdateLook(bool groupInteractable) {
    Selectable::UpdateLook(groupInteractable);
    if (Graphic* mark = graphic.Get(); mark && mark->enabled() != isOn_) mark->SetEnabled(isOn_);
}

} // namespace engine
