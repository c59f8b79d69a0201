// Generated meshes. Boxes are six gridded faces pushed out to the rounded shape; everything round
// is a profile turned about the y axis.
#include "engine/render/Primitives.h"

#include <cmath>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/MeshBuilder.h"

namespace engine::Primitives {

namespace {

// Grid lines of one box axis: the flat middle, then `segments` steps over each rounded edge,
// plus `split` even parts of the flat middle.
std::vector<float> AxisLines(float half, float radius, int segments, int split) {
    // Lines rise strictly, and add drops a value that repeats the last one, as where the rounded
    // part meets the flat middle. Half 1, radius 0.25, 2 segments and split 1 give -1, -0.875,
    // -0.75, 0.75, 0.875, 1. split must be at least 1, since it divides.
    std::vector<float> lines;
    float inner = half - radius;
    auto add = [&](float v) {
        if (lines.empty() || v > lines.back() + 1e-5f) lines.push_back(v);
    };
    if (radius > 0)
        for (int k = 0; k < segments; ++k)
            add(-half + radius * static_cast<float>(k) / static_cast<float>(segments));
    for (int k = 0; k <= split; ++k)
        add(-inner + 2.0f * inner * static_cast<float>(k) / static_cast<float>(split));
    if (radius > 0)
        for (int k = 1; k <= segments; ++k)
            add(inner + radius * static_cast<float>(k) / static_cast<float>(segments));
    return lines;
}

MeshRef BoxShape(Vec3 size, float radius, int segments, int segmentsZ, Color color, bool smooth) {
    Vec3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    // The limit keeps inner from going negative, which would turn the clamp ranges below inside
    // out. A cube with the radius at its limit has inner 0 and becomes a sphere.
    radius = Clamp(std::fabs(radius), 0.0f, std::min({half.x, half.y, half.z}));
    segments = std::max(segments, 1);
    Vec3 inner = half - Vec3{radius, radius, radius};
    std::vector<float> lines[3] = {AxisLines(half.x, radius, segments, 1),
                                   AxisLines(half.y, radius, segments, 1),
                                   AxisLines(half.z, radius, segments, std::max(segmentsZ, 1))};
    const uint32_t rgba = DrawList2D::PackColor(color);
    MeshBuilder b;
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes follow in cyclic order, so axis 1 has u = 2 and v = 0. Faces share no
        // vertices, which lets a plain box keep a separate normal on each side of an edge.
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float sign : {-1.0f, 1.0f}) {
            Vec3 faceNormal;
            faceNormal[axis] = sign;
            const auto& lu = lines[u];
            const auto& lv = lines[v];
            uint32_t first = static_cast<uint32_t>(b.vertexCount());
            for (size_t j = 0; j < lv.size(); ++j)
                for (size_t i = 0; i < lu.size(); ++i) {
                    Vec3 p;
                    p[axis] = sign * half[axis];
                    p[u] = lu[i];
                    p[v] = lv[j];
                    // q is the nearest point of the inner box, and the vertex is set at radius
                    // from it along d. With half 1 and radius 0.25, p = (1, 1, 0) gives q = (0.75,
                    // 0.75, 0) and lands near (0.927, 0.927, 0). On the flat middle d is already
                    // radius long, so p stays. With radius 0, d vanishes and the face normal steps
                    // in.
                    Vec3 q{Clamp(p.x, -inner.x, inner.x), Clamp(p.y, -inner.y, inner.y),
                           Clamp(p.z, -inner.z, inner.z)};
                    Vec3 d = p - q;
                    Vec3 n = d.SqrLength() > 1e-12f ? d.Normalized() : faceNormal;
                    Vec3 pos = d.SqrLength() > 1e-12f ? q + n * radius : p;
                    // The tiny addend avoids dividing zero by zero when a side has no length.
                    Vec2 uv{(lu[i] + half[u]) / (2 * half[u] + 1e-9f),
                            (lv[j] + half[v]) / (2 * half[v] + 1e-9f)};
                    b.AddVertex(pos, n, rgba, uv);
                }
            const uint32_t stride = static_cast<uint32_t>(lu.size());
            for (uint32_t j = 0; j + 1 < lv.size(); ++j)
                for (uint32_t i = 0; i + 1 < stride; ++i) {
                    uint32_t a = first + j * stride + i, c = a + stride;
                    // The same index order would face inward on one of two opposite faces, so the
                    // winding is settled by faceNormal.
                    b.AddTriangleFacing(a, a + 1, c + 1, faceNormal);
                    b.AddTriangleFacing(a, c + 1, c, faceNormal);
                }
        }
    }
    // A box without rounding already has one normal per face, so only rounded boxes need flat
    // shading and smooth has no effect at radius 0.
    return b.Build(!smooth && radius > 0);
}

