// Builds the frame's 2D draw list. Graphics add textured, coloured triangles in screen pixels,
// element by element in drawing order; the painter gathers them into as few draw commands as it
// can: an element joins an earlier command with the same texture and clip when nothing drawn
// since that command overlaps it (so the picture is the same as drawing in order). Elements
// entirely outside their clip are dropped. What an element added can be kept and added again in a
// later frame (`Replay`): the same triangles join the batches exactly as drawing it again would.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Affine2.h"

namespace engine {

/// What a graphic needs to draw itself this frame.
struct UiGeometry {
    Affine2 toScreen;      ///< the element's local units to screen pixels
    Rect rect;             ///< the element's rectangle, local units
    float alpha = 1;       ///< opacity of the enclosing canvas groups
    float canvasScale = 1; ///< screen pixels per canvas unit (texts rasterise at this size)
    float textScale = 1;   ///< the interface's text size factor (UiSystem::textScale)
};

class UiPainter {
public:
    explicit UiPainter(GlyphAtlas& atlas) : atlas_(atlas) {}

    GlyphAtlas& atlas() { return atlas_; }
    DrawList2D& list() { return *list_; }

    /// Starts a frame into `list` (cleared, its storage kept).
    void Reset(DrawList2D& list);
    /// Clip for the next element, in screen pixels; width 0: none.
    void SetClip(const Rect& clip);
    /// Starts an element; with `keep`, its pieces are kept until the next one starts (`pieces`).
    void BeginElement(bool keep);
    /// Closes the element being drawn; call after each graphic (and its mesh effect).
    void EndElement() { FlushItem(); }
    /// Writes the gathered commands and indices into the list.
    void Finish();

    /// A run of an element's triangles with one texture, as it joined a batch: `bounds` is what
    /// it covers on the screen inside the clip, its indices count from the element's first vertex.
    struct Piece {
        const Texture* texture;
        Rect bounds;
        uint32_t firstIndex, indexCount; // in `pieceIndices()`
    };
    /// What the element begun last added (after its EndElement): its vertices from
    /// `elementFirstVertex()` to the end of the list, the pieces that were not dropped, their indices.
    uint32_t elementFirstVertex() const { return elementFirstVertex_; }
    const std::vector<Piece>& pieces() const { return pieces_; }
    const std::vector<uint32_t>& pieceIndices() const { return pieceIndices_; }
    /// Adds an element as it was kept, drawn with the current clip (the one it was drawn with).
    void Replay(const Vertex2D* vertices, size_t vertexCount, const Piece* pieces, size_t pieceCount,
                const uint32_t* indices);

    // For graphics ------------------------------------------------------------
    /// Starts vertices drawn with `texture` (null: plain colour) and returns the index of the
    /// first; add the triangles with `Triangle` using indices relative to it.
    uint32_t Begin(const Texture* texture, uint32_t vertexCount);
    void Vertex(Vec2 position, Vec2 uv, uint32_t color) { list_->vertices.push_back({position, uv, color}); }
    void Triangle(uint32_t base, uint32_t i0, uint32_t i1, uint32_t i2) {
        scratch_.push_back(base + i0);
        scratch_.push_back(base + i1);
        scratch_.push_back(base + i2);
    }
    /// Corners lower left, upper left, upper right, lower right, with their uvs.
    void Quad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], uint32_t color);
    /// An axis-aligned rectangle of the element's local frame.
    void LocalRect(const Texture* texture, const Affine2& toScreen, const Rect& local, const Rect& uv,
                   uint32_t color);

private:
    // What a batch covers, as a few rectangles: precise enough that rows of a list or a grid of
    // buttons do not block each other, bounded so the search stays cheap.
    static constexpr int kParts = 8;
    struct Batch {
        const Texture* texture;
        Rect clip;
        std::array<Rect, kParts> parts; // screen pixels
        int partCount;
        size_t pool; // its indices: pool_[pool]
        bool Overlaps(const Rect& r) const;
        void Cover(const Rect& r);
    };
    void FlushItem();
    // Adds triangles covering `bounds` (indices + `offset`) to the latest batch they may join.
    void Join(const Texture* texture, const Rect& bounds, const uint32_t* indices, size_t count,
              uint32_t offset);

    GlyphAtlas& atlas_;
    DrawList2D* list_ = nullptr;
    Rect clip_;
    const Texture* itemTexture_ = nullptr;
    uint32_t itemFirstVertex_ = 0;
    bool itemOpen_ = false;
    std::vector<uint32_t> scratch_;
    uint32_t elementFirstVertex_ = 0;
    bool keep_ = false;
    std::vector<Piece> pieces_;
    std::vector<uint32_t> pieceIndices_;
    std::vector<Batch> batches_;
    std::vector<std::vector<uint32_t>> pool_;
};

} // namespace engine
