// The render world: registration, particle upkeep and frame building.
//
// [SECTION] Setup   [SECTION] Registration   [SECTION] Frame building
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Culling.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/StaticBatch.h"

namespace engine {

//-----------------------------------------------------------------------------
// [SECTION] Setup
//-----------------------------------------------------------------------------

namespace {
// Components look the world up every time they are enabled (a segment shown enables hundreds):
// the last world made answers without a search while its engine is the current one.
RenderWorld* g_latest = nullptr;
// The engine `g_latest` was made for. `Find` compares it with the current engine, so the shortcut
// does not answer with the world of another engine.
const Engine* g_latestEngine = nullptr;
} // namespace

// The quad and the two fallback materials are made before the world joins the engine's systems. A
// world made later takes over the shortcut of `Find` from an earlier one.
RenderWorld::RenderWorld(Engine& engine) : engine_(engine) {
    softDot_ = ProceduralTextures::SoftDot();
    quad_ = Primitives::Quad();
    quad_->name = "unit quad";
    particleMaterial_ = std::make_shared<Material>(Color::White(), ShaderKind::unlit, BlendMode::alpha);
    particleMaterial_->name = "particles";
    particleMaterial_->texture = softDot_;
    shadowMaterial_ = std::make_shared<Material>(Color::White(), ShaderKind::unlit, BlendMode::alpha);
    shadowMaterial_->name = "blob shadow";
    shadowMaterial_->texture = softDot_;
    shadowMaterial_->renderQueue = -10; // under the particles and every other blended thing
    engine_.AddSystem(this);
    g_latest = this;
    g_latestEngine = &engine_;

    // Whatever was enabled before the world existed joins now.
    auto join = [this](auto tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        // `tag` is a null pointer that just carries a type: it picks T, and through T both the
        // search and the `Add` overload.
        std::vector<T*> found;
        engine_.FindObjectsOfType<T>(found);
        for (T* c : found)
            if (c->isActiveAndEnabled()) Add(c);
    };
    join(static_cast<Renderer*>(nullptr));
    join(static_cast<Camera*>(nullptr));
    join(static_cast<Light*>(nullptr));
    join(static_cast<WorldBend*>(nullptr));
}

// Listed components can outlive the world, so after leaving the engine it resets their slots.
// Otherwise a later field change or removal would follow a pointer to a world that is gone.
RenderWorld::~RenderWorld() {
    engine_.RemoveSystem(this);
    // If a newer world has taken the shortcut, it stays with that one.
    if (g_latest == this) g_latest = nullptr, g_latestEngine = nullptr;
    for (auto* list : {&meshes_, &batches_, &particles_, &shadows_}) Forget(*list);
    Forget(cameras_);
    Forget(lights_);
    Forget(bends_);
}

RenderWorld* RenderWorld::Find() {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    // Both must hold: a world exists, and it belongs to the engine that is current now. Otherwise
    // the engine's systems are searched.
    if (g_latest && g_latestEngine == e) return g_latest;
    return e->GetSystem<RenderWorld>();
}

void RenderWorld::AddOverlaySource(OverlaySource* source) {
    // Null and repeated sources are ignored, so registering twice does not draw an overlay twice.
    if (source && std::find(overlays_.begin(), overlays_.end(), source) == overlays_.end())
        overlays_.push_back(source);
}

void RenderWorld::RemoveOverlaySource(OverlaySource* source) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), source), overlays_.end());
}

WorldBendState RenderWorld::bend() const {
    // With no controller listed the state stays at its defaults; otherwise the front of the list
    // decides and the others have no effect.
    if (bends_.empty()) return {};
    const WorldBend* b = bends_.front();
    return {true, b->bend, b->bias};
}

Camera* RenderWorld::mainCamera() const {
    Camera* best = nullptr;
    // The comparison is strict, so of two screen cameras with equal depth the one listed earlier
    // stays.
    for (Camera* c : cameras_)
        if (!c->targetTexture && (!best || c->depth < best->depth)) best = c;
    return best;
}

void RenderWorld::Animate(float dt, float unscaledDt) {
    for (Renderer* r : particles_) {
        // The cast holds because `Add` puts a renderer in this list just when its kind is
        // `particles`.
        auto* p = static_cast<ParticleSystem*>(r);
        p->Simulate(p->unscaledTime ? unscaledDt : dt);
    }
}

