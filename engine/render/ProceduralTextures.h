// Textures made at start-up instead of shipped as files: the sky's cloud panorama and soft dots
// for particles and shadows. Deterministic for a given seed.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine::ProceduralTextures {

/// A soft round dot (alpha8, bright centre fading to nothing at the rim), `size` pixels square.
TextureRef SoftDot(int size = 64);

struct CloudOptions {
    int width = 1024, height = 256; ///< pixels; u goes once around, v from the horizon up
    uint64_t seed = 7;
    float coverage = 0.45f;           ///< 0 (a few clouds) .. 1 (many)
    float top = 0.45f;                ///< cloud bases stay below this height (0..1 of v)
    Color light{1.0f, 1.0f, 1.0f};    ///< sunny tops
    Color shade{0.80f, 0.84f, 0.92f}; ///< undersides
};
/// Round cartoon clouds on a transparent panorama (rgba8, repeats around) for a sky
/// material (see `RenderSettings::skybox`).
TextureRef CloudPanorama(const CloudOptions& options = {});

} // namespace engine::ProceduralTextures
