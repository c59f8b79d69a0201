// How runs open in each normal scene, on the whole game in the attract mode: the run after a crash
// begins where the last one ended, yet never with an obstacle in the runner's lane within a couple
// of seconds, and the runs of one scene do not all open on the same stretch of track.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "GameHarness.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Prefs.h"
#include "game/scenes/MainGameScene.h"
#include "game/state/Modules.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace {

using game::Modules;
using game::StatusGame;

/// The nearest obstacle in the middle lane ahead of the runner (where every run starts), at knee
/// and at head height: units, or `reach` when there is none that close.
float ClearRunUp(float reach) {
    const engine::LayerMask barriers = engine::LayerMask::GetMask({"Zel-Barrier"});
    const float ground = Modules.pointHeroTerrain;
    float nearest = reach;
    for (const float height : {0.5f, 2.2f}) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast({0, ground + height, 0.5f}, engine::Vec3::Forward(), hit, reach,
                                     barriers, engine::QueryTriggers::ignore))
            nearest = std::min(nearest, hit.distance);
    }
    return nearest;
}

std::string Opening(game_testing::GameHarness& game) {
    auto* track = game.FindComponent<game::TerrainController>();
    std::string codes;
    for (size_t i = 0; track && i < 2 && i < track->listShowTerrain.size(); ++i)
        if (const game::TerrainInformation* info = track->ShownInfo(i))
            codes += (codes.empty() ? "" : ";") + info->codeTerrain;
    return codes;
}

TEST(TrackOpenings, RunsAfterACrashOpenReadablyAndNotAlwaysTheSameWay) {
    // At the start speed two and a half seconds are this many units of track.
    const float readable = 2.5f * 30 * 0.78f;
    for (const int scene : {0, 1, 2}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        game_testing::HarnessOptions options;
        options.seed = 11 + static_cast<uint64_t>(scene);
        game_testing::GameHarness game(options);
        // The autopilot lets go early, as a new player's runs end: on whatever comes after 8 s.
        game.AddScene(game::kMainGameScene, [](engine::Scene& s) {
            game::BuildMainGame(s, game::MainGameOptions{true, 8});
        });
        game.SaveVerified("SaveGameGuide", "NO");
        game.SaveVerified("SaveIndexTypeTerrain", std::to_string(scene));
        game.EditSavedData(
            [](engine::Prefs& prefs) { prefs.SetInt("SaveVersionCode", game::ModulesRecord{}.versionCode); });
        game.Boot();
        std::set<std::string> openings;
        int runs = 0;
        StatusGame last = StatusGame::stop;
        for (int frame = 0; frame < 60 * 240; ++frame) {
            game.StepFrames(1);
            if (Modules.statusGame == StatusGame::play && last != StatusGame::play &&
                Modules.indexTypeTerrain == scene) {
                ++runs;
                const std::string opening = Opening(game);
                openings.insert(opening);
                EXPECT_GE(ClearRunUp(readable), readable) << "run " << runs << " opens on " << opening;
            }
            last = Modules.statusGame;
        }
        EXPECT_GE(runs, 8);
        EXPECT_GE(openings.size(), 4u);
    }
}

} // namespace
