// The record's track operation: saving where the run ended, so the next menu shows that stretch
// (the track does it).
#include "game/state/Modules.h"
#include "game/world/TerrainController.h"

namespace game {

void ModulesRecord::UpdateIndexRunTerrain() {
    if (TerrainController* track = terrainController.Get()) track->UpdateIndexRunTerrain();
}

} // namespace game
