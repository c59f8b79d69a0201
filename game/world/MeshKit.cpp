// Mesh pieces appended into one mesh.
#include "game/world/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Primitives.h"

namespace game {

engine::Color Shade(engine::Color c, float f) {
    return {engine::Clamp01(c.r * f), engine::Clamp01(c.g * f), engine::Clamp01(c.b * f), c.a};
}

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return engine::Color::Lerp(a, b, t);
}

namespace {
// Unit pieces in white, made once per engine: every piece is one of these scaled, turned and
// tinted, so a segment's thousands of boxes cost a copy each rather than a new mesh.
struct UnitMeshes {
    std::vector<engine::MeshRef> boxes = std::vector<engine::MeshRef>(64);
    std::vector<engine::MeshRef> cylinders, cones, spheres;
};
UnitMeshes& Units() {
    // Meshes built with no engine (content tools) keep their own.
    static UnitMeshes offline;
    engine::Engine* e = engine::Engine::TryCurrent();
    return e ? e->InstanceState<UnitMeshes>() : offline;
}

const engine::Mesh& UnitBox(int segmentsZ) {
    std::vector<engine::MeshRef>& boxes = Units().boxes;
    segmentsZ = std::clamp(segmentsZ, 1, 63);
    engine::MeshRef& m = boxes[static_cast<size_t>(segmentsZ)];
    if (!m) m = engine::Primitives::Box({1, 1, 1}, engine::Color::White(), segmentsZ);
    return *m;
}

template <class Make>
const engine::Mesh& Unit(std::vector<engine::MeshRef>& cache, int segments, Make make) {
    segments = std::clamp(segments, 3, 31);
    if (cache.empty()) cache.resize(32);
    engine::MeshRef& m = cache[static_cast<size_t>(segments)];
    if (!m) m = make(segments);
    return *m;
}
} // namespace

void MeshKit::Add(const engine::Mesh& mesh, engine::Vec3 center, engine::Vec3 euler, engine::Vec3 scale,
                  engine::Color tint) {
    builder_.Append(mesh, engine::Mat4::TRS(center, engine::Quat::Euler(euler), scale), tint);
    ++count_;
}

void MeshKit::Box(engine::Vec3 center, engine::Vec3 size, engine::Color color, engine::Vec3 euler) {
    // Long boxes are cut every 5 m so that the world bend curves them. A huge or invalid size must
    // not reach the conversion to int (undefined beyond its range); UnitBox caps the count anyway.
    const float pieces = std::ceil(std::fabs(size.z) / 5.0f);
    const int segments = pieces >= 1 && pieces <= 64 ? static_cast<int>(pieces) : pieces > 64 ? 64 : 1;
    Add(UnitBox(segments), center, euler, size, color);
}

void MeshKit::Cylinder(engine::Vec3 center, float radius, float height, engine::Color color, int segments,
                       engine::Vec3 euler) {
    std::vector<engine::MeshRef>& cache = Units().cylinders;
    const engine::Mesh& unit =
        Unit(cache, segments, [](int n) { return engine::Primitives::Cylinder(0.5f, 1, n); });
    Add(unit, center, euler, {2 * radius, height, 2 * radius}, color);
}

void MeshKit::Cone(engine::Vec3 center, float radius, float height, engine::Color color, int segments,
                   engine::Vec3 euler) {
    std::vector<engine::MeshRef>& cache = Units().cones;
    const engine::Mesh& unit =
        Unit(cache, segments, [](int n) { return engine::Primitives::Cone(0.5f, 1, n); });
    Add(unit, center, euler, {2 * radius, height, 2 * radius}, color);
}

void MeshKit::Sphere(engine::Vec3 center, float radius, engine::Color color, int segments,
                     engine::Vec3 scale) {
    std::vector<engine::MeshRef>& cache = Units().spheres;
    const engine::Mesh& unit =
        Unit(cache, segments, [](int n) { return engine::Primitives::Sphere(0.5f, n); });
    Add(unit, center, {}, engine::Vec3::Scale(scale, {2 * radius, 2 * radius, 2 * radius}), color);
}

void MeshKit::Wedge(float x, float y, float z0, float z1, float width, float height, engine::Color color) {
    const uint32_t c = engine::DrawList2D::PackColor(color);
    const float h = width * 0.5f;
    // Corners: bottom near left/right, bottom far left/right, top far left/right.
    const engine::Vec3 bl{x - h, y, z0}, br{x + h, y, z0}, fl{x - h, y, z1}, fr{x + h, y, z1};
    const engine::Vec3 tl{x - h, y + height, z1}, tr{x + h, y + height, z1};
    const engine::Vec3 centre{x, y + height * 0.3f, (z0 + z1) * 0.5f};
    // Each face gets its own vertices and its outward normal: flat shading without a flatten pass.
    auto normal = [&](engine::Vec3 a, engine::Vec3 b, engine::Vec3 d, engine::Vec3 out) {
        engine::Vec3 n = engine::Vec3::Cross(b - a, d - a).Normalized();
        return engine::Vec3::Dot(n, out) < 0 ? -n : n;
    };
    auto quad = [&](engine::Vec3 a, engine::Vec3 b, engine::Vec3 d, engine::Vec3 e) {
        const engine::Vec3 out = (a + b + d + e) * 0.25f - centre, n = normal(a, b, d, out);
        const uint32_t i0 = builder_.AddVertex(a, n, c), i1 = builder_.AddVertex(b, n, c);
        const uint32_t i2 = builder_.AddVertex(d, n, c), i3 = builder_.AddVertex(e, n, c);
        builder_.AddTriangleFacing(i0, i1, i2, out);
        builder_.AddTriangleFacing(i0, i2, i3, out);
    };
    auto tri = [&](engine::Vec3 a, engine::Vec3 b, engine::Vec3 d) {
        const engine::Vec3 out = (a + b + d) * (1.0f / 3.0f) - centre, n = normal(a, b, d, out);
        const uint32_t i0 = builder_.AddVertex(a, n, c), i1 = builder_.AddVertex(b, n, c),
                       i2 = builder_.AddVertex(d, n, c);
        builder_.AddTriangleFacing(i0, i1, i2, out);
    };
    quad(bl, br, tr, tl); // the slope
    quad(fl, fr, tr, tl); // the back
    quad(bl, br, fr, fl); // underneath
    tri(bl, fl, tl);      // the sides
    tri(br, fr, tr);
    ++count_;
}

engine::MeshRef MeshKit::Build() {
    count_ = 0;
    // The unit pieces are flat-shaded already: no flatten pass.
    return builder_.Build(false);
}

} // namespace game
