// Signed-area accumulation rasteriser: each edge adds the area it sweeps to the pixels it
// crosses, and a running sum along each row gives every pixel's coverage.
#include "engine/ui/VectorPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Each row has three spare slots. Columns are written one slot in, which leaves room for a column
// of -1 from rounding, and an edge at x = `width_` writes columns `width_` and `width_` + 1, the
// last slot of the stride.
VectorPainter::VectorPainter(int width, int height)
    : width_(std::clamp(width, 1, 4096)), height_(std::clamp(height, 1, 4096)), stride_(width_ + 3) {
    accumulation_.assign(static_cast<size_t>(stride_) * height_, 0.0f);
    coverage_.assign(static_cast<size_t>(width_) * height_, 0.0f);
    pixels_.assign(static_cast<size_t>(width_) * height_, Color::Clear());
}

// An edge running towards larger y adds positive area and one running back adds negative, so the
// two sides of a shape cancel and the running sum returns to zero beyond it.
void VectorPainter::Line(Vec2 p0, Vec2 p1) {
    if (!std::isfinite(p0.x) || !std::isfinite(p0.y) || !std::isfinite(p1.x) || !std::isfinite(p1.y)) return;
    // A level edge sweeps no area, and its height would be a divisor near zero below.
    if (std::fabs(p0.y - p1.y) <= 1e-6f) return;
    float dir = 1.0f;
    if (p0.y > p1.y) {
        std::swap(p0, p1);
        dir = -1.0f;
    }
    // Columns outside the image: what lies left of it counts in its first column.
    p0.x = std::clamp(p0.x, 0.0f, static_cast<float>(width_));
    p1.x = std::clamp(p1.x, 0.0f, static_cast<float>(width_));
    const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    float x = p0.x;
    int yStart = static_cast<int>(std::floor(p0.y));
    if (yStart < 0) {
        // Moves x along the edge to the top row. Starting at y = -2 with a slope of 0.5, x grows
        // by 1.
        x -= p0.y * dxdy;
        yStart = 0;
    }
    const int yEnd = std::min(height_, static_cast<int>(std::ceil(p1.y)));
    for (int y = yStart; y < yEnd; ++y) {
        float* row = accumulation_.data() + static_cast<size_t>(y) * stride_ + 1;
        // The part of this row's height that the edge spans: from y = 1.25 to 3 it is 0.75 in row
        // 1 and 1 in row 2.
        const float dy = std::min(static_cast<float>(y + 1), p1.y) - std::max(static_cast<float>(y), p0.y);
        const float xNext = x + dxdy * dy;
        const float d = dy * dir;
        const float x0 = std::min(x, xNext), x1 = std::max(x, xNext);
        const float x0Floor = std::floor(x0);
        const int x0i = static_cast<int>(x0Floor);
        const float x1Ceil = std::ceil(x1);
        const int x1i = static_cast<int>(x1Ceil);
        // The edge stays within one column. Its mean distance from the column's left side splits
        // `d` in two: an upright edge at x = 2.25 over a full row adds 0.75 to column 2 and 0.25
        // to column 3, so the sum reads 0.75, then 1.
        if (x1i <= x0i + 1) {
            const float xmf = 0.5f * (x + xNext) - x0Floor;
            row[x0i] += d - d * xmf;
            row[x0i + 1] += d * xmf;
        } else {
            // The edge crosses several columns, each full one taking `s` of the height. The first
            // and last get triangles, `a0` and `am`, and the shares add up to `d`. From x = 0.5 to
            // 2.5 with `d` = 1, columns 0 to 3 get 0.0625, 0.4375, 0.4375 and 0.0625.
            const float s = 1.0f / (x1 - x0);
            const float x0f = x0 - x0Floor;
            const float a0 = 0.5f * s * (1.0f - x0f) * (1.0f - x0f);
            const float x1f = x1 - x1Ceil + 1.0f;
            const float am = 0.5f * s * x1f * x1f;
            row[x0i] += d * a0;
            if (x1i == x0i + 2) {
                row[x0i + 1] += d * (1.0f - a0 - am);
            } else {
                const float a1 = s * (1.5f - x0f);
                row[x0i + 1] += d * (a1 - a0);
                for (int xi = x0i + 2; xi < x1i - 1; ++xi) row[xi] += d * s;
                const float a2 = a1 + static_cast<float>(x1i - x0i - 3) * s;
                row[x1i - 1] += d * (1.0f - a2 - am);
            }
            row[x1i] += d * am;
        }
        x = xNext;
    }
}

