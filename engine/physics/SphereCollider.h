// A sphere collider.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    /// Centre in the object's local frame. = (0, 0, 0)
    Vec3 center;
    /// Radius before scale; the largest axis of the object's scale applies. = 0.5
    float radius = 0.5f;

    physics::LocalShape GetLocalShape() const override;
};

} // namespace engine
