// Shape geometry: placing shapes, and point and ray tests.
//
// [SECTION] Placing   [SECTION] Points and rays
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {

namespace {

// Threshold under which a length or scale counts as zero; SegmentParam squares it because it
// compares a squared length.
constexpr float kEpsilon = 1e-6f;
constexpr float kInfinityF = std::numeric_limits<float>::infinity();

// The first three columns are the images of the local axes, so each one's length is the scale
// along that axis. The fourth element of the column is left out.
Vec3 Column(const Mat4& m, int i) {
    return {m.m[i * 4 + 0], m.m[i * 4 + 1], m.m[i * 4 + 2]};
}

float Abs(float v) {
    return std::fabs(v);
}

// Closest point on segment [a, b] to p, as the parameter in [0, 1].
float SegmentParam(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 d = b - a;
    float dd = Vec3::Dot(d, d);
    // A sphere has equal segment ends, so the division below would be 0 / 0; returning 0 picks
    // `a`, which is then the whole segment.
    if (dd < kEpsilon * kEpsilon) return 0.0f;
    return Clamp01(Vec3::Dot(p - a, d) / dd);
}

// A box's local coordinates of a world point.
Vec3 ToBox(const WorldShape& b, Vec3 p) {
    // Dot products undo the rotation only because the axes are unit length and perpendicular.
    // FromBox is the inverse under the same condition.
    Vec3 d = p - b.center;
    return {Vec3::Dot(d, b.axis[0]), Vec3::Dot(d, b.axis[1]), Vec3::Dot(d, b.axis[2])};
}
Vec3 FromBox(const WorldShape& b, Vec3 l) {
    return b.center + b.axis[0] * l.x + b.axis[1] * l.y + b.axis[2] * l.z;
}

} // namespace

//-----------------------------------------------------------------------------
// [SECTION] Placing
//-----------------------------------------------------------------------------

WorldShape PlaceShape(const LocalShape& local, const Mat4& world) {
    WorldShape s;
    s.kind = local.kind;
    Vec3 col[3] = {Column(world, 0), Column(world, 1), Column(world, 2)};
    float scale[3] = {col[0].Length(), col[1].Length(), col[2].Length()};
    Vec3 c = world.MultiplyPoint(local.center);
    if (local.kind == ShapeKind::box) {
        s.center = c;
        for (int i = 0; i < 3; ++i) {
            s.axis[i] = scale[i] > kEpsilon ? col[i] / scale[i] : Vec3{};
            // Abs keeps the half extents from going negative, which the clamp in ClosestPoint
            // relies on to have its low bound below its high one.
            s.half[i] = Abs(local.halfSize[i]) * scale[i];
        }
        // One zero scale replaces all three axes, since a single world axis beside two rotated
        // ones might not be perpendicular to them.
        if (scale[0] <= kEpsilon || scale[1] <= kEpsilon || scale[2] <= kEpsilon) {
            // A flattened box keeps sensible axes so the tests below stay defined.
            s.axis[0] = Vec3::Right();
            s.axis[1] = Vec3::Up();
            s.axis[2] = Vec3::Forward();
        }
        Vec3 e;
        // Each world extent sums what the three box axes reach along it. Half extents (2, 1, 1)
        // turned 45 degrees about z give x = 0.707 * 2 + 0.707 * 1, about 2.12.
        for (int i = 0; i < 3; ++i)
            e[i] = Abs(s.axis[0][i]) * s.half.x + Abs(s.axis[1][i]) * s.half.y + Abs(s.axis[2][i]) * s.half.z;
        s.aabb = {c, e};
        return s;
    }
    s.center = c;
    // An axis outside 0 to 2 makes a sphere: both segment ends fall on the centre and the height
    // is ignored.
    if (local.axis < 0 || local.axis > 2) {
        s.radius = Abs(local.radius) * std::max({scale[0], scale[1], scale[2]});
        s.p0 = s.p1 = c;
    } else {
        int a = local.axis, b = (a + 1) % 3, d = (a + 2) % 3;
        s.radius = Abs(local.radius) * std::max(scale[b], scale[d]);
        // The height includes the caps, so the segment is shorter by the radius at each end:
        // height 2 and radius 0.5 put the ends 0.5 from the centre. A height below twice the
        // radius is raised to it, leaving a sphere.
        float halfHeight = std::max(Abs(local.height) * 0.5f * scale[a], s.radius);
        Vec3 dir = scale[a] > kEpsilon ? col[a] / scale[a] : Vec3::Up();
        s.p0 = c - dir * (halfHeight - s.radius);
        s.p1 = c + dir * (halfHeight - s.radius);
    }
    Vec3 r{s.radius, s.radius, s.radius};
    s.aabb = Bounds::FromMinMax(Vec3::Min(s.p0, s.p1) - r, Vec3::Max(s.p0, s.p1) + r);
    return s;
}

// Axes, half extents and radius do not depend on position, so they are kept. A new field holding a
// world position must be shifted here too, or sweeps would measure a torn shape.
WorldShape Translated(const WorldShape& s, Vec3 delta) {
    WorldShape t = s;
    t.center += delta;
    t.p0 += delta;
    t.p1 += delta;
    t.aabb.center += delta;
    return t;
}

// A box is returned unscaled, as its extents scale with the object anyway. A round shape does not
// stretch per axis, so its world size is divided by each scale: a sphere of radius 1 under scale
// (2, 1, 1) has world radius 2 and local extents (1, 2, 2), which scale back to (2, 2, 2).
Bounds LocalBounds(const LocalShape& local, Vec3 scale) {
    if (local.kind == ShapeKind::box)
        return {local.center, {Abs(local.halfSize.x), Abs(local.halfSize.y), Abs(local.halfSize.z)}};
    // The world radius follows the largest scale; expressed back in local units per axis.
    float s[3] = {std::max(Abs(scale.x), kEpsilon), std::max(Abs(scale.y), kEpsilon),
                  std::max(Abs(scale.z), kEpsilon)};
    Vec3 e;
    if (local.axis < 0 || local.axis > 2) {
        float r = Abs(local.radius) * std::max({s[0], s[1], s[2]});
        for (int i = 0; i < 3; ++i) e[i] = r / s[i];
    } else {
        int a = local.axis, b = (a + 1) % 3, d = (a + 2) % 3;
        float r = Abs(local.radius) * std::max(s[b], s[d]);
        float halfHeight = std::max(Abs(local.height) * 0.5f * s[a], r);
        e[a] = halfHeight / s[a];
        e[b] = r / s[b];
        e[d] = r / s[d];
    }
    return {local.center, e};
}

//-----------------------------------------------------------------------------
// [SECTION] Points and rays
//-----------------------------------------------------------------------------

Vec3 ClosestPoint(const WorldShape& s, Vec3 p) {
    if (s.kind == ShapeKind::box) {
        Vec3 l = ToBox(s, p);
        for (int i = 0; i < 3; ++i) l[i] = std::clamp(l[i], -s.half[i], s.half[i]);
        return FromBox(s, l);
    }
    Vec3 q = s.p0 + (s.p1 - s.p0) * SegmentParam(s.p0, s.p1, p);
    Vec3 d = p - q;
    float len = d.Length();
    // Returning here also covers a point exactly on the segment, where the division by `len` below
    // would be by zero.
    if (len <= s.radius) return p;
    return q + d / len * s.radius;
}

float DistanceToPoint(const WorldShape& s, Vec3 p) {
    return Vec3::Distance(ClosestPoint(s, p), p);
}

bool ContainsPoint(const WorldShape& s, Vec3 p) {
    // Lets points on the surface count as inside despite rounding; RayShape therefore also ignores
    // rays that start on the surface.
    constexpr float kTolerance = 1e-5f;
    if (s.kind == ShapeKind::box) {
        Vec3 l = ToBox(s, p);
        return Abs(l.x) <= s.half.x + kTolerance && Abs(l.y) <= s.half.y + kTolerance &&
               Abs(l.z) <= s.half.z + kTolerance;
    }
    Vec3 q = s.p0 + (s.p1 - s.p0) * SegmentParam(s.p0, s.p1, p);
    return (p - q).SqrLength() <= (s.radius + kTolerance) * (s.radius + kTolerance);
}

bool RayBounds(const Bounds& b, Vec3 origin, Vec3 invDir, float maxDistance, float& tEnter) {
    // Narrows [t0, t1] to the stretch inside all three slabs. Starting at 0 means an origin within
    // the bounds reports an entry of 0.
    float t0 = 0.0f, t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float lo = b.center[i] - b.extents[i], hi = b.center[i] + b.extents[i];
        // A ray parallel to this slab has an infinite inverse, and an origin exactly on a face
        // would give 0 * infinity, which is NaN. The origin alone decides instead.
        if (std::isinf(invDir[i])) {
            if (origin[i] < lo || origin[i] > hi) return false;
            continue;
        }
        float a = (lo - origin[i]) * invDir[i], c = (hi - origin[i]) * invDir[i];
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        if (t0 > t1) return false;
    }
    tEnter = t0;
    return true;
}

