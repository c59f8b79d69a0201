// A font: one TrueType/OpenType face loaded from a file, shared by every text that uses it, with
// an ordered list of fallback fonts for the characters it lacks (Latin inside Arabic text, say).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;
using FontRef = std::shared_ptr<Font>;

/// Vertical metrics of a font at one pixel size, in pixels (y up from the baseline).
struct FontMetrics {
    float ascender = 0;   ///< top of the tallest letters above the baseline
    float descender = 0;  ///< bottom below the baseline (negative)
    float lineHeight = 0; ///< baseline to baseline of single-spaced lines
};

/// A glyph rasterised by FreeType: 8-bit coverage, top row first.
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0; ///< pixels from the pen position to the bitmap's left edge
    int top = 0;  ///< pixels from the baseline up to the bitmap's top row
    std::vector<uint8_t> pixels;
};

class Font {
public:
    /// Loads a font from a path relative to the assets folder (or an absolute path); a second load
    /// of the same path while the first is alive shares it. Null, with a warning, when the file is
    /// missing or not a font.
    static FontRef Load(std::string_view path, int faceIndex = 0);
    /// A font from bytes already in memory (tests, downloaded fonts). Null when not a font.
    static FontRef FromMemory(std::vector<uint8_t> bytes, std::string name, int faceIndex = 0);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    /// Unique per font in this process (the glyph atlas keys on it).
    uint64_t uid() const { return uid_; }
    int unitsPerEm() const;
    FontMetrics Metrics(int pixelSize) const;

    /// Glyph of `c` in this face alone; 0 when it has none.
    uint32_t GlyphIndex(char32_t c) const;
    bool HasGlyph(char32_t c) const { return GlyphIndex(c) != 0; }
    /// This font or the first fallback (searched depth-first, in order) that has `c`; null if none.
    const Font* FontFor(char32_t c) const;

    /// Fonts tried, in order, for characters this one lacks. = none
    void SetFallbacks(std::vector<FontRef> fallbacks) { fallbacks_ = std::move(fallbacks); }
    const std::vector<FontRef>& fallbacks() const { return fallbacks_; }

    /// Rasterises glyph `glyph` at `pixelSize` into `out`; false when the glyph cannot be drawn.
    bool RenderGlyph(uint32_t glyph, int pixelSize, GlyphBitmap& out) const;

    /// The FreeType face and HarfBuzz font behind it (only text sources include their header).
    struct Native;
    Native& native() const { return *native_; }

private:
    Font() = default;
    const Font* FontFor(char32_t c, int depth) const;

    std::string name_;
    uint64_t uid_ = 0;
    std::unique_ptr<Native> native_;
    std::vector<FontRef> fallbacks_;
};

} // namespace engine
