// Mesh building helpers.
#include "engine/render/MeshBuilder.h"

#include "engine/render/DrawList2D.h"

namespace engine {

namespace {

// Gathers vertices and triangles into one mesh under construction, then hands it over and starts
// another. Adding or appending vertices fills all four vertex arrays together, so their sizes stay
// equal and one index serves them all. Appending bakes a transform and tint into the copied
// vertices, unpacking colours to floats only when a tint needs it. Vertex indices hold until the
// mesh is built; after that they count from 0 again.
Color Unpack(uint32_t c) {
    return {(c & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f, ((c >> 16) & 0xff) / 255.0f,
            ((c >> 24) & 0xff) / 255.0f};
}

// The sign tells whether the transform mirrors: a scale of (-1, 1, 1) gives -1, while a pure
// rotation gives 1.
float Determinant3(const Mat4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
           m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

} // namespace

MeshBuilder::MeshBuilder() : mesh_(std::make_shared<Mesh>()) {}

uint32_t MeshBuilder::AddVertex(Vec3 position, Vec3 normal, uint32_t color, Vec2 uv) {
    Mesh& m = *mesh_;
    m.positions.push_back(position);
    m.normals.push_back(normal);
    m.colors.push_back(color);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
}

// The corners may come in either order: the winding is flipped when the face normal points against
// `outward`. The three vertices must already have been added.
void MeshBuilder::AddTriangleFacing(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    const auto& p = mesh_->positions;
    Vec3 n = Vec3::Cross(p[b] - p[a], p[c] - p[a]);
    // The cross product's length is twice the triangle's area, so slivers and repeated corners are
    // silently dropped; they have no usable normal to compare.
    if (n.SqrLength() < 1e-14f) return;
    if (Vec3::Dot(n, outward) < 0) std::swap(b, c);
    AddTriangle(a, b, c);
}

void MeshBuilder::Append(const Mesh& src, const Mat4& transform, Color tint) {
    if (!src.IsValid()) return;
    Mesh& m = *mesh_;
    // Taken before any vertex is added, since source indices count from 0: with 10 vertices
    // already present, source index 2 becomes 12.
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    const Mat4 inv = transform.Inverse();
    const bool tinted = !(tint == Color::White());
    for (size_t i = 0; i < src.positions.size(); ++i) {
        m.positions.push_back(transform.MultiplyPoint(src.positions[i]));
        Vec3 n = src.normals.empty() ? Vec3::Up() : src.normals[i];
        // Normals go through the inverse transpose so that squashed shapes still light right.
        Vec3 tn{inv(0, 0) * n.x + inv(1, 0) * n.y + inv(2, 0) * n.z,
                inv(0, 1) * n.x + inv(1, 1) * n.y + inv(2, 1) * n.z,
                inv(0, 2) * n.x + inv(1, 2) * n.y + inv(2, 2) * n.z};
        m.normals.push_back(tn.Normalized());
        uint32_t c = src.colors.empty() ? 0xffffffffu : src.colors[i];
        if (tinted) {
            Color u = Unpack(c);
            // Channels multiply as fractions and are clamped when packed: a byte of 200 with a
            // tint of 0.5 becomes 100.
            c = DrawList2D::PackColor({u.r * tint.r, u.g * tint.g, u.b * tint.b, u.a * tint.a});
        }
        m.colors.push_back(c);
        m.uvs.push_back(src.uvs.empty() ? Vec2{} : src.uvs[i]);
    }
    const bool mirrored = Determinant3(transform) < 0;
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
        uint32_t a = base + src.indices[i], b = base + src.indices[i + 1], c = base + src.indices[i + 2];
        // Mirroring reverses the winding, so swapping two corners keeps the front faces in front.
        if (mirrored) std::swap(b, c);
        AddTriangle(a, b, c);
    }
}

MeshRef MeshBuilder::Build(bool flat) {
    MeshRef out = std::move(mesh_);
    // The move leaves `mesh_` null, and the other methods dereference it, so a new mesh must be in
    // place before the builder is used again.
    mesh_ = std::make_shared<Mesh>();
    if (flat) out->Flatten();
    // Bounds come after flattening, which may have dropped unused vertices.
    out->RecalculateBounds();
    out->MarkChanged();
    return out;
}

} // namespace engine
