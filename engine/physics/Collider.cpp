// Colliders: registration with the world while they live, and shape queries of their own.
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

Collider::~Collider() {
    // If `OnDestroy` ran first, `RemoveCollider` has already nulled `world_` and nothing happens
    // here. The world's destructor nulls it too, so a collider may outlive its world.
    if (world_) world_->RemoveCollider(this);
}

physics::WorldShape Collider::GetWorldShape() const {
    // Built anew on each call from the current fields and matrix, so it does not wait for the
    // world's next sync.
    return physics::PlaceShape(GetLocalShape(), transform().LocalToWorld());
}

Bounds Collider::bounds() const {
    return GetWorldShape().aabb;
}

bool Collider::ContainsPoint(Vec3 worldPoint) const {
    return physics::ContainsPoint(GetWorldShape(), worldPoint);
}

Vec3 Collider::ClosestPoint(Vec3 worldPoint) const {
    return physics::ClosestPoint(GetWorldShape(), worldPoint);
}

bool Collider::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) const {
    float len = direction.Length();
    // The negated comparison turns away a NaN distance as well as a negative one.
    if (len < 1e-12f || !(maxDistance >= 0)) return false;
    // Normalising makes `hit.distance` a length in world units: a direction of (0, 0, 5) is cast
    // as (0, 0, 1).
    Vec3 dir = direction / len;
    float d;
    Vec3 n;
    if (!physics::RayShape(GetWorldShape(), origin, dir, maxDistance, d, n)) return false;
    hit.point = origin + dir * d;
    hit.normal = n;
    hit.distance = d;
    hit.collider = const_cast<Collider*>(this);
    hit.gameObject = gameObject();
    hit.rigidbody = attachedRigidbody();
    hit.layer = gameObject()->layer();
    return true;
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject()->GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    // Only the first enable registers. `OnDisable` keeps the slot, so later toggles just switch it
    // on and off.
    if (!world_) {
        PhysicsWorld* w = PhysicsWorld::Find();
        if (!w) {
            static bool warned = false;
            if (!warned)
                LOG_WARN("a collider was enabled without a physics world; it takes no part in physics");
            warned = true;
            return;
        }
        w->AddCollider(this);
    }
    // Needed after a fresh registration too: `AddCollider` sets `world_` but does not switch the
    // slot on.
    world_->ColliderEnabledChanged(this, true);
}

void Collider::OnDisable() {
    if (world_) world_->ColliderEnabledChanged(this, false);
}

void Collider::OnDestroy() {
    if (world_) world_->RemoveCollider(this);
}

physics::LocalShape BoxCollider::GetLocalShape() const {
    physics::LocalShape s;
    s.kind = physics::ShapeKind::box;
    s.center = center;
    s.halfSize = size * 0.5f;
    return s;
}

physics::LocalShape SphereCollider::GetLocalShape() const {
    physics::LocalShape s;
    s.kind = physics::ShapeKind::capsule;
    s.center = center;
    s.radius = radius;
    // A sphere is stored as a capsule without a direction, marked by axis -1.
    s.axis = -1;
    return s;
}

physics::LocalShape CapsuleCollider::GetLocalShape() const {
    physics::LocalShape s;
    s.kind = physics::ShapeKind::capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    // Anything outside 0 to 2 falls back to the y axis: 3 and -1 both give 1.
    s.axis = direction >= 0 && direction <= 2 ? direction : 1;
    return s;
}

} // namespace engine
