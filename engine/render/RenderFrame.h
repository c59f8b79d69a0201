// What one frame draws, as the render world hands it to a GPU backend: per camera, the sorted
// draw packets (one instanced call each), the per-instance data they point into, the sky and the
// 2D overlays. Built without allocation in a steady frame (every list keeps its capacity).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBend.h"

namespace engine {

/// Per-instance values: the object's world matrix and a colour multiplied into the material's.
struct InstanceData {
    Mat4 model;
    Color tint;
};

/// One draw call: `instanceCount` copies of a range of a mesh's indices with one material.
struct DrawPacket {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t firstIndex = 0, indexCount = 0;
    uint32_t firstInstance = 0, instanceCount = 0; ///< into `RenderFrame::instances`
};

struct CameraPass {
    Mat4 view, projection;
    Vec3 position;
    Rect viewport;                   ///< pixels, origin bottom left (of the target texture when there is one)
    const Texture* target = nullptr; ///< a render target texture; null: the screen
    CameraClear clear = CameraClear::skybox;
    Color clearColor;
    /// Packets of this pass: opaque ones first (grouped by material and mesh), then blended ones
    /// (back to front); the sky is drawn between the two.
    uint32_t firstPacket = 0, opaqueCount = 0, blendedCount = 0;
};

struct RenderFrame {
    int width = 0, height = 0; ///< pixels
    const RenderSettings* settings = nullptr;
    WorldBendState bend;
    Vec3 lightDirection{0, -1, 0}; ///< the direction light travels
    Color lightColor = Color::Black();
    std::vector<CameraPass> passes;
    std::vector<DrawPacket> packets;
    std::vector<InstanceData> instances;
    /// Drawn over everything, in order, in screen pixels.
    std::vector<const DrawList2D*> overlays;
};

/// What counts in a frame (for tests, the benchmark and the developer overlay).
struct RenderStats {
    int cameras = 0;
    int visibleRenderers = 0; ///< renderers that passed the culling
    int culledRenderers = 0;  ///< renderers the frustum dropped
    int drawCalls = 0;        ///< packets + sky + overlay commands
    int instances = 0;
    int triangles = 0;
};

/// A GPU backend draws a built frame. The render world calls it from its `Render` hook.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Draw(const RenderFrame& frame) = 0;
};

} // namespace engine
