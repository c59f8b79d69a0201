// A small RGBA picture with the few drawing operations the level overview needs, written as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace levels {

class Raster {
public:
    Raster(int width, int height, engine::Color background);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Blends `c` over the pixel (its alpha is the coverage). Outside the picture nothing happens.
    void Blend(int x, int y, engine::Color c);
    void FillRect(float x0, float y0, float x1, float y1, engine::Color c);
    void StrokeRect(float x0, float y0, float x1, float y1, engine::Color c, int thickness = 1);
    void FillCircle(float cx, float cy, float radius, engine::Color c);
    /// Diagonal stripes inside a rectangle (for hazards shown only on some passes).
    void Hatch(float x0, float y0, float x1, float y1, engine::Color c, int spacing = 6);
    /// Text with its top left at (x, y), `scale` pixels per font unit (the font is 7 units high).
    void Text(float x, float y, std::string_view text, engine::Color c, int scale = 2);
    bool WritePng(const std::string& path) const;

private:
    int width_, height_;
    std::vector<uint8_t> pixels_; // rows from the top
};

} // namespace levels
