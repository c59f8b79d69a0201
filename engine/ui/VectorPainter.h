// Anti-aliased filling of vector paths into an RGBA image, for the sprites and icons made at
// start-up. Coverage is exact area coverage per pixel (no supersampling), overlapping shapes of
// one path add up into one, and paint goes on in the order the calls are made.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/VectorPath.h"

namespace engine {

class VectorPainter {
public:
    /// A transparent image of that many pixels (at least 1 x 1, at most 4096 x 4096).
    VectorPainter(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void Fill(const VectorPath& path, Color color);
    /// Fills with a linear blend from `from` at point `a` to `to` at point `b`.
    void FillGradient(const VectorPath& path, Vec2 a, Color from, Vec2 b, Color to);
    /// Makes what `path` covers transparent again.
    void Erase(const VectorPath& path);

    /// Straight-alpha colour of a pixel (row 0 at the bottom).
    Color Pixel(int x, int y) const;
    /// Copies the image into `texture` (RGBA8) with its lower left corner at (x, y). Fully
    /// transparent pixels take the colour of a painted neighbour, so filtering shows no dark fringe.
    void CopyTo(Texture& texture, int x, int y) const;

private:
    void Rasterize(const VectorPath& path);
    void Line(Vec2 p0, Vec2 p1);
    template <class ColorAt>
    void Composite(ColorAt&& colorAt);

    int width_, height_, stride_;
    std::vector<float> accumulation_; // signed area per pixel, one spare column each side
    std::vector<float> coverage_;
    std::vector<Color> pixels_; // premultiplied
};

} // namespace engine
