// A button: `onClick` fires once when a press that began on the button is released over it.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Behaviour<Button, Selectable> {
public:
    UiEvent<> onClick;

    /// Fires `onClick` as a tap would: only while interactable and active (scripted drivers,
    /// keyboard shortcuts). Returns whether it fired.
    bool Press();

    void OnPointerClick(const PointerEventData&) override { Press(); }
    void AddUiState(UiState& s) const override { AddSelectableState(s); }
};

} // namespace engine
