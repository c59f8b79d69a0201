// The world-bend controller: while its object is active, every vertex of the lit and unlit
// shaders is pushed sideways and up or down by an amount that grows with the square of its
// distance ahead of the camera, so the straight track appears to curve away over the horizon.
//
// In camera space (x right, y up, z forward, metres), for a vertex at depth z:
//     dx = max(0, z - bias.x),  x += bend.x * dx² / 1000
//     dy = max(0, z - bias.y),  y += bend.y * dy² / 1000
// so `bias` is how far ahead (metres) each bend begins and `bend` is the offset in metres at
// 1000 / sqrt(1000) ≈ 31.6 m beyond it (a bend.y of -1 drops the track 10 m at 100 m).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderSlot.h"

namespace engine {

/// Divides the squared distance (see the file comment).
inline constexpr float kWorldBendScale = 1.0f / 1000.0f;

/// The bend the shaders apply this frame.
struct WorldBendState {
    bool enabled = false;
    Vec2 bend; ///< x: sideways, y: vertical
    Vec2 bias; ///< metres ahead before each bend begins
};

/// `viewPosition` bent as the vertex shader bends it (the same formula, for culling and for
/// placing things on screen).
inline Vec3 ApplyWorldBend(Vec3 viewPosition, const WorldBendState& s) {
    if (!s.enabled) return viewPosition;
    float dx = std::max(0.0f, viewPosition.z - s.bias.x), dy = std::max(0.0f, viewPosition.z - s.bias.y);
    return {viewPosition.x + s.bend.x * dx * dx * kWorldBendScale,
            viewPosition.y + s.bend.y * dy * dy * kWorldBendScale, viewPosition.z};
}

/// The controller component. The game moves `bend` and `bias` every step; hiding the object (or
/// disabling the component) switches the bend off. With several active, the first enabled wins.
class WorldBend : public Behaviour<WorldBend> {
public:
    ~WorldBend() override;

    Vec2 bend; ///< = (0, 0)
    Vec2 bias; ///< = (0, 0)

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    RenderSlot slot_;
};

} // namespace engine
