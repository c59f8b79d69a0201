// Generated textures.
#include "engine/render/ProceduralTextures.h"

#include <cmath>
#include <vector>

#include "engine/core/Random.h"

namespace engine::ProceduralTextures {

TextureRef SoftDot(int size) {
    const int n = std::clamp(size, 2, 1024);
    auto t = std::make_shared<Texture>(n, n, Texture::Format::alpha8);
    t->name = "soft dot";
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float k = Clamp01(1.0f - (dx * dx + dy * dy));
            t->pixels()[static_cast<size_t>(y) * n + x] = static_cast<uint8_t>(k * k * 255.0f + 0.5f);
        }
    return t;
}

TextureRef CloudPanorama(const CloudOptions& o) {
    const int w = std::clamp(o.width, 8, 4096), h = std::clamp(o.height, 4, 2048);
    Random rng(o.seed);
    // Cartoon clouds: clusters of round puffs on a flat base, spread around the horizon.
    struct Puff {
        float u, v, r; // centre and radius in texels
        float base;    // the cluster's flat bottom
    };
    std::vector<Puff> puffs;
    const int clusters = std::max(1, static_cast<int>(4 + 16 * Clamp01(o.coverage)));
    for (int c = 0; c < clusters; ++c) {
        float cu = (c + rng.Range(0.1f, 0.9f)) / clusters * w;
        float base = rng.Range(0.02f, Clamp(o.top, 0.1f, 1.0f) * 0.4f) * h;
        float size = rng.Range(0.06f, 0.11f) * h;
        int n = rng.Range(4, 8);
        for (int k = 0; k < n; ++k) {
            float t = (k + 0.5f) / n - 0.5f;
            float r = size * (1.0f - 1.3f * t * t) * rng.Range(0.75f, 1.2f);
            puffs.push_back({cu + t * size * 5.0f, base + r * rng.Range(0.45f, 0.8f), r, base});
        }
    }
    auto t = std::make_shared<Texture>(w, h, Texture::Format::rgba8);
    t->name = "clouds";
    t->repeat = true;
    auto& px = t->pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float cover = 0, top = 0;
            for (const Puff& p : puffs) {
                if (y < p.base - 1.0f) continue;
                float du = std::fabs(x + 0.5f - p.u);
                du = std::min(du, w - du); // around the seam
                float dv = y + 0.5f - p.v;
                float d = std::sqrt(du * du + dv * dv);
                // A one-texel soft rim keeps the edge clean at any size on screen.
                float a = Clamp01(p.r - d + 0.5f) * Clamp01(y + 0.5f - p.base + 0.5f);
                if (a > cover) {
                    cover = a;
                    top = Clamp01(dv / p.r * 0.5f + 0.5f);
                }
            }
            // Lit from above: the upper half of each puff bright, the lower in shade.
            Color c = Color::Lerp(o.shade, o.light, Clamp01(top * 1.6f - 0.2f));
            uint8_t* q = &px[(static_cast<size_t>(y) * w + x) * 4];
            q[0] = static_cast<uint8_t>(Clamp01(c.r) * 255);
            q[1] = static_cast<uint8_t>(Clamp01(c.g) * 255);
            q[2] = static_cast<uint8_t>(Clamp01(c.b) * 255);
            q[3] = static_cast<uint8_t>(cover * 255);
        }
    return t;
}

} // namespace engine::ProceduralTextures
