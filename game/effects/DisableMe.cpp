// The self-hiding effect.
#include "game/effects/DisableMe.h"

#include "engine/core/GameObject.h"

namespace game {

void DisableMe::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, DisableMe, DisableObjects);
}

void DisableMe::DisableObjects() {
    // Only the active flag changes, so the object can be shown again, unlike a destroyed one.
    gameObject()->SetActive(false);
}

} // namespace game
