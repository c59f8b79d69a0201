// The runner's blob shadow: placed on whatever lies under the runner while the main page (or
// the new-high-score page) is shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class ShadowFixed : public engine::Behaviour<ShadowFixed> {
public:
    engine::Ref<engine::GameObject> fakeShadow;   ///< template of the shadow object
    engine::Ref<engine::GameObject> pointRaycast; ///< where the ray starts (the object itself when empty)
    engine::LayerMask colliderAllow = engine::LayerMask::All(); ///< what the shadow may fall on
    engine::Ref<engine::GameObject> shadowShow;                 ///< the shadow, once made
    float rayLength = 50;                                       ///< units

    static void DeclareOps(engine::OpTable& ops);

    void SetActiveShadow(bool value);
    void RemoveShadow();

    void Update() override;
    void OnDestroy() override;
};

} // namespace game