void RenderWorld::Render() {
    // Without a backend nothing is built either: `frame_` and `stats_` keep what the last direct
    // `BuildFrame` left in them.
    if (!backend_) return;
    BuildFrame();
    backend_->Draw(frame_);
}

//-----------------------------------------------------------------------------
// [SECTION] Registration
//-----------------------------------------------------------------------------

template <class T>
void RenderWorld::AddTo(std::vector<T*>& list, int listId, T* item) {
    // An index of 0 or more means the component is already listed, so adding it again changes
    // nothing. A component has one slot and can therefore be in one list at a time.
    RenderSlot& slot = item->slot_;
    if (slot.index >= 0) return;
    slot.world = this;
    slot.list = listId;
    // Taken before the push, the size is the position the item is about to get: with 3 items
    // listed, the new one gets index 3.
    slot.index = static_cast<int>(list.size());
    list.push_back(item);
}

template <class T>
void RenderWorld::RemoveFrom(std::vector<T*>& list, T* item) {
    RenderSlot& slot = item->slot_;
    int i = slot.index;
    // The slot must point at this very item in this very list; an unlisted component, or one whose
    // index belongs elsewhere, is left alone.
    if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != item) return;
    // The last item fills the gap, so removal takes constant time but does not keep the order: A,
    // B, C without A becomes C, B.
    list[i] = list.back();
    list[i]->slot_.index = i;
    list.pop_back();
    // This has to come after the moved item's index is written: when the item was itself the last
    // one, that write went to its own slot and would leave it looking listed.
    slot.index = slot.list = -1;
    slot.world = nullptr;
}

template <class T>
void RenderWorld::Forget(std::vector<T*>& list) {
    // Unlike `RemoveFrom`, this also drops the record number, and it does not free the records
    // themselves: it runs while the world is being destroyed.
    for (T* item : list) {
        item->slot_.index = item->slot_.list = item->slot_.entry = -1;
        item->slot_.world = nullptr;
    }
    list.clear();
}

void RenderWorld::Add(Renderer* r) {
    switch (r->renderKind()) {
    case Renderer::Kind::mesh:
        // Checked here as well as in `AddTo`, which returns silently: without this line a second
        // `Add` would still make a second record and the mesh would be drawn twice.
        if (r->slot_.index >= 0) break;
        AddTo(meshes_, kMeshes, r);
        // The new record starts out stale, so the renderer's mesh and material are read at the
        // next `SyncRecords`, not here.
        r->slot_.entry = NewRecord(r);
        break;
    case Renderer::Kind::batch:
        AddTo(batches_, kBatches, r);
        readAll_ = true; // what it covers draws merged now
        break;
    case Renderer::Kind::particles:
        AddTo(particles_, kParticles, r);
        break;
    case Renderer::Kind::shadow:
        AddTo(shadows_, kShadows, r);
        break;
    case Renderer::Kind::other:
        break;
    }
}

// By the list it joined, not its kind: a renderer may leave from its base destructor.
void RenderWorld::Remove(Renderer* r) {
    switch (r->slot_.list) {
    case kMeshes:
        // The record is freed while its number is still known. If the renderer was merged into a
        // batch, freeing it also asks for the batch runs to be cut again.
        if (r->slot_.entry >= 0) FreeRecord(r->slot_.entry);
        r->slot_.entry = -1;
        RemoveFrom(meshes_, r);
        break;
    case kBatches:
        RemoveFrom(batches_, r);
        // The runs are cut from the batches still listed, so the next sync drops this batch's runs
        // and lets its pieces draw on their own.
        readAll_ = true;
        break;
    case kParticles:
        RemoveFrom(particles_, r);
        break;
    case kShadows:
        RemoveFrom(shadows_, r);
        break;
    // A renderer that was not listed, or has already left, has list -1 and ends here, so removing
    // it twice does nothing.
    default:
        break;
    }
}

void RenderWorld::Add(Camera* c) {
    AddTo(cameras_, kCameras, c);
}
void RenderWorld::Remove(Camera* c) {
    RemoveFrom(cameras_, c);
}
void RenderWorld::Add(Light* l) {
    AddTo(lights_, kLights, l);
}
void RenderWorld::Remove(Light* l) {
    RemoveFrom(lights_, l);
}
void RenderWorld::Add(WorldBend* b) {
    AddTo(bends_, kBends, b);
}
void RenderWorld::Remove(WorldBend* b) {
    RemoveFrom(bends_, b);
}

