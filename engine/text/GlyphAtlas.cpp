// Shelf packing of glyph bitmaps into alpha8 pages.
#include "engine/text/GlyphAtlas.h"

#include <algorithm>

namespace engine {

namespace {
// Glyphs are rasterised on first request, packed into horizontal shelves on square pages and
// remembered by font, glyph and size. Get looks in the map, then renders into a shared scratch
// bitmap, asks Place for a spot and copies the pixels in. When no page has room and no more may be
// opened, StartOver empties them all and raises the generation, which makes earlier entries and
// their coordinates invalid.
constexpr int kPadding = 1; // empty pixels around each glyph so filtering never bleeds
}

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages)
    : pageSize_(std::clamp(pageSize, 64, 4096)), maxPages_(std::max(1, maxPages)) {}

bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
    const int w = width + 2 * kPadding, h = height + 2 * kPadding;
    if (w > pageSize_ || h > pageSize_) return false;
    for (int p = 0; p < static_cast<int>(pages_.size()); ++p) {
        // The lowest shelf that is tall enough without wasting more than a third of its height.
        Shelf* best = nullptr;
        // A padded height of 20 accepts shelves 20 to 30 pixels high, so small glyphs do not use
        // up tall shelves.
        for (Shelf& s : shelves_[p])
            if (s.height >= h && s.height * 2 <= h * 3 && s.x + w <= pageSize_ &&
                (!best || s.height < best->height))
                best = &s;
        // Otherwise a new shelf of exactly this height is opened below the last one, if the page
        // has the rows left.
        if (!best && pageFill_[p] + h <= pageSize_) {
            shelves_[p].push_back({pageFill_[p], h, 0});
            pageFill_[p] += h;
            best = &shelves_[p].back();
        }
        if (best) {
            page = p;
            x = best->x + kPadding;
            y = best->y + kPadding;
            best->x += w;
            return true;
        }
    }
    if (static_cast<int>(pages_.size()) >= maxPages_) return false;
    auto texture = std::make_shared<Texture>(pageSize_, pageSize_, Texture::Format::alpha8);
    texture->name = "glyphs" + std::to_string(pages_.size());
    pages_.push_back(std::move(texture));
    shelves_.emplace_back();
    pageFill_.push_back(0);
    // This recurses once at most: the size check above guarantees that the glyph fits on the empty
    // page just added.
    return Place(width, height, page, x, y);
}

void GlyphAtlas::StartOver() {
    glyphs_.clear();
    // The pages are kept and blanked, so pointers to their textures stay good although the glyph
    // entries are gone.
    for (size_t p = 0; p < pages_.size(); ++p) {
        std::fill(pages_[p]->pixels().begin(), pages_[p]->pixels().end(), uint8_t{0});
        pages_[p]->MarkChanged();
        shelves_[p].clear();
        pageFill_[p] = 0;
    }
    ++generation_;
}

const AtlasGlyph& GlyphAtlas::Get(const Font& font, uint32_t glyph, int pixelSize) {
    const Key key{font.uid(), glyph, pixelSize};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    AtlasGlyph entry;
    if (font.RenderGlyph(glyph, pixelSize, scratch_) && scratch_.width > 0 && scratch_.height > 0) {
        int page = 0, x = 0, y = 0;
        bool placed = Place(scratch_.width, scratch_.height, page, x, y);
        // Only a glyph that would fit on an empty page is worth starting over for; an oversized
        // one would wipe the atlas and still fail.
        if (!placed && scratch_.width + 2 * kPadding <= pageSize_ &&
            scratch_.height + 2 * kPadding <= pageSize_) {
            StartOver();
            placed = Place(scratch_.width, scratch_.height, page, x, y);
        }
        if (placed) {
            Texture& tex = *pages_[page];
            // The bitmap comes top row first; texture row 0 is the bottom.
            for (int r = 0; r < scratch_.height; ++r) {
                const uint8_t* src = scratch_.pixels.data() + static_cast<size_t>(r) * scratch_.width;
                // Place counts y from the top, so rows are flipped: on a 1024 page, y = 1 and r =
                // 0 write to texture row 1022.
                uint8_t* dst =
                    tex.pixels().data() + static_cast<size_t>(pageSize_ - 1 - (y + r)) * pageSize_ + x;
                std::copy(src, src + scratch_.width, dst);
            }
            tex.MarkChanged();
            const float inv = 1.0f / static_cast<float>(pageSize_);
            entry.texture = &tex;
            entry.uv = {x * inv, (pageSize_ - y - scratch_.height) * inv, scratch_.width * inv,
                        scratch_.height * inv};
            entry.width = scratch_.width;
            entry.height = scratch_.height;
            entry.left = scratch_.left;
            entry.top = scratch_.top;
        }
    }
    // Blank and failed glyphs are stored too, with a null texture, so they are not rasterised
    // again on each request. References into the map survive later insertions.
    return glyphs_.emplace(key, entry).first->second;
}

} // namespace engine
