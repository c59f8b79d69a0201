// A capsule collider: a cylinder with half-sphere caps along one local axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
public:
    /// Centre in the object's local frame. = (0, 0, 0)
    Vec3 center;
    /// Radius before scale; the larger scale of the two cross axes applies. = 0.5
    float radius = 0.5f;
    /// Total length along `direction`, caps included, before scale; never less than 2 × radius. = 2
    float height = 2.0f;
    /// Axis of the capsule: 0 x, 1 y, 2 z. = 1
    int direction = 1;

    physics::LocalShape GetLocalShape() const override;
};

} // namespace engine
