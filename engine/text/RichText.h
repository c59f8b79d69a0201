// Rich-text colour tags: "<color=green>", "<color=#RRGGBB>" or "<color=#RRGGBBAA>" … "</color>",
// nested. What is not a well-formed colour tag (an unknown tag, a "</color>" with nothing open)
// stays in the text as written; a tag left open colours the rest of the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RichText {
    std::u32string chars;            ///< the visible characters, tags removed
    std::vector<int16_t> colorIndex; ///< per character: index into `palette`, -1 = the text's own colour
    std::vector<Color> palette;      ///< distinct tag colours in order of first use
    void Clear() {
        chars.clear();
        colorIndex.clear();
        palette.clear();
    }
};

/// Decodes `utf8` into `out` (cleared first, capacity kept). With `richText` off every character,
/// tags included, is visible text. Carriage returns are dropped, tabs become spaces and other
/// control characters except line feeds are removed.
void ParseRichText(std::string_view utf8, bool richText, RichText& out);

/// A colour by name ("green", "orange", "lime" … the web's basic names) or "#RGB", "#RRGGBB",
/// "#RRGGBBAA". False, with `out` untouched, when it is neither.
bool ParseColorValue(std::string_view value, Color& out);

} // namespace engine
