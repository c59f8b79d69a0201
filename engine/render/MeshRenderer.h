// Draws a mesh with a material at its object's pose. Renderers that share a mesh and a material
// are drawn together in one instanced call; static ones can be merged per segment (StaticBatch).
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererRef.h"

namespace engine {

class StaticBatch;

class MeshRenderer : public Behaviour<MeshRenderer, Renderer> {
public:
    MeshRenderer() { Own(); }
    MeshRenderer(MeshRef mesh, MaterialRef material) : mesh(std::move(mesh)), material(std::move(material)) {
        Own();
    }
    MeshRenderer(const MeshRenderer& other);

    /// Both read and assign like `MeshRef` and `MaterialRef`; assigning one tells the render world.
    RendererRef<Mesh> mesh;
    RendererRef<Material> material;
    /// May be merged into the static batch of an ancestor (it must not move relative to it
    /// afterwards). Hiding it, or giving it another material or mesh, still works: it then drops
    /// out of the merged geometry and draws on its own. = false
    bool isStatic = false;

    /// This renderer's own copy of its material, made on the first call (a skin colour that must
    /// not change every object sharing the material). Null without a material.
    Material* InstanceMaterial();

    /// World-space bounds of the mesh at the object's current pose.
    Bounds worldBounds() const;

    Kind renderKind() const override { return Kind::mesh; }

private:
    friend class StaticBatch;
    friend class RenderWorld;
    void Own() { mesh.owner_ = material.owner_ = this; }
    bool ownsMaterial_ = false;
    Ref<StaticBatch> batch_;
    int batchGroup_ = -1, batchSource_ = -1;
};

} // namespace engine
