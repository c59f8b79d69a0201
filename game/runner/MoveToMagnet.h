// A coin on its way to a magnet: it leaves the track, flies to its target and counts on arrival.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class MoveToMagnet : public engine::Behaviour<MoveToMagnet> {
public:
    engine::Ref<engine::GameObject> myMagnet;  ///< where it flies
    engine::Ref<engine::GameObject> oldParent; ///< the segment it came from
    float speedMove = 0.1f;                    ///< units per physics step
    float radiusEnd = 0.1f;                    ///< arrival distance

    /// Sends `coin` (a coin item) to `target`: it leaves its parent and its collider is off.
    static MoveToMagnet* SetupCoins(engine::GameObject* coin, engine::GameObject* target, float speed,
                                    float radiusEnd);

    void FixedUpdate() override;

private:
    /// Back where it came from, hidden and disarmed; the mover goes.
    void PutBack();
};

} // namespace game
