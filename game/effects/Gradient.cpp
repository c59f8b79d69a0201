// The text gradient.
#include "game/effects/Gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList2D.h"

namespace game {

namespace {
// The difference is taken in floats because `to` may be below `from`. `t` must lie in 0..1 for the
// result to fit a byte; from 0 to 255 at 0.5 gives 127.5, rounded to 128.
uint8_t Mix(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(std::lround(static_cast<float>(from) + (static_cast<float>(to) - from) * t));
}
} // namespace

Color32 Gradient::ColorAt(float t) const {
    t = engine::Clamp01(t);
    return {Mix(EndColor.r, StartColor.r, t), Mix(EndColor.g, StartColor.g, t),
            Mix(EndColor.b, StartColor.b, t), Mix(EndColor.a, StartColor.a, t)};
}

void Gradient::ModifyMesh(engine::Vertex2D* vertices, size_t count) {
    if (!vertices || count == 0) return;
    const bool vertical = GradientType == Type::Vertical;
    auto along = [vertical](const engine::Vertex2D& v) { return vertical ? v.position.y : v.position.x; };
    // The full extent has to be known before the first vertex can be coloured, hence two passes.
    float lo = along(vertices[0]), hi = lo;
    for (size_t i = 1; i < count; ++i) {
        lo = std::min(lo, along(vertices[i]));
        hi = std::max(hi, along(vertices[i]));
    }
    const float span = hi - lo;
    for (size_t i = 0; i < count; ++i) {
        engine::Vertex2D& v = vertices[i];
        // With coordinates from 10 to 30 and Offset 0.25, a vertex at 20 gets 0.5 - 0.25 = 0.25, a
        // quarter of the way to StartColor. ColorAt limits values that Offset pushes out of range.
        const float t = span > 0 ? (along(v) - lo) / span - Offset : 1.0f - Offset;
        const Color32 c = ColorAt(t);
        // RGBA8 with R in the lowest byte; the vertex's own alpha scales the gradient's.
        const uint32_t ownAlpha = v.color >> 24;
        const uint32_t alpha = (static_cast<uint32_t>(c.a) * ownAlpha + 127) / 255;
        v.color = static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 |
                  static_cast<uint32_t>(c.b) << 16 | alpha << 24;
    }
}

} // namespace game