//-----------------------------------------------------------------------------
// [SECTION] Frame building
//-----------------------------------------------------------------------------

const RenderFrame& RenderWorld::BuildFrame() {
    // The frame is one reused object: the returned reference, and the packets and instances in it,
    // hold until the next build.
    RenderFrame& f = frame_;
    // At least one pixel each way, so a screen of size zero still gives the cameras and overlays a
    // usable size.
    f.width = std::max(engine_.screen().width, 1);
    f.height = std::max(engine_.screen().height, 1);
    f.settings = &settings_;
    f.bend = bend();
    f.passes.clear();
    f.packets.clear();
    f.instances.clear();
    f.overlays.clear();
    stats_ = {};

    f.lightColor = Color::Black();
    f.lightDirection = {0, -1, 0};
    if (!lights_.empty()) {
        const Light* l = lights_.front();
        f.lightDirection = l->direction();
        // A negative intensity counts as 0 and gives black. There is no upper limit: a red of 0.8
        // at intensity 1.5 becomes 1.2.
        float k = std::max(l->intensity, 0.0f);
        f.lightColor = {l->color.r * k, l->color.g * k, l->color.b * k, 1};
    }

    // Once per frame and before the first camera, because the passes of all cameras read the same
    // records.
    if (keepDrawRecords) SyncRecords();
    // A copy is sorted, not `cameras_` itself: each camera's slot holds its position in that list,
    // and sorting it would make those positions wrong.
    cameraOrder_.assign(cameras_.begin(), cameras_.end());
    std::sort(cameraOrder_.begin(), cameraOrder_.end(),
              [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cameraOrder_) {
        // On-demand drawing applies to cameras with a target texture; a screen camera ignores the
        // flag. One request is used up by one build, even if the pass then turns out to have
        // nothing to draw into.
        if (c->targetTexture && c->renderOnDemand) {
            if (!c->renderRequested_) continue;
            c->renderRequested_ = false;
        }
        if (keepDrawRecords)
            BuildPassFromRecords(*c);
        else
            BuildPassAfresh(*c);
    }
    // Passes are counted, so cameras that were skipped or had no usable viewport are not included.
    stats_.cameras = static_cast<int>(f.passes.size());

    overlayOrder_.assign(overlays_.begin(), overlays_.end());
    // The engine's own overlay source joins the copy, not `overlays_`, and is looked for first so
    // that one also registered by hand is not drawn twice.
    if (auto* ui = engine_.GetSystem<OverlaySource>();
        ui && std::find(overlayOrder_.begin(), overlayOrder_.end(), ui) == overlayOrder_.end())
        overlayOrder_.push_back(ui);
    // A handful of sources: an insertion sort keeps equal orders as registered, and unlike
    // std::stable_sort it never allocates.
    for (size_t i = 1; i < overlayOrder_.size(); ++i)
        for (size_t j = i; j > 0 && overlayOrder_[j]->OverlayOrder() < overlayOrder_[j - 1]->OverlayOrder();
             --j)
            std::swap(overlayOrder_[j], overlayOrder_[j - 1]);
    for (OverlaySource* o : overlayOrder_) {
        const DrawList2D& list = o->BuildOverlay(f.width, f.height);
        if (list.commands.empty()) continue;
        // The frame keeps the address of the source's list, so that list has to stay in place and
        // unchanged until the backend has drawn it.
        f.overlays.push_back(&list);
        for (const DrawCommand2D& c : list.commands) stats_.drawCalls += c.indexCount > 0 ? 1 : 0;
    }
    return f;
}

void RenderWorld::PushItem(const Mesh* mesh, const Material* material, uint32_t first, uint32_t count,
                           uint32_t tempFirst, uint32_t tempCount, float depth) {
    // The instances are named by their position in `temp_`, not by pointer, because `temp_` may
    // move in memory as it grows during the pass.
    Item it{mesh, material, first, count, tempFirst, tempCount, depth};
    (material->isBlended() ? blended_ : opaque_).push_back(it);
}

// Fills the view and empties the working lists shared by all passes, so one pass must be finished
// before the next begins. On false no pass has been added and the caller must stop.
bool RenderWorld::BeginPass(const Camera& cam, PassView& v) {
    const RenderFrame& f = frame_;
    CameraPass& pass = v.pass;
    const Rect r = cam.rect;
    const Texture* target =
        cam.targetTexture && cam.targetTexture->isRenderTarget() ? cam.targetTexture.get() : nullptr;
    if (cam.targetTexture && !target) return false; // a texture of pixels is not drawn into
    const float w = target ? static_cast<float>(target->width()) : static_cast<float>(f.width);
    const float h = target ? static_cast<float>(target->height()) : static_cast<float>(f.height);
    pass.target = target;
    // The camera's rect is in fractions of the target: x 0.5, y 0, width 0.5, height 1 on 1920 x
    // 1080 gives the right half, 960 pixels wide from x 960.
    pass.viewport = {Clamp01(r.x) * w, Clamp01(r.y) * h, Clamp01(r.width) * w, Clamp01(r.height) * h};
    // Less than a pixel shows nothing, and leaving here also keeps a zero height out of the
    // division below.
    if (pass.viewport.width < 1 || pass.viewport.height < 1) return false;
    const float aspect = pass.viewport.width / pass.viewport.height;
    pass.view = cam.ViewMatrix();
    pass.projection = cam.ProjectionMatrix(aspect);
    pass.position = cam.transform().position();
    pass.clear = cam.clearFlags;
    // A camera that clears to the sky gets the fog colour here, which is what it clears to when no
    // skybox is set.
    pass.clearColor = cam.clearFlags == CameraClear::solidColor ? cam.backgroundColor : settings_.fogColor;
    // Culling takes the same bend the shaders use, so `f.bend` must be set before any pass begins.
    v.frustum = ViewFrustum::Perspective(pass.view, cam.fieldOfView, aspect, cam.nearClipPlane,
                                         cam.farClipPlane, f.bend, cam.lensShift);
    const Quat rot = cam.transform().rotation();
    // The camera's axes in world space: right and up turn particles towards it, forward measures
    // depth for sorting.
    v.right = rot * Vec3::Right();
    v.up = rot * Vec3::Up();
    v.forward = rot * Vec3::Forward();
    v.mask = cam.cullingMask;
    opaque_.clear();
    blended_.clear();
    temp_.clear();
    return true;
}

bool RenderWorld::Visible(const PassView& v, const Bounds& b) {
    if (v.frustum.Intersects(b)) {
        // Counted once per camera: a renderer seen by two cameras adds two.
        ++stats_.visibleRenderers;
        return true;
    }
    ++stats_.culledRenderers;
    return false;
}

// Opaque: grouped so that equal mesh and material become one instanced call. Blended: by queue,
// then far to near. The last keys only make the order of equal things the same every time.
void RenderWorld::FinishPass(PassView& v, bool opaqueEmitted) {
    RenderFrame& f = frame_;
    CameraPass& pass = v.pass;
    // When the caller has already written the opaque packets in order, it has set `firstPacket`
    // too, and `opaque_` is empty. Otherwise both happen here.
    if (!opaqueEmitted) {
        std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
            if (a.material->uid() != b.material->uid()) return a.material->uid() < b.material->uid();
            if (a.mesh->uid() != b.mesh->uid()) return a.mesh->uid() < b.mesh->uid();
            if (a.firstIndex != b.firstIndex) return a.firstIndex < b.firstIndex;
            return a.indexCount < b.indexCount;
        });
        pass.firstPacket = static_cast<uint32_t>(f.packets.size());
        EmitPackets(opaque_, true);
    }
    // With `firstPacket` 10 and 14 packets now in the frame, 4 are opaque. If the blended ones
    // bring it to 17, their count below is 17 - 10 - 4 = 3.
    pass.opaqueCount = static_cast<uint32_t>(f.packets.size()) - pass.firstPacket;
    std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) {
        // The queue outranks distance: the built-in shadow material at -10 comes before a material
        // at 0, however near the shadow is.
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.material->uid() != b.material->uid()) return a.material->uid() < b.material->uid();
        if (a.mesh->uid() != b.mesh->uid()) return a.mesh->uid() < b.mesh->uid();
        return a.firstIndex < b.firstIndex;
    });
    // Not merged: each blended item keeps its own packet, so its place in the back-to-front order
    // stays explicit.
    EmitPackets(blended_, false);
    pass.blendedCount = static_cast<uint32_t>(f.packets.size()) - pass.firstPacket - pass.opaqueCount;
    if (pass.clear == CameraClear::skybox && settings_.skybox) ++stats_.drawCalls;
    // The pass is copied into the frame, so this has to wait until its counts are final.
    f.passes.push_back(pass);
}

