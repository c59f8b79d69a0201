// Holds a run when the player cannot be playing it: the window lost its focus or was minimised, or
// the controller was unplugged. The run pauses through the game's pause dialog; the save-me offer
// (which the pause dialog does not cover) and a scene without the dialog stop the time under a
// "paused" notice instead, and a tap, a key or a controller button (once the window is back) goes
// on.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace game {

class RunHold : public engine::Behaviour<RunHold> {
public:
    RunHold();

    engine::Ref<engine::GameObject> panel; ///< the notice shown while held
    engine::Ref<engine::Text> text;

    /// True while this component holds the run.
    bool holding() const { return holding_; }
    /// Stops the run's time (or opens the pause dialog when there is one).
    void Hold();
    /// Stops the time under this component's own notice.
    void HoldHere();

    void Update() override;
    void LateUpdate() override;

private:
    bool holding_ = false;
    int64_t heldAtFrame_ = -1;
};

/// The notice and its component under `parent`, hidden.
engine::GameObject* BuildRunHold(engine::Transform* parent);

} // namespace game
