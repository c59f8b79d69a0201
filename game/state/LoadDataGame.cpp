// Start-up: the start counter, the first-start stamps and the saved values.
#include "game/state/LoadDataGame.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/online/GameServer.h"
#include "game/online/Leaderboard.h"
#include "game/state/Modules.h"

namespace game {

void LoadDataGame::Awake() {
    engine::Engine& engine = engine::Engine::Current();
    engine.screen().sleepTimeout = -1; // the system setting
    engine.time().timeScale = 1.0f;

    engine::Platform* platform = engine::Platform::TryCurrent();
    if (platform) {
        engine::Prefs& prefs = platform->prefs();
        int starts = prefs.GetInt("SaveTotalUseGame", 0);
        // The free hoverboard and free key count their cool-downs from the very first start.
        if (starts == 0) {
            ModulesRecord::SaveNewDateTime("GetSkis");
            ModulesRecord::SaveNewDateTime("GetKey");
        }
        starts = starts >= kMaxTotalUseGame ? kMaxTotalUseGame : starts + 1;
        Modules.totalUseGame = starts;
        prefs.SetInt("SaveTotalUseGame", starts);
        prefs.Flush();
    }
    Modules.LoadDataSave();
    Modules.ApplySoundSettings();
    Modules.ApplyDisplaySettings();
    // The record's defaults name the build's server; this start's address (or none) replaces them.
    GameServer::ApplyToModules();
    Leaderboard::LoadCounters();
}

} // namespace game
