// A text label: a font, size, colour and alignment inside the element's rectangle, with the
// colour tags and line breaks of the text shaper. It re-shapes only when the text, its style, the
// rectangle or the canvas scale changed, and rasterises at the screen's pixel size so it stays
// sharp at any resolution.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextShaper.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Behaviour<Text, Graphic> {
public:
    /// Labels let touches through to what lies beneath unless asked otherwise.
    Text() { raycastTarget = false; }

    FontRef font;      ///< null draws nothing
    int fontSize = 28; ///< em size in canvas units
    TextAnchor alignment = TextAnchor::upperLeft;
    bool richText = true;              ///< colour tags are read, not shown
    float lineSpacing = 1.0f;          ///< multiple of the font's line height
    bool horizontalOverflow = false;   ///< false: wrap to the rectangle's width
    bool verticalOverflow = true;      ///< false: lines below the rectangle are dropped
    bool resizeTextForBestFit = false; ///< shrink (or grow) the size to fit the rectangle
    int resizeTextMinSize = 10;        ///< best-fit bounds, canvas units
    int resizeTextMaxSize = 40;
    std::string language; ///< shaping hint ("ja", "ar"); empty: from the text

    const std::string& text() const { return text_; }
    /// Sets the text; the label re-shapes at its next draw, and only if the text changed.
    void SetText(std::string_view value);

    /// The last shaping, in screen pixels at the canvas scale (empty before the first draw).
    const TextLayout& layout() const { return cache_.layout; }
    /// Characters of the last shaping that no font had.
    int missingGlyphCount() const { return cache_.layout.missingGlyphs; }
    /// The size best fit chose at the last shaping (`fontSize` without best fit).
    int appliedFontSize() const { return cache_.appliedSize; }
    /// Width and height the text needs on one line per paragraph, in canvas units.
    float preferredWidth() const;
    float preferredHeight() const;

    void Populate(UiPainter& painter, const UiGeometry& geometry) override;
    void AddUiState(UiState& state) const override;

private:
    struct Key {
        const Font* font = nullptr;
        int fontSize = 0, minSize = 0, maxSize = 0;
        TextAnchor alignment{};
        bool richText = false, hOverflow = false, vOverflow = false, bestFit = false;
        float lineSpacing = 0, scale = 0;
        Vec2 box;
        uint64_t textVersion = 0;
        bool operator==(const Key&) const = default;
    };
    // Derived state; a copy of the label starts with none and shapes anew.
    struct Cache {
        Cache() = default;
        Cache(const Cache&) {}
        Cache& operator=(const Cache&) { return *this; }
        TextLayout layout;
        Key key;
        bool valid = false;
        int appliedSize = 0;
        std::vector<const AtlasGlyph*> glyphs; // atlas entries of `layout.glyphs`
        const GlyphAtlas* atlas = nullptr;
        uint32_t atlasGeneration = 0;
        TextLayout measure; // preferred size
        uint64_t measureVersion = 0;
        const Font* measureFont = nullptr;
        int measureSize = 0;
    };
    void Reshape(const Key& key);
    TextSettings Settings(const Key& key, int size) const;

    std::string text_;
    uint64_t textVersion_ = 1;
    mutable Cache cache_;
};

} // namespace engine
