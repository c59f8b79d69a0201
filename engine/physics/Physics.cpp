// Queries against the current engine's physics world.
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine::Physics {

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
             QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    // The world is looked up on each call, so no pointer outlives its engine here. Without one,
    // `hit` is left untouched.
    return w && w->Raycast(origin, direction, &hit, maxDistance, mask, triggers);
}

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    // The null hit asks for a plain yes or no.
    return w && w->Raycast(origin, direction, nullptr, maxDistance, mask, triggers);
}

int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask,
                  QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    if (!w) {
        // Emptied so that results of an earlier call cannot pass for hits.
        out.clear();
        return 0;
    }
    return w->OverlapSphere(center, radius, out, mask, triggers);
}

int OverlapSphere(Vec3 center, float radius, std::span<Collider*> out, LayerMask mask,
                  QueryTriggers triggers) {
    PhysicsWorld* w = PhysicsWorld::Find();
    // A span cannot be emptied: without a world its entries keep their old contents, and only the
    // returned 0 tells that none is valid.
    return w ? w->OverlapSphere(center, radius, out, mask, triggers) : 0;
}

} // namespace engine::Physics