// Replaces the coverage of the previous path. The modulo joins each contour's last point to its
// first, so contours need not be closed by the caller.
void VectorPainter::Rasterize(const VectorPath& path) {
    std::fill(accumulation_.begin(), accumulation_.end(), 0.0f);
    for (const auto& contour : path.contours()) {
        const size_t n = contour.size();
        for (size_t i = 0; i < n; ++i) Line(contour[i], contour[(i + 1) % n]);
    }
    for (int y = 0; y < height_; ++y) {
        const float* row = accumulation_.data() + static_cast<size_t>(y) * stride_ + 1;
        float* out = coverage_.data() + static_cast<size_t>(y) * width_;
        float sum = 0;
        for (int x = 0; x < width_; ++x) {
            sum += row[x];
            // The absolute value makes the winding direction irrelevant, and the limit keeps
            // overlapping contours at 1. A contour wound against the one around it cancels it and
            // cuts a hole.
            out[x] = std::min(1.0f, std::fabs(sum));
        }
    }
}

// Blends over `pixels_`, which hold colour already multiplied by opacity. `colorAt` is asked at
// pixel centres and returns plain colour, so it is multiplied by `a` here.
template <class ColorAt>
void VectorPainter::Composite(ColorAt&& colorAt) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const size_t i = static_cast<size_t>(y) * width_ + x;
            const float cov = coverage_[i];
            if (cov <= 0.0f) continue;
            const Color c = colorAt(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            const float a = Clamp01(c.a) * cov;
            Color& p = pixels_[i];
            p = {c.r * a + p.r * (1 - a), c.g * a + p.g * (1 - a), c.b * a + p.b * (1 - a),
                 a + p.a * (1 - a)};
        }
}

void VectorPainter::Fill(const VectorPath& path, Color color) {
    Rasterize(path);
    Composite([color](Vec2) { return color; });
}

// Each pixel is projected onto the line from `a` to `b`, so colour changes only along that
// direction. With `a` at x = 0 and `b` at x = 10 on one level, a centre at x = 2.5 is a quarter of
// the way.
void VectorPainter::FillGradient(const VectorPath& path, Vec2 a, Color from, Vec2 b, Color to) {
    Rasterize(path);
    const Vec2 d = b - a;
    // Keeps the division defined when both points coincide; every pixel then gets `from`.
    const float len2 = std::max(Vec2::Dot(d, d), 1e-6f);
    Composite([&](Vec2 p) { return Color::Lerp(from, to, Vec2::Dot(p - a, d) / len2); });
}

void VectorPainter::Erase(const VectorPath& path) {
    Rasterize(path);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const float keep = 1.0f - coverage_[i];
        Color& p = pixels_[i];
        // All four channels shrink together because colour is stored multiplied by opacity; what
        // remains keeps its hue when Pixel divides it out.
        p = {p.r * keep, p.g * keep, p.b * keep, p.a * keep};
    }
}

// Returns plain colour, with opacity divided out. Positions outside the image read as clear, which
// CopyTo relies on when it looks at neighbours of border pixels.
Color VectorPainter::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const Color p = pixels_[static_cast<size_t>(y) * width_ + x];
    if (p.a <= 0.0f) return Color::Clear();
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// Overwrites texels rather than blending, clear ones included. The offset may be negative or reach
// past the texture, as each row and column is checked; other formats are left untouched.
void VectorPainter::CopyTo(Texture& texture, int ox, int oy) const {
    if (texture.format() != Texture::Format::rgba8) return;
    // Adding a half rounds to the nearest step: 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
    for (int y = 0; y < height_; ++y) {
        const int ty = oy + y;
        if (ty < 0 || ty >= texture.height()) continue;
        for (int x = 0; x < width_; ++x) {
            const int tx = ox + x;
            if (tx < 0 || tx >= texture.width()) continue;
            Color c = Pixel(x, y);
            // A filtered texture mixes neighbouring texels, so black left in clear ones would
            // darken the shape's rim. Side neighbours are tried before diagonal ones.
            if (c.a <= 0.0f) {
                // Borrow the colour of the first painted neighbour, at zero opacity.
                for (auto [dx, dy] :
                     {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {-1, 1}, {1, -1}}) {
                    const Color n = Pixel(x + dx, y + dy);
                    if (n.a > 0) {
                        c = {n.r, n.g, n.b, 0};
                        break;
                    }
                }
            }
            uint8_t* px = texture.pixels().data() + (static_cast<size_t>(ty) * texture.width() + tx) * 4;
            px[0] = byte(c.r), px[1] = byte(c.g), px[2] = byte(c.b), px[3] = byte(c.a);
        }
    }
    texture.MarkChanged();
}

} // namespace engine
