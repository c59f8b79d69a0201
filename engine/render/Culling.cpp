// Frustum tests.
#include "engine/render/Culling.h"

#include <cmath>

namespace engine {

Bounds TransformBounds(const Bounds& b, const Mat4& m) {
    Vec3 c = m.MultiplyPoint(b.center);
    Vec3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(m(r, 0)) * b.extents.x + std::fabs(m(r, 1)) * b.extents.y +
               std::fabs(m(r, 2)) * b.extents.z;
    return {c, e};
}

ViewFrustum ViewFrustum::Perspective(const Mat4& view, float fovY, float aspect, float n, float f,
                                     const WorldBendState& bend, Vec2 shift) {
    ViewFrustum v;
    v.view = view;
    float ty = std::tan(Clamp(fovY, 1.0f, 179.0f) * kDeg2Rad * 0.5f), tx = ty * aspect;
    // Normalised device x = x / z / tx + 2 shift.x spans -1..1.
    v.left = (-1 - 2 * shift.x) * tx;
    v.right = (1 - 2 * shift.x) * tx;
    v.bottom = (-1 - 2 * shift.y) * ty;
    v.top = (1 - 2 * shift.y) * ty;
    v.nearZ = n;
    v.farZ = f;
    v.bend = bend;
    return v;
}

bool ViewFrustum::Intersects(const Bounds& world) const {
    Bounds b = TransformBounds(world, view);
    Vec3 mn = b.Min(), mx = b.Max();
    if (mx.z < nearZ || mn.z > farZ) return false;
    if (bend.enabled) {
        // The bend grows with depth, so the offsets at the two ends bound the offsets between.
        Vec3 a = ApplyWorldBend({0, 0, mn.z}, bend), c = ApplyWorldBend({0, 0, mx.z}, bend);
        mn.x += std::min(a.x, c.x);
        mx.x += std::max(a.x, c.x);
        mn.y += std::min(a.y, c.y);
        mx.y += std::max(a.y, c.y);
    }
    // Each side plane passes through the eye (x = slope × z): a box is outside when even its most
    // inward corner is; which z that corner has depends on the sign of the slope.
    auto zFor = [&](float slope, bool beyondMax) { return (slope >= 0) == beyondMax ? mx.z : mn.z; };
    if (mn.x > right * zFor(right, true)) return false;
    if (mx.x < left * zFor(left, false)) return false;
    if (mn.y > top * zFor(top, true)) return false;
    if (mx.y < bottom * zFor(bottom, false)) return false;
    return true;
}

} // namespace engine
