// Frustum culling in camera space, aware of the world bend: a box is moved by the bend its near
// and far ends get before it is tested, so bent geometry is never dropped while on screen.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/WorldBend.h"

namespace engine {

/// World bounds of local `bounds` under `localToWorld` (the box around the turned box).
Bounds TransformBounds(const Bounds& bounds, const Mat4& localToWorld);

struct ViewFrustum {
    Mat4 view; ///< world to camera space
    /// The sides as slopes: x / z from `left` to `right`, y / z from `bottom` to `top`.
    float left = -1, right = 1, bottom = -1, top = 1;
    float nearZ = 0.3f, farZ = 1000;
    WorldBendState bend;

    /// The frustum of a perspective camera, its picture moved by `lensShift` (see `Camera`).
    static ViewFrustum Perspective(const Mat4& view, float fovYDegrees, float aspect, float nearZ, float farZ,
                                   const WorldBendState& bend, Vec2 lensShift = {});
    /// False only when the world-space box is certainly outside.
    bool Intersects(const Bounds& world) const;
};

} // namespace engine
