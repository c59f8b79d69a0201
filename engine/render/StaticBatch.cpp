// Merging static geometry.
#include "engine/render/StaticBatch.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// Merges the static mesh renderers of an object's tree into one mesh per material and layer, and
// decides afterwards which merged pieces still stand in for their renderers. Build starts with
// Clear, so a repeated call does not duplicate pieces, then links both ways: a Source records its
// renderer, mesh identity and index range, and the renderer gets its batch, group and source
// numbers. Covers later compares that record with the renderer's current state.
int StaticBatch::Build() {
    Clear();
    std::vector<MeshRenderer*> renderers;
    gameObject()->GetComponentsInChildren<MeshRenderer>(renderers, true);
    const Mat4 toLocal = transform().WorldToLocal();
    std::vector<MeshBuilder> builders;
    for (MeshRenderer* r : renderers) {
        if (!r->isStatic || !r->mesh || !r->material || !r->mesh->IsValid() || r->mesh->indices.empty())
            continue;
        int layer = r->gameObject()->layer();
        size_t g = 0;
        while (g < groups_.size() && !(groups_[g].material == r->material && groups_[g].layer == layer)) ++g;
        if (g == groups_.size()) {
            groups_.push_back({r->material, layer, nullptr, {}});
            builders.emplace_back();
        }
        // `builders` runs parallel to `groups_`; the reference is taken after emplace_back, which
        // may move the elements.
        MeshBuilder& b = builders[g];
        Source s;
        s.renderer = r;
        s.meshUid = r->mesh->uid();
        s.meshVersion = r->mesh->version();
        s.firstIndex = static_cast<uint32_t>(b.indexCount());
        b.Append(*r->mesh, toLocal * r->transform().LocalToWorld());
        // After a piece of 36 indices, one of 24 gets firstIndex 36 and indexCount 24.
        s.indexCount = static_cast<uint32_t>(b.indexCount()) - s.firstIndex;
        r->batch_ = this;
        r->batchGroup_ = static_cast<int>(g);
        r->batchSource_ = static_cast<int>(groups_[g].sources.size());
        groups_[g].sources.push_back(s);
    }
    for (size_t g = 0; g < groups_.size(); ++g) {
        groups_[g].mesh = builders[g].Build(false);
        groups_[g].mesh->name = gameObject()->name() + " (merged)";
    }
    ++buildEpoch_;
    return static_cast<int>(groups_.size());
}

void StaticBatch::Clear() {
    ++buildEpoch_;
    // Renderers that another batch has claimed since are passed over, so only links to this batch
    // are undone.
    for (Group& g : groups_)
        for (Source& s : g.sources)
            if (MeshRenderer* r = s.renderer.Get(); r && r->batch_.Get() == this) {
                r->batch_ = nullptr;
                r->batchGroup_ = r->batchSource_ = -1;
            }
    groups_.clear();
}

bool StaticBatch::Covers(const Group& group, const Source& source) const {
    const MeshRenderer* r = source.renderer.Get();
    return r && r->isVisible() && r->material == group.material && r->mesh &&
           r->mesh->uid() == source.meshUid && r->mesh->version() == source.meshVersion &&
           r->gameObject()->layer() == group.layer;
}

} // namespace engine
