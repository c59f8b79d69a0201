// The top-down picture of one scene: its segments side by side in sequence order, z running up
// the page, with obstacles by kind and height, items, coins, tunnels, alternates (striped), where
// oncoming trains are met (outlined), and any passability problem in red.
#pragma once

#include <string>

#include "game/world/TrackContent.h"
#include "game/world/TrackPassability.h"

namespace levels {

/// Draws scene `index` of `catalogue` to a PNG at `path`; false when it cannot be written.
bool DrawScene(const game::TrackCatalogue& catalogue, int index, const game::PassRules& rules,
               const std::string& path);

} // namespace levels
