// The look of the world that is not tied to one object: ambient light, linear fog and the sky.
// One per render world (`RenderWorld::settings()`); game code changes it freely between frames.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {

struct RenderSettings {
    /// Ambient light on surfaces facing up; faces turned down get `ambientGroundLight`, in between
    /// a blend (a soft sky-and-ground fill that keeps flat-shaded sides readable).
    Color ambientLight{0.60f, 0.64f, 0.72f};
    Color ambientGroundLight{0.40f, 0.38f, 0.40f};

    /// Linear fog on every material with `fog` set: none before `fogStartDistance` metres from the
    /// camera, full `fogColor` from `fogEndDistance` on. = on, 70 m, 130 m
    bool fog = true;
    Color fogColor{0.72f, 0.86f, 0.96f};
    float fogStartDistance = 70.0f;
    float fogEndDistance = 130.0f;

    /// Drawn behind everything by cameras that clear to the sky. A material with `ShaderKind::sky`:
    /// `color` is the colour straight up, the horizon is `fogColor` (so fogged distance melts into
    /// the sky), an optional rgba8 texture is a panorama (u: once around, v: horizon to zenith)
    /// laid over the gradient by its alpha, and the float "_Rotation" turns it (degrees). = none:
    /// cameras clear to `fogColor`.
    MaterialRef skybox;
};

} // namespace engine
