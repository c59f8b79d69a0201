// Frustum tests.
#include "engine/render/Culling.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {
// Four floats a lane each: a matrix column, or a box's corner offsets. The same operations in the
// same order as written per component, so the results are those of the scalar formulas.
typedef float F4 __attribute__((vector_size(16)));
typedef int32_t I4 __attribute__((vector_size(16)));
F4 Column(const Mat4& m, int c) {
    F4 v;
    std::memcpy(&v, m.m + 4 * c, sizeof v);
    return v;
}
F4 Abs(F4 v) {
    return reinterpret_cast<F4>(reinterpret_cast<I4>(v) & 0x7fffffff);
}
} // namespace

// Every box of every renderer goes through here twice a frame (into the world, into the camera):
// one column at a time rather than one component at a time.
Bounds TransformBounds(const Bounds& b, const Mat4& m) {
    const F4 c0 = Column(m, 0), c1 = Column(m, 1), c2 = Column(m, 2), c3 = Column(m, 3);
    const F4 c = c0 * b.center.x + c1 * b.center.y + c2 * b.center.z + c3;
    const F4 e = Abs(c0) * b.extents.x + Abs(c1) * b.extents.y + Abs(c2) * b.extents.z;
    return {{c[0], c[1], c[2]}, {e[0], e[1], e[2]}};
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