struct ProfilePoint {
    float radius, y;
    Vec2 normal; // (outward, up)
};

// Turns the profile (bottom to top) about the y axis. Consecutive points with the same position
// and different normals make a hard edge.
MeshRef Lathe(const std::vector<ProfilePoint>& profile, int segments, Color color, bool smooth) {
    segments = std::max(segments, 3);
    const uint32_t rgba = DrawList2D::PackColor(color);
    MeshBuilder b;
    // The last vertex of a ring repeats the first one's place but has u = 1 instead of 0, so a
    // texture does not run backwards across the closing segment.
    const uint32_t ring = static_cast<uint32_t>(segments) + 1;
    for (size_t i = 0; i < profile.size(); ++i)
        for (int k = 0; k <= segments; ++k) {
            float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
            float c = std::cos(a), s = std::sin(a);
            const ProfilePoint& p = profile[i];
            Vec3 n = Vec3{c * p.normal.x, p.normal.y, s * p.normal.x}.Normalized();
            b.AddVertex({c * p.radius, p.y, s * p.radius}, n, rgba,
                        {static_cast<float>(k) / static_cast<float>(segments),
                         static_cast<float>(i) / static_cast<float>(profile.size() - 1)});
        }
    const auto& pos = b.mesh().positions;
    const auto& nor = b.mesh().normals;
    for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
        // Two points at one place form a hard edge, with no surface between them. The comparison
        // is exact, so both must be given the very same values.
        if (profile[i].radius == profile[i + 1].radius && profile[i].y == profile[i + 1].y) continue;
        for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k) {
            uint32_t a = i * ring + k, c = a + ring;
            // The four corner normals together tell which side is out. If they cancel, the middle
            // of the quad's diagonal, seen from the origin, is used instead.
            Vec3 out = nor[a] + nor[a + 1] + nor[c] + nor[c + 1];
            if (out.SqrLength() < 1e-8f) out = (pos[a] + pos[c + 1]) * 0.5f;
            // Where one ring has radius 0, at a pole or tip, one of these two triangles has no
            // area and is skipped.
            b.AddTriangleFacing(a, a + 1, c + 1, out);
            b.AddTriangleFacing(a, c + 1, c, out);
        }
    }
    return b.Build(!smooth);
}

// A quarter circle of `steps` points from the side (angle 0) to the pole (angle 90°), for caps.
void AddCap(std::vector<ProfilePoint>& profile, float radius, float centreY, int steps, bool top) {
    for (int k = 0; k <= steps; ++k) {
        // The bottom cap counts backwards, from pole to side, so that the whole profile still runs
        // upwards. With 2 steps the bottom goes 90°, 45°, 0° and the top 0°, 45°, 90°.
        int kk = top ? k : steps - k;
        float a = 0.5f * kPi * static_cast<float>(kk) / static_cast<float>(steps);
        float up = top ? std::sin(a) : -std::sin(a);
        profile.push_back({radius * std::cos(a), centreY + radius * up, {std::cos(a), up}});
    }
}

} // namespace

MeshRef Box(Vec3 size, Color color, int segmentsZ) {
    return BoxShape(size, 0.0f, 1, segmentsZ, color, false);
}

MeshRef RoundedBox(Vec3 size, float radius, int segments, Color color, bool smooth) {
    return BoxShape(size, radius, segments, 1, color, smooth);
}

MeshRef Cylinder(float radius, float height, int segments, Color color, bool smooth) {
    float r = std::fabs(radius), h = std::fabs(height) * 0.5f;
    // Each rim appears twice, once with the cap's normal and once with the wall's. Of the five
    // bands Lathe skips the two at the rims, leaving bottom, wall and top.
    std::vector<ProfilePoint> p = {{0, -h, {0, -1}}, {r, -h, {0, -1}}, {r, -h, {1, 0}},
                                   {r, h, {1, 0}},   {r, h, {0, 1}},   {0, h, {0, 1}}};
    return Lathe(p, segments, color, smooth);
}

