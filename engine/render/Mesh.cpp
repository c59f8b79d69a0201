// CPU-side meshes.
#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/render/GpuResources.h"

namespace engine {

namespace {
// Holds vertex arrays and tracks their identity and changes for the renderer. Each constructed
// mesh takes an id from this counter and reports it on destruction, so GPU copies can be freed.
// Marking a change raises the mesh's own version and an epoch shared by all meshes; recalculating
// bounds moves the epoch alone. Edits made directly to the public arrays go unnoticed until one of
// these is called.
std::atomic<uint64_t> g_nextMeshUid{1};
}

Mesh::Mesh() : uid_(g_nextMeshUid++) {}

Mesh::~Mesh() {
    GpuResources::NoteReleased(GpuResources::Kind::mesh, uid_);
}

// A copy is a different mesh to the GPU: it gets its own id.
Mesh::Mesh(const Mesh& o)
    : name(o.name), positions(o.positions), normals(o.normals), colors(o.colors), uvs(o.uvs),
      indices(o.indices), bounds_(o.bounds_), uid_(g_nextMeshUid++) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    positions = o.positions;
    normals = o.normals;
    colors = o.colors;
    uvs = o.uvs;
    indices = o.indices;
    bounds_ = o.bounds_;
    // The id stays and the version rises, so the target counts as the same mesh with new contents.
    MarkChanged();
    return *this;
}

std::atomic<uint32_t> Mesh::editEpoch_{0};

void Mesh::RecalculateBounds() {
    editEpoch_.fetch_add(1, std::memory_order_relaxed);
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vec3 mn = positions[0], mx = positions[0];
    for (const Vec3& p : positions) {
        mn = Vec3::Min(mn, p);
        mx = Vec3::Max(mx, p);
    }
    bounds_ = Bounds::FromMinMax(mn, mx);
}

void Mesh::Flatten() {
    // This check makes the unchecked index reads below stay in range and guarantees whole
    // triangles.
    if (!IsValid()) return;
    std::vector<Vec3> p, n;
    std::vector<uint32_t> c;
    std::vector<Vec2> t;
    size_t count = indices.size();
    p.reserve(count);
    n.reserve(count);
    if (!colors.empty()) c.reserve(count);
    if (!uvs.empty()) t.reserve(count);
    for (size_t i = 0; i + 2 < count; i += 3) {
        Vec3 a = positions[indices[i]], b = positions[indices[i + 1]], d = positions[indices[i + 2]];
        Vec3 normal = Vec3::Cross(b - a, d - a).Normalized();
        for (size_t k = 0; k < 3; ++k) {
            uint32_t v = indices[i + k];
            p.push_back(positions[v]);
            n.push_back(normal);
            if (!colors.empty()) c.push_back(colors[v]);
            if (!uvs.empty()) t.push_back(uvs[v]);
        }
    }
    positions = std::move(p);
    normals = std::move(n);
    colors = std::move(c);
    uvs = std::move(t);
    // Every corner now has its own vertex, so the indices simply count up: a quad with 4 vertices
    // and 6 indices ends with 6 of each. Vertices that no triangle used are gone, and `bounds_` is
    // left as it was.
    indices.resize(positions.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);
    MarkChanged();
}

// Empty optional arrays are accepted, and so is a mesh with nothing in it.
bool Mesh::IsValid() const {
    size_t n = positions.size();
    if ((!normals.empty() && normals.size() != n) || (!colors.empty() && colors.size() != n) ||
        (!uvs.empty() && uvs.size() != n) || indices.size() % 3 != 0)
        return false;
    for (uint32_t i : indices)
        if (i >= n) return false;
    return true;
}

void Mesh::MarkChanged() {
    ++version_;
    editEpoch_.fetch_add(1, std::memory_order_relaxed);
}

} // namespace engine
