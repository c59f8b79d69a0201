// The game's one sprite atlas, painted once for every scene that needs it: the loading screen,
// the main page and the run's panels.
#pragma once

namespace engine {
class SpriteFactory;
}

namespace game {

/// The atlas, painted at its first use and kept on an object that survives scene loads (so it
/// lives as long as the engine does).
const engine::SpriteFactory& GameSprites();

} // namespace game
