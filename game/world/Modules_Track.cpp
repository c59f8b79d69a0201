// The record's track operation: saving where the run ended, so the next menu shows that stretch.
#include <cmath>

#include "game/state/Modules.h"
#include "game/state/SavedFields.h"
#include "game/world/TerrainController.h"

namespace game {

void ModulesRecord::UpdateIndexRunTerrain() {
    TerrainController* track = terrainController.Get();
    if (!track) return;
    const engine::Vec4 point = track->GetPointRunTerrain();
    const int index = engine::RoundToInt(point.y);
    if (index < 0) return;
    indexTypeTerrain = engine::RoundToInt(point.x);
    indexRunTerrain = index;
    pointRunTerrain = point.z;
    pointHeroTerrain = point.w;
    listCodeTerrain = track->listCodeTerrain;
    SaveSavedFields(*this, {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain",
                            "SavePointHeroTerrain", "SaveCodeRunTerrain"});
}

} // namespace game
