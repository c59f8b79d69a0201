// Ray casts and sphere overlaps against the 3D physics world.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldImpl.h"

namespace engine {

namespace {

// `collide` includes triggers whatever the world says, `useGlobal` follows `worldDefault`, and any
// other value leaves solids alone.
uint8_t KindMask(QueryTriggers q, bool worldDefault) {
    bool triggers = q == QueryTriggers::collide || (q == QueryTriggers::useGlobal && worldDefault);
    return triggers ? (physics::kSolid | physics::kTrigger) : physics::kSolid;
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
    float len = direction.Length();
    // Written as `!(maxDistance >= 0)` so that NaN is refused along with negatives, while infinity
    // passes. The length test guards the division below.
    if (!Finite(origin) || !std::isfinite(len) || len < 1e-12f || !(maxDistance >= 0)) return false;
    Vec3 dir = direction / len;
    physics::WorldImpl& w = *impl_;
    if (autoSyncTransforms)
        SyncTransforms();
    else
        w.EnsureSynced(engine_.time().frameCount);
    int bestSlot = -1;
    float bestDistance = maxDistance;
    Vec3 bestNormal;
    // The callback returns the distance limit for the rest of the walk: the new hit's distance, or
    // `best` unchanged when the shape gives nothing nearer.
    w.RayWalk(origin, dir, maxDistance, mask.value, KindMask(triggers, queriesHitTriggers),
              [&](int slot, float best) {
                  float d;
                  Vec3 n;
                  // The first hit is taken even when it lies exactly at `maxDistance`, where `d <
                  // bestDistance` would fail. After that only a strictly nearer one wins, so of
                  // equal hits the first visited stays.
                  if (physics::RayShape(w.Shape(slot), origin, dir, best, d, n) &&
                      (bestSlot < 0 || d < bestDistance)) {
                      bestSlot = slot;
                      bestDistance = d;
                      bestNormal = n;
                      return d;
                  }
                  return best;
              });
    // On a miss `*hit` keeps its old contents.
    if (bestSlot < 0) return false;
    if (hit) {
        const physics::ColliderSlot& slot = w.slots[static_cast<size_t>(bestSlot)];
        Collider* c = slot.collider;
        hit->point = origin + dir * bestDistance;
        hit->normal = bestNormal;
        hit->distance = bestDistance;
        hit->collider = c;
        hit->gameObject = c->gameObject();
        // Null for a collider without a body.
        hit->rigidbody = slot.body >= 0 ? w.bodies[static_cast<size_t>(slot.body)].body : nullptr;
        hit->layer = c->gameObject()->layer();
    }
    return true;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                QueryTriggers triggers) {
    // Cleared before the checks, so invalid input also leaves an empty list.
    out.clear();
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return 0;
    physics::WorldImpl& w = *impl_;
    if (autoSyncTransforms)
        SyncTransforms();
    else
        w.EnsureSynced(engine_.time().frameCount);
    // Collects candidates by the cube around the sphere; the exact test below drops those in its
    // corners. For radius 1, a point at (0.9, 0.9, 0) is inside the cube but about 1.27 from the
    // centre. `candidates` belongs to the world and is reused, so the next query overwrites it.
    w.Gather({center, {radius, radius, radius}}, false, mask.value, KindMask(triggers, queriesHitTriggers),
             w.candidates);
    for (const physics::Candidate& c : w.candidates)
        if (physics::SphereOverlaps(w.Shape(c.slot), center, radius))
            out.push_back(w.slots[static_cast<size_t>(c.slot)].collider);
    return static_cast<int>(out.size());
}

// Entries past the returned count are not touched, since the buffer is not cleared.
int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::span<Collider*> out, LayerMask mask,
                                QueryTriggers triggers) {
    if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius) || out.empty()) return 0;
    physics::WorldImpl& w = *impl_;
    if (autoSyncTransforms)
        SyncTransforms();
    else
        w.EnsureSynced(engine_.time().frameCount);
    w.Gather({center, {radius, radius, radius}}, false, mask.value, KindMask(triggers, queriesHitTriggers),
             w.candidates);
    size_t n = 0;
    for (const physics::Candidate& c : w.candidates) {
        // Stops testing once the buffer is full, so a result equal to `out.size()` may mean that
        // more colliders touch the sphere.
        if (n == out.size()) break;
        if (physics::SphereOverlaps(w.Shape(c.slot), center, radius))
            out[n++] = w.slots[static_cast<size_t>(c.slot)].collider;
    }
    return static_cast<int>(n);
}

} // namespace engine
