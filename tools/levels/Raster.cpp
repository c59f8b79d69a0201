// Rectangles, circles, stripes and a pixel font on an RGBA picture.
#include "Raster.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_easy_font.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace levels {

// Keeps a picture as 8-bit RGBA bytes, row after row, and draws on it with simple shapes. The
// shape routines turn their geometry into whole pixels and pass each one to Blend, directly or
// through FillRect, so clipping and colour mixing happen in that one place. Later shapes mix over
// earlier ones, so the order of calls shows in the result. The constructor paints the background
// at full alpha, which also makes every pixel opaque before anything else is drawn.
Raster::Raster(int width, int height, engine::Color background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) Blend(x, y, {background.r, background.g, background.b, 1});
}

void Raster::Blend(int x, int y, engine::Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    const float a = engine::Clamp01(c.a);
    const float rgb[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        // Mixes in the 0..1 range: an old byte of 200 under black with alpha 0.25 becomes 150.
        const float v = p[i] / 255.0f * (1 - a) + engine::Clamp01(rgb[i]) * a;
        p[i] = static_cast<uint8_t>(std::lround(v * 255.0f));
    }
    p[3] = 255;
}

void Raster::FillRect(float x0, float y0, float x1, float y1, engine::Color c) {
    // Rounding outwards fills every pixel the rectangle touches, and the upper bound is exclusive:
    // 2.3 to 4.1 paints columns 2, 3 and 4. The corners may come in either order.
    const int ax = static_cast<int>(std::floor(std::min(x0, x1))),
              bx = static_cast<int>(std::ceil(std::max(x0, x1)));
    const int ay = static_cast<int>(std::floor(std::min(y0, y1))),
              by = static_cast<int>(std::ceil(std::max(y0, y1)));
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x) Blend(x, y, c);
}

void Raster::StrokeRect(float x0, float y0, float x1, float y1, engine::Color c, int t) {
    const float lx = std::min(x0, x1), hx = std::max(x0, x1), ly = std::min(y0, y1), hy = std::max(y0, y1);
    FillRect(lx, ly, hx, ly + t, c);
    FillRect(lx, hy - t, hx, hy, c);
    // The side bars leave out the rows of the top and bottom bars, otherwise a translucent colour
    // would be blended twice in the corners.
    FillRect(lx, ly + t, lx + t, hy - t, c);
    FillRect(hx - t, ly + t, hx, hy - t, c);
}

void Raster::FillCircle(float cx, float cy, float radius, engine::Color c) {
    for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y)
        for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Coverage falls from 1 to 0 across one pixel at the rim: with radius 5, a pixel
            // centre at distance 4.5 gets 1, at 5 gets 0.5 and at 5.5 gets 0.
            const float cover = engine::Clamp01(radius + 0.5f - d);
            if (cover > 0) Blend(x, y, {c.r, c.g, c.b, c.a * cover});
        }
}

// The pattern depends on picture coordinates, not on the rectangle's corner, so stripes of
// neighbouring rectangles line up. With spacing 6, two pixels are painted and four left out along
// a row. The spacing must not be zero.
void Raster::Hatch(float x0, float y0, float x1, float y1, engine::Color c, int spacing) {
    for (int y = static_cast<int>(std::min(y0, y1)); y < static_cast<int>(std::max(y0, y1)); ++y)
        for (int x = static_cast<int>(std::min(x0, x1)); x < static_cast<int>(std::max(x0, x1)); ++x)
            if ((x + y) % spacing < 2) Blend(x, y, c);
}

void Raster::Text(float x, float y, std::string_view text, engine::Color c, int scale) {
    // At 64 bytes per quad this has room for 1024 quads. It is shared by all calls, so two threads
    // must not draw text at once.
    static char buffer[64 * 1024];
    // The font library wants a zero-terminated, non-const string, which a string_view does not
    // give.
    std::string s(text);
    const int quads = stb_easy_font_print(0, 0, s.data(), nullptr, buffer, sizeof buffer);
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q) {
        const float* quad = v + q * 16; // four vertices of x, y, z and a packed colour
        // Floats 0 and 1 are the first corner, 8 and 9 the opposite one.
        FillRect(x + quad[0] * scale, y + quad[1] * scale, x + quad[8] * scale, y + quad[9] * scale, c);
    }
}

bool Raster::WritePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0;
}

} // namespace levels