MeshRef Cone(float radius, float height, int segments, Color color) {
    float r = std::fabs(radius), h = std::fabs(height) * 0.5f;
    float len = std::sqrt(r * r + 4 * h * h) + 1e-9f;
    // The side's normal is at right angles to the slope, which runs r inwards over 2h upwards.
    // Radius 3 and height 4 give len = 5 and a normal of (0.8, 0.6).
    Vec2 side{2 * h / len, r / len};
    std::vector<ProfilePoint> p = {{0, -h, {0, -1}}, {r, -h, {0, -1}}, {r, -h, side}, {0, h, side}};
    return Lathe(p, segments, color, false);
}

MeshRef Capsule(float radius, float height, int segments, Color color, bool smooth) {
    float r = std::fabs(radius);
    // The raised height keeps h - r, the distance of the cap centres from the origin, from going
    // negative. No wall points are needed: the band between the two caps' side points is the wall.
    // At exactly 2r those points coincide and a sphere remains.
    float h = std::max(std::fabs(height), 2 * r) * 0.5f;
    int steps = std::max(std::max(segments, 3) / 4, 2);
    std::vector<ProfilePoint> p;
    AddCap(p, r, -(h - r), steps, false);
    AddCap(p, r, h - r, steps, true);
    return Lathe(p, segments, color, smooth);
}

MeshRef Sphere(float radius, int segments, Color color, bool smooth) {
    float r = std::fabs(radius);
    // Each half gets a quarter of the segments: 12 give 3 steps per half and 6 from pole to pole.
    // Below 8 there is one step per half, which makes a double cone.
    int steps = std::max(std::max(segments, 3) / 4, 1);
    std::vector<ProfilePoint> p;
    AddCap(p, r, 0, steps, false);
    p.pop_back(); // the equator is in both halves
    AddCap(p, r, 0, steps, true);
    return Lathe(p, segments, color, smooth);
}

MeshRef Plane(float width, float depth, int segmentsX, int segmentsZ, Color color) {
    float w = std::fabs(width), d = std::fabs(depth);
    int sx = std::max(segmentsX, 1), sz = std::max(segmentsZ, 1);
    const uint32_t rgba = DrawList2D::PackColor(color);
    MeshBuilder b;
    for (int j = 0; j <= sz; ++j)
        for (int i = 0; i <= sx; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(sx),
                  v = static_cast<float>(j) / static_cast<float>(sz);
            b.AddVertex({(u - 0.5f) * w, 0, (v - 0.5f) * d}, Vec3::Up(), rgba, {u, v});
        }
    const uint32_t stride = static_cast<uint32_t>(sx) + 1;
    for (uint32_t j = 0; j < static_cast<uint32_t>(sz); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(sx); ++i) {
            // a and c are the same column in neighbouring rows. With two columns the stride is 3,
            // so the second cell of the first row has a = 1 and c = 4 and uses vertices 1, 2, 5
            // and 4.
            uint32_t a = j * stride + i, c = a + stride;
            b.AddTriangleFacing(a, a + 1, c + 1, Vec3::Up());
            b.AddTriangleFacing(a, c + 1, c, Vec3::Up());
        }
    return b.Build(false);
}

MeshRef Quad(float width, float height, Color color) {
    float w = std::fabs(width) * 0.5f, h = std::fabs(height) * 0.5f;
    const uint32_t rgba = DrawList2D::PackColor(color);
    MeshBuilder b;
    b.AddVertex({-w, -h, 0}, Vec3::Back(), rgba, {0, 0});
    b.AddVertex({w, -h, 0}, Vec3::Back(), rgba, {1, 0});
    b.AddVertex({w, h, 0}, Vec3::Back(), rgba, {1, 1});
    b.AddVertex({-w, h, 0}, Vec3::Back(), rgba, {0, 1});
    // Vertices go around the rectangle from the bottom left, so both triangles share the diagonal
    // from 0 to 2.
    b.AddTriangleFacing(0, 1, 2, Vec3::Back());
    b.AddTriangleFacing(0, 2, 3, Vec3::Back());
    return b.Build(false);
}

} // namespace engine::Primitives
