// Text shaping: rich-text tags, right-to-left ordering (FriBidi), per-script shaping with font
// fallback (HarfBuzz), line breaking inside a box, and alignment. The result is a list of glyphs
// placed in pixels; drawing them is the glyph atlas's and the user interface's business.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/Font.h"
#include "engine/text/RichText.h"

namespace engine {

enum class TextAnchor : uint8_t {
    upperLeft,
    upperCenter,
    upperRight,
    middleLeft,
    middleCenter,
    middleRight,
    lowerLeft,
    lowerCenter,
    lowerRight,
};

struct TextSettings {
    const Font* font = nullptr; ///< required; its fallbacks serve what it lacks
    float pixelSize = 32;       ///< em size in pixels, rounded to whole pixels (1..512)
    bool richText = true;       ///< colour tags are read, not shown
    float lineSpacing = 1.0f;   ///< multiple of the font's line height
    TextAnchor alignment = TextAnchor::upperLeft;
    Vec2 box;                  ///< width and height of the box in pixels
    bool wrap = true;          ///< break lines to the box width (when it is positive)
    bool truncate = false;     ///< drop lines that do not fit the box height
    std::string_view language; ///< BCP 47 tag for shaping ("ja", "ar"...); empty: guess
};

struct ShapedGlyph {
    const Font* font = nullptr; ///< the font (primary or a fallback) the glyph comes from
    uint32_t glyph = 0;         ///< glyph index in `font`
    Vec2 position;              ///< pen position on the baseline, pixels from the box's bottom left
    uint32_t cluster = 0;       ///< index in `TextLayout::text.chars` of the character it draws
    int16_t colorIndex = -1;    ///< into `text.palette`; -1: the text's own colour
};

struct TextLine {
    uint32_t firstGlyph = 0, glyphCount = 0;
    uint32_t firstChar = 0, charCount = 0; ///< characters of the line, trailing spaces included
    float x = 0;                           ///< left edge after alignment
    float width = 0;                       ///< advance width, trailing spaces excluded
    float baseline = 0;                    ///< y of the baseline
    bool rightToLeft = false;              ///< the paragraph's direction
};

struct TextLayout {
    RichText text; ///< the visible characters and tag colours
    std::vector<ShapedGlyph> glyphs;
    std::vector<TextLine> lines;
    Vec2 size; ///< widest line and the height of all lines, in pixels
    int pixelSize = 0;
    FontMetrics metrics;   ///< of the primary font at `pixelSize`
    int missingGlyphs = 0; ///< characters no font in the chain has (drawn as nothing)
    bool fits = true;      ///< inside the box without breaking a word or overflowing
    void Clear();
};

/// Shapes `utf8` into `out`, reusing its storage: once a layout has held a text of similar size,
/// shaping again allocates nothing.
void ShapeText(std::string_view utf8, const TextSettings& settings, TextLayout& out);

/// Unicode's bidirectional embedding levels of one paragraph as shaping resolves them (the
/// direction from its first strong character); true when the paragraph is right-to-left.
bool BidiLevels(std::u32string_view paragraph, std::vector<uint8_t>& levels);

} // namespace engine
