// The game's named layers.
#include "game/world/TrackLayers.h"

#include "engine/core/Layers.h"

namespace game {

// Gives engine layers 8 to 12 their names, which must happen before code looks them up by name.
void DefineTrackLayers() {
    engine::Layers::Define(8, "Zel-Terrain");
    engine::Layers::Define(9, "Zel-Barrier");
    engine::Layers::Define(10, "Zel-Hero");
    engine::Layers::Define(11, "Zel-Night");
    engine::Layers::Define(12, "Zel-Thumb");
}

} // namespace game
