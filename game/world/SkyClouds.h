// The sky's cloud panoramas, painted once per look and kept for the application's life. Painting
// one is most of what building the main scene costs, so the loading screen paints them while it
// waits for its timers, and the main scene finds them ready.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "game/world/TrackContent.h"

namespace game {

/// The panorama of `look` with `seed`, painted at its first request.
engine::TextureRef SkyClouds(const LookSpec& look, uint64_t seed);

/// On the loading screen: paints the panoramas the main scene's menu will show, one a frame from
/// its second frame on (its first is on screen by then), then turns itself off.
class PrepareSkyClouds : public engine::Behaviour<PrepareSkyClouds> {
public:
    void Update() override;

private:
    int frames_ = 0;
    size_t next_ = 0;
    std::vector<int> scenes_;     // the scenes to paint the skies of, read on the second frame
    std::vector<LookSpec> looks_; // their looks
};

} // namespace game
