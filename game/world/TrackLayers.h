// The scene layers the track, the runner and the cameras share, by the names the game uses.
#pragma once

namespace game {

/// Names the game's layers ("Zel-Terrain" 8, "Zel-Barrier" 9, "Zel-Hero" 10, "Zel-Night" 11, "Zel-Thumb" 12).
/// Safe to call again.
void DefineTrackLayers();

} // namespace game
