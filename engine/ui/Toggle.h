// A toggle: a tap flips `isOn`; the check mark graphic shows while it is on.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Behaviour<Toggle, Selectable> {
public:
    /// The check mark, enabled exactly while the toggle is on.
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Changes the state and fires `onValueChanged` when it differs.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value) { isOn_ = value; }

    void OnPointerClick(const PointerEventData&) override;
    void UpdateLook(bool groupInteractable) override;
    void AddUiState(UiState& s) const override {
        AddSelectableState(s);
        s.Add(graphic.Get()), s.Add(isOn_);
    }

private:
    bool isOn_ = true;
};

} // namespace engine
