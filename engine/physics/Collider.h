// The base of every 3D collider: trigger flag, bounds, point tests; the world keeps it registered
// while it lives and counts it while it is enabled on an active object.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Shape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics {
struct WorldImpl;
}

/// A collision shape on an object. It takes part in contacts and queries while it is enabled
/// and its object is active. Its rigid body is the nearest `Rigidbody` on its object or an
/// ancestor; without one it is static (it may still be moved by code: the world sweeps that
/// motion). Contacts and triggers need a rigid body on at least one side.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}
    ~Collider() override;

    /// A trigger reports overlaps (`OnTriggerEnter/Exit`) and never blocks. = false
    bool isTrigger = false;

    /// World-space axis-aligned bounds of the shape as it stands now.
    Bounds bounds() const;
    /// True when the world point lies inside (or on) the shape.
    bool ContainsPoint(Vec3 worldPoint) const;
    /// The point of the shape nearest to `worldPoint` (the point itself when inside).
    Vec3 ClosestPoint(Vec3 worldPoint) const;
    /// This collider alone against a ray; `direction` need not be unit. A ray starting inside
    /// does not hit.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) const;
    /// The rigid body this collider moves with, or null.
    Rigidbody* attachedRigidbody() const;

    /// The shape in the object's local frame (before scale).
    virtual physics::LocalShape GetLocalShape() const = 0;
    /// The shape placed by the object's current world matrix.
    physics::WorldShape GetWorldShape() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend struct physics::WorldImpl;
    PhysicsWorld* world_ = nullptr; // set while registered
    int32_t slot_ = -1;
};

} // namespace engine
