// Text labels: shaping on change, glyph quads every frame.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Text::SetText(std::string_view value) {
    // Setting the same text again leaves the version alone, so neither the layout nor the measured
    // size is redone.
    if (value == text_) return;
    text_.assign(value);
    ++textVersion_;
}

// Gathers what the label's look depends on. The text goes in as its version number, which spares
// reading the whole string; a new style field has to be added here as well.
void Text::AddUiState(UiState& s) const {
    AddGraphicState(s);
    s.Add(font.get()), s.Add(fontSize), s.Add(lineSpacing), s.Add(resizeTextMinSize),
        s.Add(resizeTextMaxSize);
    // Packs the alignment into bits 0 to 7 and the four switches into bits 8 to 11. Rich text and
    // vertical overflow, on by default, give 256 + 1024 = 1280.
    s.Add(static_cast<uint32_t>(alignment) | uint32_t{richText} << 8 | uint32_t{horizontalOverflow} << 9 |
          uint32_t{verticalOverflow} << 10 | uint32_t{resizeTextForBestFit} << 11);
    s.Add(std::string_view(language)), s.Add(textVersion_);
}

TextSettings Text::Settings(const Key& key, int size) const {
    TextSettings s;
    s.font = key.font;
    // Canvas units become screen pixels: size 28 at scale 1.5 is shaped at 42.
    s.pixelSize = static_cast<float>(size) * key.scale;
    s.richText = key.richText;
    s.lineSpacing = key.lineSpacing;
    s.alignment = key.alignment;
    s.box = key.box;
    s.wrap = !key.hOverflow;
    s.truncate = !key.vOverflow;
    s.language = language;
    return s;
}

void Text::Reshape(const Key& key) {
    Cache& c = cache_;
    c.key = key;
    c.valid = true;
    // The glyph entries belong to the old layout; dropping them and the atlas makes Populate fetch
    // new ones.
    c.glyphs.clear();
    c.atlas = nullptr;
    if (!key.bestFit) {
        c.appliedSize = key.fontSize;
        ShapeText(text_, Settings(key, key.fontSize), c.layout);
        return;
    }
    // The largest size in the bounds that fits; the smallest when none does.
    int lo = std::max(1, std::min(key.minSize, key.maxSize)), hi = std::max(lo, key.maxSize), best = lo;
    // A binary search, which relies on smaller sizes fitting whenever a larger one does. With
    // bounds 10 to 40 it tries 25 first, then 33 if that fits or 17 if not, and needs five
    // shapings at most.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        ShapeText(text_, Settings(key, mid), c.layout);
        if (c.layout.fits) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    c.appliedSize = best;
    // The last size tried need not be the best one, so the layout is shaped once more to match
    // appliedSize.
    ShapeText(text_, Settings(key, best), c.layout);
}

// Measures at the scale and size of the last shaping, or at scale 1 and fontSize before the first
// draw. The result is kept apart from the drawn layout, so asking for it does not disturb drawing.
float Text::preferredWidth() const {
    Cache& c = cache_;
    const float scale = c.valid && c.key.scale > 0 ? c.key.scale : 1.0f;
    const int size = c.valid ? c.appliedSize : fontSize;
    // measureVersion starts at 0 and textVersion_ at 1, so the first call always measures.
    if (c.measureVersion != textVersion_ || c.measureFont != font.get() || c.measureSize != size) {
        Key key;
        key.font = font.get();
        key.scale = scale;
        key.richText = richText;
        key.lineSpacing = lineSpacing;
        // With both overflows on, nothing wraps or is dropped, so the key's empty box does not
        // matter.
        key.hOverflow = true;
        key.vOverflow = true;
        ShapeText(text_, Settings(key, size), c.measure);
        c.measureVersion = textVersion_;
        c.measureFont = font.get();
        c.measureSize = size;
    }
    return c.measure.size.x / scale;
}

float Text::preferredHeight() const {
    // Called for its side effect of bringing cache_.measure up to date; the width itself is not
    // needed.
    preferredWidth();
    const float scale = cache_.valid && cache_.key.scale > 0 ? cache_.key.scale : 1.0f;
    return cache_.measure.size.y / scale;
}