namespace {
// Solves t * t + 2bt + cc = 0, which assumes `d` is unit length. From 3 away heading at a sphere
// of radius 1, b = -3 and cc = 8, so disc = 1 and t = 2. Only the nearer root is taken, so an
// origin inside fails.
bool RaySphere(Vec3 c, float r, Vec3 o, Vec3 d, float& t) {
    Vec3 m = o - c;
    float b = Vec3::Dot(m, d), cc = Vec3::Dot(m, m) - r * r;
    if (cc > 0 && b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}
} // namespace

bool RayShape(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, float& outDistance,
              Vec3& outNormal) {
    if (ContainsPoint(s, origin)) return false;
    if (s.kind == ShapeKind::box) {
        Vec3 o = ToBox(s, origin);
        Vec3 d{Vec3::Dot(dir, s.axis[0]), Vec3::Dot(dir, s.axis[1]), Vec3::Dot(dir, s.axis[2])};
        float t0 = 0.0f, t1 = maxDistance;
        int enterAxis = -1;
        float enterSign = 0;
        for (int i = 0; i < 3; ++i) {
            if (Abs(d[i]) < 1e-12f) {
                if (Abs(o[i]) > s.half[i]) return false;
                continue;
            }
            // Entry through the low face has its normal against the axis, hence sign -1; a swap
            // means the ray comes from the high side. With half 1, o = -5 and d = 1, entry is at 4
            // and exit at 6.
            float a = (-s.half[i] - o[i]) / d[i], c = (s.half[i] - o[i]) / d[i];
            float sign = -1.0f;
            if (a > c) {
                std::swap(a, c);
                sign = 1.0f;
            }
            if (a > t0) {
                t0 = a;
                enterAxis = i;
                enterSign = sign;
            }
            t1 = std::min(t1, c);
            if (t0 > t1) return false;
        }
        // No slab was entered after the start, so there is no face to report and `axis` must not
        // be indexed with -1.
        if (enterAxis < 0) return false;
        outDistance = t0;
        outNormal = s.axis[enterAxis] * enterSign;
        return true;
    }
    float best = kInfinityF;
    Vec3 bestNormal;
    // Both caps are tested as full spheres; the smallest distance wins, so a cap's part hidden
    // within the cylinder loses to the side.
    for (Vec3 c : {s.p0, s.p1}) {
        float t;
        if (RaySphere(c, s.radius, origin, dir, t) && t < best) {
            best = t;
            bestNormal = (origin + dir * t - c).Normalized();
        }
    }
    Vec3 axis = s.p1 - s.p0;
    float len = axis.Length();
    if (len > kEpsilon) {
        Vec3 a = axis / len;
        Vec3 m = origin - s.p0;
        // Removing the part along the axis turns the cylinder into a circle in a plane. `nPerp` is
        // then usually shorter than unit, so the full quadratic is needed; when it is nearly zero
        // the ray runs along the axis and only the caps can be hit.
        Vec3 nPerp = dir - a * Vec3::Dot(dir, a), mPerp = m - a * Vec3::Dot(m, a);
        float qa = Vec3::Dot(nPerp, nPerp), qb = 2.0f * Vec3::Dot(mPerp, nPerp),
              qc = Vec3::Dot(mPerp, mPerp) - s.radius * s.radius;
        float disc = qb * qb - 4.0f * qa * qc;
        if (qa > 1e-12f && disc >= 0) {
            float t = (-qb - std::sqrt(disc)) / (2.0f * qa);
            // The cylinder equation is endless, so hits beyond the segment's ends are dropped and
            // left to the caps.
            float along = Vec3::Dot(m + dir * t, a);
            if (t >= 0 && along >= 0 && along <= len && t < best) {
                best = t;
                Vec3 p = origin + dir * t;
                bestNormal = (p - (s.p0 + a * along)).Normalized();
            }
        }
    }
    // The negated comparison also rejects NaN, and the infinity check catches a miss when
    // `maxDistance` is itself infinite.
    if (!(best <= maxDistance) || std::isinf(best)) return false;
    outDistance = best;
    outNormal = bestNormal;
    return true;
}

// Touching counts as overlap. A centre inside a box is its own closest point, so its distance is
// about 0.
bool SphereOverlaps(const WorldShape& s, Vec3 center, float radius) {
    if (s.kind == ShapeKind::box) return (ClosestPoint(s, center) - center).SqrLength() <= radius * radius;
    Vec3 q = s.p0 + (s.p1 - s.p0) * SegmentParam(s.p0, s.p1, center);
    float r = radius + s.radius;
    return (center - q).SqrLength() <= r * r;
}

} // namespace engine::physics
