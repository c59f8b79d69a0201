// Builds the frame's 2D draw list: graphics add textured, coloured triangles in screen pixels and
// the painter starts a new command only when the texture or the clip rectangle changes.
#pragma once

#include <cstdint>

#include "engine/render/DrawList2D.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Affine2.h"

namespace engine {

/// What a graphic needs to draw itself this frame.
struct UiGeometry {
    Affine2 toScreen;         ///< the element's local units to screen pixels
    Rect rect;                ///< the element's rectangle, local units
    float alpha = 1;          ///< opacity of the enclosing canvas groups
    float canvasScale = 1;    ///< screen pixels per canvas unit (texts rasterise at this size)
};

class UiPainter {
public:
    UiPainter(DrawList2D& list, GlyphAtlas& atlas) : list_(list), atlas_(atlas) {}

    GlyphAtlas& atlas() { return atlas_; }
    DrawList2D& list() { return list_; }
    /// Clip for what follows, in screen pixels; width 0: none.
    void SetClip(const Rect& clip) { clip_ = clip; }

    /// Reserves `vertexCount` vertices drawn with `texture` (null: plain colour) and returns the
    /// index of the first; add the triangles with `Triangle` using indices relative to it.
    uint32_t Begin(const Texture* texture, uint32_t vertexCount);
    void Vertex(Vec2 position, Vec2 uv, uint32_t color) { list_.vertices.push_back({position, uv, color}); }
    void Triangle(uint32_t base, uint32_t i0, uint32_t i1, uint32_t i2);
    /// Corners lower left, upper left, upper right, lower right, with their uvs.
    void Quad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], uint32_t color);
    /// An axis-aligned rectangle of the element's local frame.
    void LocalRect(const Texture* texture, const Affine2& toScreen, const Rect& local, const Rect& uv, uint32_t color);

private:
    DrawList2D& list_;
    GlyphAtlas& atlas_;
    Rect clip_;
};

}  // namespace engine
