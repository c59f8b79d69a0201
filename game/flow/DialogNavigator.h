// Moving through a dialog without a pointer: the arrows, the d-pad or the stick go from one button
// or slider to the next (in the order they are built), Enter or the controller's A presses the one
// in focus, and left and right move a slider. The element in focus stands out a little larger, and
// a list that scrolls follows it. Nothing happens while another dialog lies over this one.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class ScrollView;
class Selectable;
} // namespace engine

namespace game {

class DialogNavigator : public engine::Behaviour<DialogNavigator> {
public:
    /// A dialog that, while shown, takes the keys instead (the language list over the settings).
    engine::Ref<engine::GameObject> coveredBy;
    /// The list that scrolls, when the dialog has one.
    engine::Ref<engine::ScrollView> scroll;
    /// Set while the dialog reads keys itself (the settings waiting for a key to remap).
    bool paused = false;
    /// Scale of the element in focus. = 1.08
    float focusScale = 1.08f;

    /// The element in focus (null before the first move).
    engine::Selectable* focused() const;
    /// Moves the focus by `steps` interactable elements (wrapping round).
    void Move(int steps);

    void OnEnable() override;
    void Update() override;

private:
    void Collect(std::vector<engine::Selectable*>& out) const;
    void Show(engine::Selectable* now);
    engine::Ref<engine::Selectable> focus_;
};

} // namespace game
