// Mesh renderers.
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Culling.h"
#include "engine/render/StaticBatch.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Behaviour(o), mesh(o.mesh), material(o.material), isStatic(o.isStatic), batch_(o.batch_),
      batchGroup_(o.batchGroup_), batchSource_(o.batchSource_) {
    // The copied mesh and material references must name this renderer as their owner, not o.
    // ownsMaterial_ is left out of the copy and stays false, so the copy shares o's material until
    // its own InstanceMaterial call clones it.
    Own();
}

Material* MeshRenderer::InstanceMaterial() {
    if (!material) return nullptr;
    if (!ownsMaterial_) {
        material = std::make_shared<Material>(*material);
        ownsMaterial_ = true;
    }
    return material.get();
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return {transform().position(), {}};
    return TransformBounds(mesh->bounds(), transform().LocalToWorld());
}

} // namespace engine
