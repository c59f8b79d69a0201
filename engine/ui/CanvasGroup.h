// Fades and locks a whole subtree: dialogs fade in and out with `alpha` and ignore touches while
// they animate.
#pragma once

#include "engine/ui/UiComponent.h"

namespace engine {

class CanvasGroup : public Behaviour<CanvasGroup, UiComponent> {
public:
    float alpha = 1.0f;         ///< multiplies the opacity of everything below; 0..1
    bool interactable = true;   ///< false: buttons, toggles and sliders below do not react
    bool blocksRaycasts = true; ///< false: touches pass through the subtree to what lies beneath
    bool ignoreParentGroups = false;
    uint32_t UiRoles() const override { return kUiCanvasGroup; }
    void AddUiState(UiState& s) const override {
        s.Add(alpha), s.Add(interactable), s.Add(blocksRaycasts), s.Add(ignoreParentGroups);
    }
};

} // namespace engine