void RenderWorld::AddParticlesAndShadows(const PassView& v) {
    const Vec3 right = v.right, up = v.up, forward = v.forward;
    for (Renderer* rr : particles_) {
        auto* p = static_cast<ParticleSystem*>(rr);
        // Empty systems and hidden layers are passed over before the culling, so they count
        // neither as visible nor as culled.
        if (p->particleCount() == 0 || !v.mask.Contains(p->gameObject()->layer())) continue;
        if (!Visible(v, p->bounds())) continue;
        const Mat4 toWorld = p->SimulationToWorld();
        uint32_t t = static_cast<uint32_t>(temp_.size());
        const ParticleSystem::Particle* ps = p->particles();
        for (int i = 0; i < p->particleCount(); ++i) {
            const auto& q = ps[i];
            // Runs from 0 at birth to 1 at the end of life. With age 0.5 of 2 seconds it is 0.25;
            // a particle of size 0.4 and `endSize` 0 is then drawn at 0.4 * 0.75 = 0.3.
            float life = Clamp01(q.age / q.lifetime);
            float size = q.size * LerpUnclamped(1.0f, p->endSize, life);
            // `endColor` is a factor on the particle's own colour, reached gradually from white,
            // and not the colour it ends with.
            Color fade = Color::Lerp(Color::White(), p->endColor, life);
            Vec3 c = toWorld.MultiplyPoint(q.position);
            Mat4 m;
            for (int k = 0; k < 3; ++k) {
                // Elements 0, 4 and 8 start the three axis columns and 12 the position. Using the
                // camera's right and up as axes makes the quad face the camera.
                m.m[k] = right[k] * size;
                m.m[4 + k] = up[k] * size;
                m.m[8 + k] = forward[k];
                m.m[12 + k] = c[k];
            }
            temp_.push_back(
                {m, {q.color.r * fade.r, q.color.g * fade.g, q.color.b * fade.b, q.color.a * fade.a}});
        }
        const Material* mat = p->material ? p->material.get() : particleMaterial_.get();
        // The whole system is one item with one instance per particle. It is sorted against other
        // items by the centre of its bounds; its particles stay in their stored order.
        PushItem(quad_.get(), mat, 0, static_cast<uint32_t>(quad_->indices.size()), t,
                 static_cast<uint32_t>(temp_.size()) - t, v.Depth(p->bounds().center));
    }

    for (Renderer* rr : shadows_) {
        auto* s = static_cast<BlobShadow*>(rr);
        float alpha = s->currentOpacity();
        if (alpha <= 0.0f || !v.mask.Contains(s->gameObject()->layer())) continue;
        Mat4 m = s->DiscMatrix();
        // The disc is the shared unit quad placed by its matrix, so its bounds come from the
        // quad's.
        Bounds bounds = TransformBounds(quad_->bounds(), m);
        if (!Visible(v, bounds)) continue;
        uint32_t t = static_cast<uint32_t>(temp_.size());
        // The current opacity takes the place of the alpha in the shadow's own colour.
        temp_.push_back({m, {s->color.r, s->color.g, s->color.b, alpha}});
        const Material* mat = s->material ? s->material.get() : shadowMaterial_.get();
        PushItem(quad_.get(), mat, 0, static_cast<uint32_t>(quad_->indices.size()), t, 1,
                 v.Depth(bounds.center));
    }
}

