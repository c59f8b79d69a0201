// Queries against the current engine's 3D physics world, for game code.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::Physics {

/// First hit along the ray (see `PhysicsWorld::Raycast`). False without a world.
bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::useGlobal);
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity, LayerMask mask = LayerMask::All(),
             QueryTriggers triggers = QueryTriggers::useGlobal);
/// Colliders touching the sphere (see `PhysicsWorld::OverlapSphere`). 0 without a world.
int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out, LayerMask mask = LayerMask::All(),
                  QueryTriggers triggers = QueryTriggers::useGlobal);
int OverlapSphere(Vec3 center, float radius, std::span<Collider*> out, LayerMask mask = LayerMask::All(),
                  QueryTriggers triggers = QueryTriggers::useGlobal);

} // namespace engine::Physics
