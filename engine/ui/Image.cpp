// Image geometry: simple quads, nine slices and the three fill methods.
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Turns the sprite's pixel rectangle into fractions of its texture: in a texture 512 wide, x 128
// and width 64 become 0.25 and 0.125. Without a texture it returns the whole unit square.
Rect SpriteUv(const Sprite* sprite) {
    if (!sprite || !sprite->texture) return {0, 0, 1, 1};
    const float w = static_cast<float>(sprite->texture->width()),
                h = static_cast<float>(sprite->texture->height());
    return {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
}

// The largest rectangle of the sprite's shape centred in `r`.
Rect FitAspect(const Rect& r, const Sprite& sprite) {
    if (sprite.rect.width <= 0 || sprite.rect.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = sprite.rect.width / sprite.rect.height;
    // For a 200 by 100 rectangle and a square sprite, 2 exceeds 1, so the width shrinks to 100 and
    // x moves right by 50.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

} // namespace

void Image::AddUiState(UiState& s) const {
    AddGraphicState(s);
    // A sprite does not change once made (it is shared as const); its texture's size gives the uvs.
    s.Add(sprite.get());
    // Width fills the low 16 bits and height starts above them, so the two stay distinct while the
    // width is below 65536.
    if (sprite && sprite->texture) s.Add(sprite->texture->width() | sprite->texture->height() << 16);
    // Each field owns its bits: type 0 to 7, fill method 8 to 15, flags 16 to 18. A new flag needs
    // a free bit, or changes could mask each other.
    s.Add(static_cast<uint32_t>(type) | static_cast<uint32_t>(fillMethod) << 8 |
          uint32_t{fillClockwise} << 16 | uint32_t{preserveAspect} << 17 | uint32_t{fillCenter} << 18);
    s.Add(fillOrigin), s.Add(fillAmount), s.Add(pixelsPerUnitMultiplier);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = gameObject()->GetComponent<RectTransform>())
        rt->sizeDelta = {sprite->rect.width, sprite->rect.height};
}

void Image::Populate(UiPainter& painter, const UiGeometry& g) {
    const uint32_t packed = PackedColor(g.alpha);
    if ((packed >> 24) == 0) return;
    const Texture* texture = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    const Rect uv = SpriteUv(sprite.get());
    Rect r = g.rect;
    if (preserveAspect && sprite && type != ImageType::sliced) r = FitAspect(r, *sprite);

    // PopulateSliced dereferences both the sprite and its texture; without either, a sliced image
    // falls through to the plain quad.
    if (type == ImageType::sliced && sprite && texture) {
        PopulateSliced(painter, g, r, uv, packed);
        return;
    }
    if (type != ImageType::filled) {
        painter.LocalRect(texture, g.toScreen, r, uv, packed);
        return;
    }
    // NaN and infinity count as an empty fill and draw nothing.
    const float amount = std::isfinite(fillAmount) ? Clamp01(fillAmount) : 0.0f;
    if (amount <= 0.0f) return;
    // A full ring needs no fan: neither branch below handles radial360, so `part` stays the whole
    // rectangle and one quad is drawn.
    if (fillMethod == FillMethod::radial360 && amount < 1.0f) {
        PopulateRadial(painter, g, r, uv, packed);
        return;
    }
    // Position and uv are cropped by the same share, so the picture is uncovered, not squeezed.
    // With width 200, amount 0.25 and the right origin, `part` is 50 wide and starts 150 from the
    // left edge.
    Rect part = r, partUv = uv;
    if (fillMethod == FillMethod::horizontal) {
        part.width = r.width * amount;
        partUv.width = uv.width * amount;
        if (fillOrigin == kOriginRight) {
            part.x = r.x + r.width - part.width;
            partUv.x = uv.x + uv.width - partUv.width;
        }
    } else if (fillMethod == FillMethod::vertical) {
        part.height = r.height * amount;
        partUv.height = uv.height * amount;
        if (fillOrigin == kOriginTop) {
            part.y = r.y + r.height - part.height;
            partUv.y = uv.y + uv.height - partUv.height;
        }
    }
    painter.LocalRect(texture, g.toScreen, part, partUv, packed);
}

void Image::PopulateSliced(UiPainter& painter, const UiGeometry& g, const Rect& r, const Rect& uv,
                           uint32_t color) {
    const Sprite& s = *sprite;
    const float ppu = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
    float l = s.border.x / ppu, b = s.border.y / ppu, rt = s.border.z / ppu, t = s.border.w / ppu;
    // Borders wider than the element shrink together, so the corners still meet.
    if (l + rt > r.width && l + rt > 0) {
        // Side borders of 20 in a width of 30 give k = 0.75: each becomes 15 and the middle column
        // has no width.
        const float k = r.width / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        const float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    const float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    // The uvs use the unscaled borders, so a shrunken corner still shows its whole artwork, only
    // smaller.
    const float us[4] = {uv.x, uv.x + s.border.x / tw, uv.x + uv.width - s.border.z / tw, uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + s.border.y / th, uv.y + uv.height - s.border.w / th, uv.y + uv.height};
    const uint32_t base = painter.Begin(s.texture.get(), 16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) painter.Vertex(g.toScreen.Apply({xs[x], ys[y]}), {us[x], vs[y]}, color);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            // Vertices run row by row from the bottom: i is the cell's lower left corner, i + 1
            // lies to its right and i + 4 above it.
            const uint32_t i = static_cast<uint32_t>(y * 4 + x);
            painter.Triangle(base, i, i + 4, i + 5);
            painter.Triangle(base, i, i + 5, i + 1);
        }
}

void Image::PopulateRadial(UiPainter& painter, const UiGeometry& g, const Rect& r, const Rect& uv,
                           uint32_t color) {
    // Angles are measured in the unit square around the centre, so a fill of one half always
    // covers exactly half of the image whatever its shape.
    static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float direction = fillClockwise ? -1.0f : 1.0f;
    // The clamp keeps an out-of-range origin from reading past kStart.
    float angle = kStart[std::clamp(fillOrigin, 0, 3)];
    float remaining = Clamp01(fillAmount) * 360.0f;

    Vec2 points[7]; // the start, up to four corners, the end
    int count = 0;
    auto boundary = [](float degrees) {
        const float a = degrees * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        // Dividing by the larger component pushes the circle's point out to the square's edge: 45
        // degrees gives the corner (1, 1).
        const float m = std::max(std::fabs(cs), std::fabs(sn));
        return Vec2{cs / m, sn / m};
    };
    points[count++] = boundary(angle);
    auto positiveMod90 = [](float x) {
        const float m = std::fmod(x, 90.0f);
        return m < 0 ? m + 90.0f : m;
    };
    // Stopping at each corner keeps the outline square, where a single chord would cut it off. A
    // clockwise quarter from the bottom takes 45 degrees to (-1, -1), then 45 to (-1, 0): three
    // points, two triangles.
    while (remaining > 0.0f && count < 7) {
        // Degrees to the next corner (corners sit at 45 + 90k) in the fill's direction.
        float toCorner = positiveMod90(direction < 0 ? angle - 45.0f : 45.0f - angle);
        // Already on a corner: aim for the next one, or near-zero steps would fill the array with
        // repeated points.
        if (toCorner <= 1e-4f) toCorner = 90.0f;
        const float step = std::min(toCorner, remaining);
        angle += direction * step;
        remaining -= step;
        points[count++] = boundary(angle);
    }
    auto local = [&](Vec2 n) {
        return Vec2{r.x + (n.x + 1) * 0.5f * r.width, r.y + (n.y + 1) * 0.5f * r.height};
    };
    auto texel = [&](Vec2 n) {
        return Vec2{uv.x + (n.x + 1) * 0.5f * uv.width, uv.y + (n.y + 1) * 0.5f * uv.height};
    };
    const Texture* texture = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    // The centre is vertex 0, so points[i] becomes vertex i + 1 and the fan's last index is
    // `count`.
    const uint32_t base = painter.Begin(texture, static_cast<uint32_t>(count + 1));
    painter.Vertex(g.toScreen.Apply(local({0, 0})), texel({0, 0}), color);
    for (int i = 0; i < count; ++i)
        painter.Vertex(g.toScreen.Apply(local(points[i])), texel(points[i]), color);
    for (int i = 1; i < count; ++i)
        painter.Triangle(base, 0, static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1));
}

} // namespace engine