// Every renderer read, culled and sorted afresh: the plain way, and the yardstick of the records.
void RenderWorld::BuildPassAfresh(const Camera& cam) {
    PassView v;
    if (!BeginPass(cam, v)) return;
    const LayerMask mask = v.mask;
    for (Renderer* rr : meshes_) {
        auto* m = static_cast<MeshRenderer*>(rr);
        if (!m->mesh || !m->material || m->material->shader == ShaderKind::sky || m->mesh->indices.empty())
            continue;
        if (!mask.Contains(m->gameObject()->layer())) continue;
        // A piece is left to its batch just when the batch is visible, its group and source entry
        // exist, the entry still names this renderer, and the batch covers it. If any of these
        // fails, the renderer draws itself.
        if (const StaticBatch* b = m->batch_.Get(); b && b->isVisible() && m->batchGroup_ >= 0) {
            const auto& groups = b->groups();
            if (m->batchGroup_ < static_cast<int>(groups.size())) {
                const auto& g = groups[m->batchGroup_];
                if (m->batchSource_ < static_cast<int>(g.sources.size()) &&
                    g.sources[m->batchSource_].renderer.Get() == m &&
                    b->Covers(g, g.sources[m->batchSource_]))
                    continue;
            }
        }
        const Mat4& world = m->transform().LocalToWorld();
        Bounds bounds = TransformBounds(m->mesh->bounds(), world);
        if (!Visible(v, bounds)) continue;
        uint32_t t = static_cast<uint32_t>(temp_.size());
        temp_.push_back({world, Color::White()});
        PushItem(m->mesh.get(), m->material.get(), 0, static_cast<uint32_t>(m->mesh->indices.size()), t, 1,
                 v.Depth(bounds.center));
    }

    for (Renderer* rr : batches_) {
        auto* b = static_cast<StaticBatch*>(rr);
        const Mat4& world = b->transform().LocalToWorld();
        for (const StaticBatch::Group& g : b->groups()) {
            if (!g.mesh || !g.material || !mask.Contains(g.layer)) continue;
            // A merged mesh all of whose pieces draw on their own is not drawn (nor counted).
            if (std::none_of(g.sources.begin(), g.sources.end(),
                             [&](const StaticBatch::Source& s) { return b->Covers(g, s); }))
                continue;
            // The bounds are those of the whole merged mesh, so its runs are culled together and
            // the mesh counts once in the stats.
            Bounds bounds = TransformBounds(g.mesh->bounds(), world);
            if (!Visible(v, bounds)) continue;
            uint32_t t = static_cast<uint32_t>(temp_.size());
            // One instance serves all runs of the group: if the covered pieces form two runs, two
            // items with different index ranges point at the same `t`.
            temp_.push_back({world, Color::White()});
            b->ForEachCoveredRun(g, [&](uint32_t first, uint32_t count) {
                PushItem(g.mesh.get(), g.material.get(), first, count, t, 1, v.Depth(bounds.center));
            });
        }
    }
    AddParticlesAndShadows(v);
    FinishPass(v, false);
}

