// Base of buttons, toggles and sliders: the interactable switch and the look of each state,
// a colour tint on the target graphic and an optional press scale.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPointerHandler.h"

namespace engine {

struct SelectableColors {
    Color normal = Color::White();
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public UiPointerHandler {
public:
    /// False: the element ignores touches (still stopping them) and shows the disabled look.
    bool interactable = true;
    SelectableColors colors;
    /// The graphic that takes the tint; null: the first graphic on this object.
    Ref<Graphic> targetGraphic;
    /// Scale of the element while pressed (0.95 gives a chunky push). = 1
    float pressedScale = 1.0f;

    uint32_t UiRoles() const override { return kUiPointer | kUiSelectable; }
    bool IsInteractable() const override { return interactable; }
    bool isPressed() const { return pressed_ && over_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerHeld(const PointerEventData& e) override { over_ = e.over; }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
    void OnCancel() override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

    /// Called by the UI system each layout, before children are placed: applies the state's
    /// look. `groupInteractable` is false inside a non-interactable canvas group.
    virtual void UpdateLook(bool groupInteractable);
    float visualScale() const { return isPressed() ? pressedScale : 1.0f; }

protected:
    /// For the `AddUiState` of a selectable class (a class that does not override it is unknown):
    /// what `UpdateLook` and `visualScale` read here.
    void AddSelectableState(UiState& s) const;

    bool pressed_ = false;
    bool over_ = false;
};

} // namespace engine
