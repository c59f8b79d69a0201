// Meshes as the CPU sees them: vertex positions, normals, colours and texture coordinates with a
// triangle index list. Shared between renderers (`MeshRef`); the renderer uploads a mesh when its
// version changes and frees the GPU copy when the last holder lets go.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<Vec3> positions;
    /// One per position, or empty (the renderer then lights the mesh as if facing up).
    std::vector<Vec3> normals;
    /// RGBA8 per position (R in the lowest byte, as `DrawList2D::PackColor`), or empty for white.
    std::vector<uint32_t> colors;
    /// One per position, or empty.
    std::vector<Vec2> uvs;
    /// Three per triangle, clockwise when seen from the front (so in this left-handed world the
    /// face normal is Cross(b - a, c - a)). Out-of-range indices make the mesh invalid: it is then
    /// never drawn.
    std::vector<uint32_t> indices;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    /// Local-space bounds, as of the last `RecalculateBounds` (the primitives call it).
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    /// Face normals for every triangle: shares no vertex between triangles any more, which gives
    /// the flat-shaded low-poly look.
    void Flatten();
    /// Sizes agree and every index names a vertex.
    bool IsValid() const;

    /// Call after editing the arrays; the renderer re-uploads on the next frame.
    void MarkChanged();
    uint32_t version() const { return version_; }
    /// Moves at every `MarkChanged` and `RecalculateBounds` of any mesh: the render world keeps
    /// what it read from meshes between frames and reads them again when this moved.
    static uint32_t editEpoch() { return editEpoch_.load(std::memory_order_relaxed); }
    /// Unique per mesh in this process (the renderer keys its GPU copies on it).
    uint64_t uid() const { return uid_; }

private:
    Bounds bounds_;
    uint32_t version_ = 1;
    uint64_t uid_;
    static std::atomic<uint32_t> editEpoch_;
};
using MeshRef = std::shared_ptr<Mesh>;

} // namespace engine
