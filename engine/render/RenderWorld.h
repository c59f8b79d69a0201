// The render world: the engine system that knows every camera, light, renderer, world-bend
// controller and overlay of the running engine, keeps particles moving, and each frame turns them
// into a culled, sorted and instanced `RenderFrame` for a GPU backend. It works without a backend
// (headless game, tests): then it simulates particles and keeps the settings, but draws nothing.
//
// Mesh renderers and merged static geometry are kept as draw records in key order between frames
// (RenderWorld_Records.cpp): a frame culls and instances them in that order, and only a record
// whose renderer changed is read again and put back in place. Moving objects cost their bounds
// and their instance, not a sort.
//
// [SECTION] Registration   [SECTION] Frame building
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Culling.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Renderer;
class MeshRenderer;
class StaticBatch;
class ParticleSystem;
class BlobShadow;
class Light;

class RenderWorld : public System {
public:
    /// Joins `engine`'s frame and takes in the cameras, lights and renderers that are already
    /// enabled. Destroy it before the engine.
    explicit RenderWorld(Engine& engine);
    ~RenderWorld() override;
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    /// The render world of the current engine, or null when none is installed.
    static RenderWorld* Find();

    RenderSettings& settings() { return settings_; }
    /// The backend that draws each frame (not owned); null draws nothing.
    void SetBackend(RenderBackend* backend) { backend_ = backend; }
    RenderBackend* backend() const { return backend_; }

    /// Overlays drawn after the 3D world, by `OverlayOrder`. A system of the engine that is an
    /// `OverlaySource` (the user interface) is found by itself; others register here.
    void AddOverlaySource(OverlaySource* source);
    void RemoveOverlaySource(OverlaySource* source);

    /// The bend the shaders use: the first enabled world-bend controller's, or off.
    WorldBendState bend() const;
    /// The first camera to draw on the screen (lowest depth; texture cameras do not count), or null.
    Camera* mainCamera() const;

    /// Builds this frame's draw lists for the engine's screen size (the `Render` hook does it
    /// before handing the frame to the backend; tests call it directly).
    const RenderFrame& BuildFrame();
    const RenderFrame& frame() const { return frame_; }
    const RenderStats& stats() const { return stats_; }

    /// Builds frames from the draw records kept between frames. False: every renderer is read,
    /// culled and sorted afresh each frame, the plain way (tests compare the two; the benchmark
    /// prints both). = true
    bool keepDrawRecords = true;
    /// Draw records read again (new, or their renderer changed) in the last `BuildFrame`.
    int recordsRefreshed() const { return recordsRefreshed_; }

    /// The engine's soft round dot (alpha8) and the unit quad, shared by particles and shadows.
    const TextureRef& softDotTexture() const { return softDot_; }
    const MeshRef& quadMesh() const { return quad_; }

    // System
    void Animate(float deltaSeconds, float unscaledDeltaSeconds) override;
    void Render() override;
    /// After the other systems, so the user interface has laid out its frame. = 100
    int SystemOrder() const override { return 100; }

    // [SECTION] Registration: called by the components as they are enabled and disabled.
    void Add(Renderer* renderer);
    void Remove(Renderer* renderer);
    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(Light* light);
    void Remove(Light* light);
    void Add(WorldBend* bend);
    void Remove(WorldBend* bend);

private:
    friend void RendererFieldChanged(Renderer* renderer);
    struct Item {
        const Mesh* mesh;
        const Material* material;
        uint32_t firstIndex, indexCount;
        uint32_t tempFirst, tempCount;
        float depth;
    };
    enum List : int { kMeshes, kBatches, kParticles, kShadows, kCameras, kLights, kBends };

    template <class T>
    void AddTo(std::vector<T*>& list, int listId, T* item);
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item);
    template <class T>
    static void Forget(std::vector<T*>& list);
    // What a pass is drawn with, shared by both ways of building it.
    struct PassView {
        CameraPass pass;
        ViewFrustum frustum;
        Vec3 right, up, forward;
        LayerMask mask;
        float Depth(Vec3 p) const { return Vec3::Dot(p - pass.position, forward); }
    };
    bool BeginPass(const Camera& camera, PassView& view);
    void FinishPass(PassView& view, bool opaqueEmitted);
    bool Visible(const PassView& view, const Bounds& bounds);
    void AddParticlesAndShadows(const PassView& view);
    void BuildPassAfresh(const Camera& camera);
    void PushItem(const Mesh* mesh, const Material* material, uint32_t first, uint32_t count,
                  uint32_t tempFirst, uint32_t tempCount, float depth);
    void EmitPackets(std::vector<Item>& items, bool merge);

    // [SECTION] Draw records (RenderWorld_Records.cpp)
    /// What one mesh renderer, or one run of a merged mesh, draws: read from its renderer when it
    /// is new or changed, with the world bounds it had at its transform's last world version.
    struct Record {
        Renderer* renderer = nullptr; ///< null: a free record
        const Transform* transform = nullptr;
        MeshRef mesh; ///< held, so no other mesh can take its address while the record lives
        MaterialRef material;
        uint64_t materialUid = 0, meshUid = 0;
        uint32_t firstIndex = 0, indexCount = 0;
        uint64_t sequence = 0; ///< orders equal keys: the record made first comes first
        Bounds local, world;
        uint32_t worldVersion = 0;
        int layer = 0, renderQueue = 0;
        ShaderKind shader = ShaderKind::lit;
        BlendMode blend = BlendMode::opaque;
        bool boundsValid = false;
        bool drawn = false;       ///< drawable and not covered by a merged mesh
        bool stale = false;       ///< to be read again from its renderer
        bool batchSource = false; ///< merged into a static batch: its changes change the batch's runs
        bool batchRun = false;    ///< a run of a merged mesh (owned by the world, not the renderer)
        bool counted = true;      ///< counts in the stats (a merged mesh once, not once a run)
    };
    int NewRecord(Renderer* renderer);
    void FreeRecord(int index);
    void MarkStale(int index);
    void SyncRecords();
    void ReadRecord(Record& record);
    void MakeBatchRuns();
    bool OrderedBefore(uint32_t a, uint32_t b) const;
    void BuildPassFromRecords(const Camera& camera);

    Engine& engine_;
    RenderSettings settings_;
    RenderBackend* backend_ = nullptr;
    // Renderers are kept as the base type: one may leave while its derived part is already gone.
    std::vector<Renderer*> meshes_, batches_, particles_, shadows_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<WorldBend*> bends_;
    std::vector<OverlaySource*> overlays_, overlayOrder_;
    std::vector<Camera*> cameraOrder_;

    RenderFrame frame_;
    RenderStats stats_;
    std::vector<Item> opaque_, blended_;
    std::vector<InstanceData> temp_;

    std::vector<Record> records_;
    std::vector<uint32_t> freeRecords_, staleRecords_, batchRuns_;
    std::vector<uint32_t> opaqueOrder_, blendedRecords_, scratch_;
    uint64_t nextSequence_ = 0;
    bool orderDirty_ = false, readAll_ = true;
    uint32_t meshEpoch_ = 0, layerEpoch_ = 0, batchEpoch_ = 0;
    int recordsRefreshed_ = 0;

    TextureRef softDot_;
    MeshRef quad_;
    MaterialRef particleMaterial_, shadowMaterial_;
};

} // namespace engine
