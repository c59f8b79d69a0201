// The render world: the engine system that knows every camera, light, renderer, world-bend
// controller and overlay of the running engine, keeps particles moving, and each frame turns them
// into a culled, sorted and instanced `RenderFrame` for a GPU backend. It works without a backend
// (headless game, tests): then it simulates particles and keeps the settings, but draws nothing.
//
// [SECTION] Registration   [SECTION] Frame building
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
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
    struct Item {
        const Mesh* mesh;
        const Material* material;
        uint32_t firstIndex, indexCount;
        uint32_t tempFirst, tempCount;
        float depth;
    };
    enum List : int { kMeshes, kBatches, kParticles, kShadows, kCameras, kLights, kBends };

    template <class T>
    static void AddTo(std::vector<T*>& list, int listId, T* item);
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T* item);
    template <class T>
    static void Forget(std::vector<T*>& list);
    void BuildPass(const Camera& camera);
    void PushItem(const Mesh* mesh, const Material* material, uint32_t first, uint32_t count,
                  uint32_t tempFirst, uint32_t tempCount, float depth);
    void EmitPackets(std::vector<Item>& items, bool merge);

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

    TextureRef softDot_;
    MeshRef quad_;
    MaterialRef particleMaterial_, shadowMaterial_;
};

} // namespace engine