void Text::Populate(UiPainter& painter, const UiGeometry& g) {
    if (!font || text_.empty()) return;
    Key key;
    key.font = font.get();
    const auto scaled = [&](int size) {
        return static_cast<int>(std::lround(static_cast<float>(size) * g.textScale));
    };
    key.fontSize = scaled(fontSize);
    key.minSize = resizeTextMinSize;
    key.maxSize = scaled(resizeTextMaxSize);
    key.alignment = alignment;
    key.richText = richText;
    key.hOverflow = horizontalOverflow;
    key.vOverflow = verticalOverflow;
    key.bestFit = resizeTextForBestFit;
    key.lineSpacing = lineSpacing;
    // A scale of zero or less becomes 1, since the drawing below divides by it.
    key.scale = g.canvasScale > 0 ? g.canvasScale : 1.0f;
    // Rounds the box to quarter pixels, so tiny changes cause no new shaping: 100.1 becomes 400.4,
    // then 400, then 100.
    key.box = {std::round(g.rect.width * key.scale * 4) / 4, std::round(g.rect.height * key.scale * 4) / 4};
    key.textVersion = textVersion_;
    Cache& c = cache_;
    if (!c.valid || !(c.key == key)) Reshape(key);

    GlyphAtlas& atlas = painter.atlas();
    // The cached entries are pointers into one atlas, good only until it starts over; the
    // generation tells when that happened.
    if (c.atlas != &atlas || c.atlasGeneration != atlas.generation() ||
        c.glyphs.size() != c.layout.glyphs.size()) {
        // Rasterising can make the atlas start over, which leaves the entries fetched before
        // stale: fetch again. A text larger than the whole atlas draws nothing.
        bool stable = false;
        // If the first pass makes the atlas start over, the second fetches everything into the
        // fresh one. A further restart in that pass means the text cannot be held at once.
        for (int attempt = 0; attempt < 2 && !stable; ++attempt) {
            const uint32_t before = atlas.generation();
            c.glyphs.clear();
            for (const ShapedGlyph& sg : c.layout.glyphs)
                c.glyphs.push_back(&atlas.Get(*sg.font, sg.glyph, c.layout.pixelSize));
            stable = atlas.generation() == before;
        }
        if (!stable) {
            c.glyphs.clear();
            // With no atlas noted, the next draw tries the fetch again.
            c.atlas = nullptr;
            return;
        }
        c.atlas = &atlas;
        c.atlasGeneration = atlas.generation();
    }

    // Layout pixels to local units: the rectangle's lower left is the layout's origin.
    const float inv = 1.0f / key.scale;
    const Affine2& m = g.toScreen;
    // True when one layout pixel covers one screen pixel without rotation; only then can glyph
    // bitmaps be placed on whole pixels.
    const bool snap =
        m.IsAxisAligned() && std::fabs(m.a * inv - 1.0f) < 1e-3f && std::fabs(m.d * inv - 1.0f) < 1e-3f;
    const uint32_t own = PackedColor(g.alpha);
    for (size_t i = 0; i < c.layout.glyphs.size(); ++i) {
        const AtlasGlyph& e = *c.glyphs[i];
        if (!e.texture) continue;
        const ShapedGlyph& sg = c.layout.glyphs[i];
        uint32_t packed = own;
        // A colour tag replaces the label's colour but still fades with its alpha; a negative
        // index means no tag.
        if (sg.colorIndex >= 0) {
            const Color tag = c.layout.text.palette[static_cast<size_t>(sg.colorIndex)];
            packed = PackedColor({tag.r, tag.g, tag.b, tag.a * color.a}, g.alpha);
        }
        // The top byte is the alpha, so fully transparent glyphs cost no quad.
        if ((packed >> 24) == 0) continue;
        const float x0 = sg.position.x + static_cast<float>(e.left),
                    y1 = sg.position.y + static_cast<float>(e.top);
        // y1 is the glyph's top edge, so the bottom is one height lower: position 20, top 15 and
        // height 18 give 35 and 17.
        const Vec2 lo{g.rect.x + x0 * inv, g.rect.y + (y1 - static_cast<float>(e.height)) * inv};
        const Vec2 hi{lo.x + static_cast<float>(e.width) * inv, lo.y + static_cast<float>(e.height) * inv};
        Vec2 corners[4];
        if (snap) {
            const Vec2 s = m.Apply(lo);
            // Only the lower left corner is rounded and the bitmap's own size is added to it.
            // Rounding both corners could make the glyph a pixel wider or narrower and blur it.
            const Vec2 p{std::round(s.x), std::round(s.y)};
            const auto w = static_cast<float>(e.width), h = static_cast<float>(e.height);
            corners[0] = p, corners[1] = {p.x, p.y + h}, corners[2] = {p.x + w, p.y + h},
            corners[3] = {p.x + w, p.y};
        } else {
            corners[0] = m.Apply(lo), corners[1] = m.Apply({lo.x, hi.y}), corners[2] = m.Apply(hi),
            corners[3] = m.Apply({hi.x, lo.y});
        }
        const Rect& uv = e.uv;
        // Same order as the corners: lower left, upper left, upper right, lower right.
        const Vec2 uvs[4] = {{uv.x, uv.y},
                             {uv.x, uv.y + uv.height},
                             {uv.x + uv.width, uv.y + uv.height},
                             {uv.x + uv.width, uv.y}};
        painter.Quad(e.texture, corners, uvs, packed);
    }
}

} // namespace engine
