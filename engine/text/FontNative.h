// The library objects behind a Font; included only by the text sources.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <memory>
#include <vector>

#include "engine/text/Font.h"

namespace engine {

struct FreeTypeLibrary;

struct Font::Native {
    std::shared_ptr<FreeTypeLibrary> library; // outlives the face
    std::vector<uint8_t> bytes;               // the face reads from them for its whole life
    FT_Face face = nullptr;
    hb_font_t* hbFont = nullptr;
    int facePixelSize = 0;    // the size FreeType is set to
    int shapingPixelSize = 0; // the scale the HarfBuzz font is set to
    ~Native();
    /// Sets HarfBuzz's scale to `pixelSize` pixels per em (positions come in 26.6 pixels).
    hb_font_t* ShapingFont(int pixelSize);
};

} // namespace engine
