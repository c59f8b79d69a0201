// The spare board a character carries while it has boards in stock and none under its feet.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class CheckUseSkis : public engine::Behaviour<CheckUseSkis> {
public:
    engine::Ref<engine::GameObject> boneControllSkis; ///< the bone a ridden board is attached to
    engine::Ref<engine::GameObject> meshShowSkis;     ///< the spare board on the character

    /// Gives `character` the spare of `board` on its back (hidden until the first step decides),
    /// replacing a spare it had. Nothing without the board or the character's bones.
    static CheckUseSkis* Carry(engine::GameObject* character, const engine::GameObject* board);

    /// Every physics step: the spare shows while boards are in stock and none is attached. It also
    /// gives way to a model worn at its own seat (the jetpack on the back).
    void FixedUpdate() override;
};

} // namespace game
