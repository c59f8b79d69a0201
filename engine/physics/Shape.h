// Collider geometry as the physics works with it: a shape in its object's local frame and the
// same shape placed in the world (an oriented box, or a capsule; a sphere is a capsule of length 0).
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine::physics {

enum class ShapeKind : uint8_t { box, capsule };

/// A collider's shape in its object's local frame, before the object's scale.
struct LocalShape {
    ShapeKind kind = ShapeKind::box;
    Vec3 center;      ///< local centre
    Vec3 halfSize;    ///< box: half extents
    float radius = 0; ///< capsule: radius
    float height = 0; ///< capsule: total height, caps included
    int axis = 1;     ///< capsule: 0 x, 1 y, 2 z
    bool operator==(const LocalShape&) const = default;
};

/// A shape placed in the world.
struct WorldShape {
    ShapeKind kind = ShapeKind::box;
    Vec3 center;                                      ///< box centre; capsule segment midpoint
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; ///< box: unit axes
    Vec3 half;                                        ///< box: half extents along `axis`
    Vec3 p0, p1;                                      ///< capsule: segment ends (equal for a sphere)
    float radius = 0;                                 ///< capsule: radius
    Bounds aabb;                                      ///< world bounds
};

/// Places `local` under the object matrix `world` (translation, rotation and scale).
WorldShape PlaceShape(const LocalShape& local, const Mat4& world);
/// The same shape moved by `delta`.
WorldShape Translated(const WorldShape& s, Vec3 delta);
/// Local-frame bounds of `local` (scale applied per axis as `scale`): what the broad phase keeps.
Bounds LocalBounds(const LocalShape& local, Vec3 scale);

bool ContainsPoint(const WorldShape& s, Vec3 p);
Vec3 ClosestPoint(const WorldShape& s, Vec3 p);
/// Distance from `s` to the point (0 inside).
float DistanceToPoint(const WorldShape& s, Vec3 p);

/// Ray against a shape: entry distance in [0, maxDistance] and the surface normal. A ray that
/// starts inside the shape does not hit it.
bool RayShape(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, float& outDistance,
              Vec3& outNormal);
/// Ray against bounds: true when the ray meets `b` within [0, maxDistance]; `tEnter` is the entry.
bool RayBounds(const Bounds& b, Vec3 origin, Vec3 invDir, float maxDistance, float& tEnter);

bool SphereOverlaps(const WorldShape& s, Vec3 center, float radius);

/// How two shapes stand to each other.
struct Proximity {
    float separation = 0; ///< gap along `normal` (negative: penetration depth)
    Vec3 normal;          ///< unit, from b towards a
    Vec3 point;           ///< a point on b's touching face, centred in the touching area
    bool exact = true;    ///< the gap is the true distance (false: a lower bound, boxes meeting edge to edge)
};

/// Separation of `a` from `b`: exact for capsules and for face-to-face boxes; for boxes in
/// edge-to-edge proximity a lower bound.
Proximity Measure(const WorldShape& a, const WorldShape& b);

/// Where a sweep met the other shape.
struct SweepHit {
    float touch = 0; ///< time in [0, 1] at which the shapes would touch
    float stop = 0;  ///< time at which `a` is still `skin` away from touching (never below 0)
    Proximity at;    ///< how they stand at `touch`: its normal is the face that was met
};

/// Whether `a`, moving by `delta`, runs into the resting `b` within the motion. Shapes that only
/// slide past each other (across a face, or over an edge at the same height) do not count; nor
/// do shapes that already overlap at time 0.
bool SweepShapes(const WorldShape& a, Vec3 delta, const WorldShape& b, float skin, SweepHit& out);

} // namespace engine::physics
