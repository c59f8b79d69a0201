// Accessors of the contact and hit records.
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Collision::transform() const {
    return gameObject ? &gameObject->transform() : nullptr;
}
Transform* RaycastHit::transform() const {
    return gameObject ? &gameObject->transform() : nullptr;
}

} // namespace engine
