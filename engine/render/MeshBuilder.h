// Builds meshes vertex by vertex or from other meshes: the primitives, compound props (a house of
// a few boxes in one mesh) and the merged geometry of static batches use it.
#pragma once

#include <cstdint>

#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    MeshBuilder();

    /// Index of the new vertex. `color` is RGBA8 (`DrawList2D::PackColor`).
    uint32_t AddVertex(Vec3 position, Vec3 normal, uint32_t color, Vec2 uv = {});
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    /// Adds the triangle so that its front faces `outward`; a triangle of (nearly) no area is
    /// skipped (the poles of round shapes make those).
    void AddTriangleFacing(uint32_t a, uint32_t b, uint32_t c, Vec3 outward);
    /// Appends all of `mesh` placed by `transform` (normals follow it, a mirroring transform keeps
    /// faces outward), its vertex colours multiplied by `tint`. An invalid mesh adds nothing.
    void Append(const Mesh& mesh, const Mat4& transform, Color tint = Color::White());

    size_t vertexCount() const { return mesh_->positions.size(); }
    size_t indexCount() const { return mesh_->indices.size(); }
    /// The mesh so far (for callers that fill arrays themselves).
    Mesh& mesh() { return *mesh_; }
    /// Finishes the mesh (bounds computed; flat-shaded when `flat`) and starts a new one.
    MeshRef Build(bool flat = false);

private:
    MeshRef mesh_;
};

} // namespace engine
