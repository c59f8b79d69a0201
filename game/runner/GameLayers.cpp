// The game's layers.
#include "game/runner/GameLayers.h"

namespace game::GameLayers {

// Clears the runner's bit from a full mask, which stays full if the layer is undefined.
engine::LayerMask AllButHero() {
    engine::LayerMask mask = engine::LayerMask::All();
    if (const int hero = engine::Layers::NameToLayer(kHero); hero >= 0) mask.value &= ~(1u << hero);
    return mask;
}

} // namespace game::GameLayers