void RenderWorld::EmitPackets(std::vector<Item>& items, bool merge) {
    RenderFrame& f = frame_;
    // Packets before this belong to earlier passes, or to the opaque part of this one, and must
    // not be extended.
    const size_t start = f.packets.size();
    for (const Item& it : items) {
        DrawPacket* last = f.packets.size() > start ? &f.packets.back() : nullptr;
        // Just the packet before is compared, so equal items merge only if sorting has put them
        // side by side. Ten equal crates in a row become one packet with ten instances.
        bool same = merge && last && last->mesh == it.mesh && last->material == it.material &&
                    last->firstIndex == it.firstIndex && last->indexCount == it.indexCount;
        if (!same) {
            DrawPacket p;
            p.mesh = it.mesh;
            p.material = it.material;
            p.firstIndex = it.firstIndex;
            p.indexCount = it.indexCount;
            // A packet's instances must lie together. They do, because those of each merged item
            // are appended before another packet starts.
            p.firstInstance = static_cast<uint32_t>(f.instances.size());
            f.packets.push_back(p);
            ++stats_.drawCalls;
            // Fetched again because the push may have moved the packets in memory.
            last = &f.packets.back();
        }
        f.instances.insert(f.instances.end(), temp_.begin() + it.tempFirst,
                           temp_.begin() + it.tempFirst + it.tempCount);
        last->instanceCount += it.tempCount;
        stats_.instances += static_cast<int>(it.tempCount);
        // Three indices make a triangle: 36 indices drawn for 10 instances add 12 * 10 = 120.
        stats_.triangles += static_cast<int>(it.indexCount / 3 * it.tempCount);
    }
}

} // namespace engine
