// An oriented box collider.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    /// Centre in the object's local frame. = (0, 0, 0)
    Vec3 center;
    /// Full size along the local axes, before the object's scale. = (1, 1, 1)
    Vec3 size{1, 1, 1};

    physics::LocalShape GetLocalShape() const override;
};

} // namespace engine
