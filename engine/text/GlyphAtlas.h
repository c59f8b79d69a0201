// The glyph atlas: every glyph drawn so far, rasterised once per pixel size into alpha8 texture
// pages that the renderer draws as vertex colour times coverage. A full page opens another; when
// the last allowed page is full the atlas starts over (its generation changes and every user
// looks its glyphs up again), so any amount of text keeps working.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/text/Font.h"

namespace engine {

struct AtlasGlyph {
    const Texture* texture = nullptr; ///< null: nothing to draw (a space, or a glyph too big)
    Rect uv;                          ///< 0..1, v up
    int width = 0, height = 0;        ///< bitmap size in pixels
    int left = 0, top = 0;            ///< bitmap offset from the pen position, y up
};

class GlyphAtlas {
public:
    /// `pageSize` pixels square per page, at most `maxPages` pages. = 1024, 4
    explicit GlyphAtlas(int pageSize = 1024, int maxPages = 4);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// The glyph at `pixelSize`, rasterised and uploaded on first use. Stays valid until the
    /// generation changes.
    const AtlasGlyph& Get(const Font& font, uint32_t glyph, int pixelSize);

    const std::vector<TextureRef>& pages() const { return pages_; }
    /// Changes each time the atlas starts over.
    uint32_t generation() const { return generation_; }
    size_t glyphCount() const { return glyphs_.size(); }
    int pageSize() const { return pageSize_; }

private:
    struct Key {
        uint64_t font;
        uint32_t glyph;
        int32_t size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t h =
                k.font * 0x9E3779B97F4A7C15ull ^ (uint64_t{k.glyph} << 20) ^ static_cast<uint32_t>(k.size);
            return static_cast<size_t>(h ^ (h >> 29));
        }
    };
    struct Shelf {
        int y, height, x;
    };
    bool Place(int width, int height, int& page, int& x, int& y);
    void StartOver();

    int pageSize_, maxPages_;
    std::vector<TextureRef> pages_;
    std::vector<std::vector<Shelf>> shelves_; // per page
    std::vector<int> pageFill_;               // per page: first free row from the top
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
    GlyphBitmap scratch_;
    uint32_t generation_ = 1;
};

} // namespace engine
