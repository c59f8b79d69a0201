// The 2D overlay that the user interface hands to the renderer each frame: textured, coloured
// triangles in screen pixels (origin bottom left), split into commands by texture and clip rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Vertex2D {
    Vec2 position;  ///< screen pixels
    Vec2 uv;        ///< texture coordinates, 0..1, v up
    uint32_t color; ///< RGBA8, R in the lowest byte
};

struct DrawCommand2D {
    const Texture* texture = nullptr; ///< null: plain colour
    Rect clip;                        ///< scissor in screen pixels; width 0 means none
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    static uint32_t PackColor(Color c) {
        auto b = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
        return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
    }
};

/// Whatever builds an overlay (the user-interface system) registers as a source; the renderer
/// draws every source's list after the 3D world, in `OverlayOrder` order.
class OverlaySource {
public:
    virtual ~OverlaySource() = default;
    virtual const DrawList2D& BuildOverlay(int screenWidth, int screenHeight) = 0;
    virtual int OverlayOrder() const { return 0; }
};

} // namespace engine
