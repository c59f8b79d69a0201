// The names of the game's layers the runner uses (the track defines their slots at start-up,
// game/world/TrackLayers.h), and the masks the runner's probes build from them.
#pragma once

#include "engine/core/Layers.h"

namespace game::GameLayers {

inline constexpr const char* kBarrier = "Zel-Barrier"; ///< obstacles (the bounce-back's query)
inline constexpr const char* kTerrain = "Zel-Terrain"; ///< ground (the ground probe)
inline constexpr const char* kHero = "Zel-Hero";       ///< the runner
inline constexpr const char* kNight = "Zel-Night";     ///< hidden from the page cameras
inline constexpr const char* kThumb =
    "Zel-Thumb"; ///< the character page's thumbnails, drawn by their own cameras only

/// Every layer except the runner's own (what the runner's shadow may fall on).
engine::LayerMask AllButHero();

} // namespace game::GameLayers
