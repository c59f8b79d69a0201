// The render world's draw records: what each mesh renderer and each run of merged static geometry
// draws, kept in draw order between frames and read again only when it may have changed.
//
// A record goes stale when its renderer joins, is given another mesh or material (`RendererRef`
// says so), or its material's shader, blending or queue changes (materials are few and shared:
// looking at them each frame is cheap). Everything that decides what a static batch covers (a
// mesh edited, a layer set, a batch built, shown or hidden, a merged renderer joining, leaving
// or changing) makes every record be read again and the runs be cut again. Transforms are read
// every frame: a moved object gets new world bounds, a still one keeps them.
//
// [SECTION] Records   [SECTION] Keeping them current   [SECTION] Drawing a pass
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/StaticBatch.h"

namespace engine {

//-----------------------------------------------------------------------------
// [SECTION] Records
//-----------------------------------------------------------------------------

void RendererFieldChanged(Renderer* renderer) {
    const RenderSlot& slot = renderer->slot_;
    if (slot.world && slot.entry >= 0) slot.world->MarkStale(slot.entry);
}

int RenderWorld::NewRecord(Renderer* renderer) {
    uint32_t i;
    if (!freeRecords_.empty()) {
        i = freeRecords_.back();
        freeRecords_.pop_back();
    } else {
        i = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        // The lists of indices hold at most one of each record: sized with the records, a run
        // that takes and gives back coins allocates nothing once the records have grown.
        for (auto* list :
             {&freeRecords_, &staleRecords_, &batchRuns_, &opaqueOrder_, &blendedRecords_, &scratch_})
            list->reserve(records_.capacity());
    }
    Record& r = records_[i];
    const bool listed = r.stale; // a freed record may still be on the stale list
    r = Record{};
    r.stale = listed;
    r.renderer = renderer;
    r.sequence = nextSequence_++;
    MarkStale(static_cast<int>(i));
    return static_cast<int>(i);
}

void RenderWorld::FreeRecord(int index) {
    Record& r = records_[index];
    if (r.batchSource) readAll_ = true;
    const bool listed = r.stale;
    r = Record{};
    r.stale = listed;
    freeRecords_.push_back(static_cast<uint32_t>(index));
    orderDirty_ = true;
}

void RenderWorld::MarkStale(int index) {
    Record& r = records_[index];
    if (!r.stale) {
        r.stale = true;
        staleRecords_.push_back(static_cast<uint32_t>(index));
    }
    orderDirty_ = true;
}

// From the renderer, as the plain frame building reads it every frame.
void RenderWorld::ReadRecord(Record& r) {
    auto* m = static_cast<MeshRenderer*>(r.renderer);
    r.mesh = m->mesh.shared();
    r.material = m->material.shared();
    r.transform = &m->transform();
    r.layer = m->gameObject()->layer();
    r.batchSource = m->batchGroup_ >= 0;
    r.boundsValid = false;
    r.drawn = false;
    ++recordsRefreshed_;
    if (!r.mesh || !r.material) return;
    r.meshUid = r.mesh->uid();
    r.materialUid = r.material->uid();
    r.firstIndex = 0;
    r.indexCount = static_cast<uint32_t>(r.mesh->indices.size());
    r.local = r.mesh->bounds();
    r.shader = r.material->shader;
    r.blend = r.material->blend;
    r.renderQueue = r.material->renderQueue;
    if (r.shader == ShaderKind::sky || r.indexCount == 0) return;
    if (const StaticBatch* b = m->batch_.Get(); b && b->isVisible() && m->batchGroup_ >= 0) {
        const auto& groups = b->groups();
        if (m->batchGroup_ < static_cast<int>(groups.size())) {
            const auto& g = groups[m->batchGroup_];
            if (m->batchSource_ < static_cast<int>(g.sources.size()) &&
                g.sources[m->batchSource_].renderer.Get() == m && b->Covers(g, g.sources[m->batchSource_]))
                return;
        }
    }
    r.drawn = true;
}

// Each group's covered pieces, in runs: usually the whole merged mesh is one.
void RenderWorld::MakeBatchRuns() {
    for (uint32_t i : batchRuns_) FreeRecord(static_cast<int>(i));
    batchRuns_.clear();
    for (Renderer* rr : batches_) {
        auto* b = static_cast<StaticBatch*>(rr);
        for (const StaticBatch::Group& g : b->groups()) {
            if (!g.mesh || !g.material) continue;
            bool firstRun = true;
            auto addRun = [&](uint32_t first, uint32_t count) {
                const uint32_t i = static_cast<uint32_t>(NewRecord(b));
                Record& r = records_[i];
                r.stale = false; // made here, not read from a renderer
                r.batchRun = true;
                r.transform = &b->transform();
                r.mesh = g.mesh;
                r.material = g.material;
                r.meshUid = g.mesh->uid();
                r.materialUid = g.material->uid();
                r.firstIndex = first;
                r.indexCount = count;
                r.local = g.mesh->bounds();
                r.layer = g.layer;
                r.shader = g.material->shader;
                r.blend = g.material->blend;
                r.renderQueue = g.material->renderQueue;
                r.drawn = true;
                r.counted = firstRun;
                firstRun = false;
                batchRuns_.push_back(i);
            };
            b->ForEachCoveredRun(g, addRun);
        }
    }
}

bool RenderWorld::OrderedBefore(uint32_t a, uint32_t b) const {
    const Record& x = records_[a];
    const Record& y = records_[b];
    if (x.materialUid != y.materialUid) return x.materialUid < y.materialUid;
    if (x.meshUid != y.meshUid) return x.meshUid < y.meshUid;
    if (x.firstIndex != y.firstIndex) return x.firstIndex < y.firstIndex;
    if (x.indexCount != y.indexCount) return x.indexCount < y.indexCount;
    return x.sequence < y.sequence;
}

//-----------------------------------------------------------------------------
// [SECTION] Keeping them current
//-----------------------------------------------------------------------------

void RenderWorld::SyncRecords() {
    recordsRefreshed_ = 0;
    const uint32_t meshEpoch = Mesh::editEpoch(), layerEpoch = GameObject::layerEpoch(),
                   batchEpoch = StaticBatch::buildEpoch();
    if (meshEpoch != meshEpoch_ || layerEpoch != layerEpoch_ || batchEpoch != batchEpoch_) readAll_ = true;
    meshEpoch_ = meshEpoch;
    layerEpoch_ = layerEpoch;
    batchEpoch_ = batchEpoch;

    // A material's shader, blending or queue decides whether and where its records draw.
    for (size_t i = 0; i < records_.size(); ++i) {
        const Record& r = records_[i];
        if (!r.renderer || !r.material || r.stale) continue;
        const Material& m = *r.material;
        if (m.shader == r.shader && m.blend == r.blend && m.renderQueue == r.renderQueue) continue;
        if (r.batchRun)
            readAll_ = true;
        else
            MarkStale(static_cast<int>(i));
    }

    for (size_t k = 0; k < staleRecords_.size(); ++k) {
        Record& r = records_[staleRecords_[k]];
        if (!r.renderer || r.batchRun) continue;
        const bool wasSource = r.batchSource;
        ReadRecord(r);
        if (wasSource || r.batchSource) readAll_ = true;
    }

    if (readAll_) {
        for (Record& r : records_)
            if (r.renderer && !r.batchRun) ReadRecord(r);
        MakeBatchRuns();
    }
    if (!orderDirty_ && !readAll_) return;

    // Opaque records in key order: those not read again keep their order, the ones read again
    // are sorted among themselves and merged in.
    scratch_.clear();
    if (!readAll_) {
        for (uint32_t i : opaqueOrder_) {
            const Record& r = records_[i];
            if (r.renderer && r.drawn && !r.stale && r.blend == BlendMode::opaque) scratch_.push_back(i);
        }
    }
    const size_t kept = scratch_.size();
    blendedRecords_.clear();
    for (size_t i = 0; i < records_.size(); ++i) {
        Record& r = records_[i];
        if (!r.renderer || !r.drawn) continue;
        if (r.blend != BlendMode::opaque)
            blendedRecords_.push_back(static_cast<uint32_t>(i));
        else if (readAll_ || r.stale)
            scratch_.push_back(static_cast<uint32_t>(i));
    }
    auto before = [this](uint32_t a, uint32_t b) { return OrderedBefore(a, b); };
    std::sort(scratch_.begin() + static_cast<std::ptrdiff_t>(kept), scratch_.end(), before);
    opaqueOrder_.resize(scratch_.size());
    std::merge(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(kept),
               scratch_.begin() + static_cast<std::ptrdiff_t>(kept), scratch_.end(), opaqueOrder_.begin(),
               before);

    for (uint32_t i : staleRecords_) records_[i].stale = false;
    staleRecords_.clear();
    orderDirty_ = readAll_ = false;
}

//-----------------------------------------------------------------------------
// [SECTION] Drawing a pass
//-----------------------------------------------------------------------------

void RenderWorld::BuildPassFromRecords(const Camera& cam) {
    PassView v;
    if (!BeginPass(cam, v)) return;
    RenderFrame& f = frame_;
    const LayerMask mask = v.mask;
    auto worldBounds = [](Record& r) -> const Mat4& {
        const Mat4& world = r.transform->LocalToWorld();
        const uint32_t version = r.transform->worldVersion();
        if (!r.boundsValid || version != r.worldVersion) {
            r.world = TransformBounds(r.local, world);
            r.worldVersion = version;
            r.boundsValid = true;
        }
        return world;
    };

    AddParticlesAndShadows(v);
    for (uint32_t i : blendedRecords_) {
        Record& r = records_[i];
        if (!mask.Contains(r.layer)) continue;
        const Mat4& world = worldBounds(r);
        if (!(r.counted ? Visible(v, r.world) : v.frustum.Intersects(r.world))) continue;
        const uint32_t t = static_cast<uint32_t>(temp_.size());
        temp_.push_back({world, Color::White()});
        PushItem(r.mesh.get(), r.material.get(), r.firstIndex, r.indexCount, t, 1, v.Depth(r.world.center));
    }

    // Opaque particles or shadows (rare) have to be sorted in: then everything opaque is.
    const bool direct = opaque_.empty();
    v.pass.firstPacket = static_cast<uint32_t>(f.packets.size());
    size_t last = SIZE_MAX;
    for (uint32_t i : opaqueOrder_) {
        Record& r = records_[i];
        if (!mask.Contains(r.layer)) continue;
        const Mat4& world = worldBounds(r);
        if (!(r.counted ? Visible(v, r.world) : v.frustum.Intersects(r.world))) continue;
        if (!direct) {
            const uint32_t t = static_cast<uint32_t>(temp_.size());
            temp_.push_back({world, Color::White()});
            PushItem(r.mesh.get(), r.material.get(), r.firstIndex, r.indexCount, t, 1, 0);
            continue;
        }
        if (last == SIZE_MAX || f.packets[last].mesh != r.mesh.get() ||
            f.packets[last].material != r.material.get() || f.packets[last].firstIndex != r.firstIndex ||
            f.packets[last].indexCount != r.indexCount) {
            last = f.packets.size();
            DrawPacket& p = f.packets.emplace_back();
            p.mesh = r.mesh.get();
            p.material = r.material.get();
            p.firstIndex = r.firstIndex;
            p.indexCount = r.indexCount;
            p.firstInstance = static_cast<uint32_t>(f.instances.size());
            ++stats_.drawCalls;
        }
        f.instances.push_back({world, Color::White()});
        ++f.packets[last].instanceCount;
        ++stats_.instances;
        stats_.triangles += static_cast<int>(r.indexCount / 3);
    }
    FinishPass(v, direct);
}

} // namespace engine
