// An obstacle collider's description; the only behaviour is naming its whole obstacle.
#include "game/runner/BarrierInformation.h"

#include "engine/core/GameObject.h"

namespace game {

void BarrierInformation::Awake() {
    if (!parentBarrier) parentBarrier = gameObject();
}

} // namespace game
