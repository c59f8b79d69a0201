// The whole game headless: the loading scene builds the segment pool one instance per physics step
// under its bar, moves on to "MainGame", and the track then runs, recycles and scores for ten
// minutes of game time without making or destroying a single object.
#include <gtest/gtest.h>

#include <memory>

#include "GameHarness.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Image.h"
#include "game/flow/PageMainGame.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LoadingWorld.h"
#include "game/scenes/MainGameScene.h"
#include "game/state/Modules.h"
#include "game/world/CreatePoolTerrains.h"
#include "game/world/LoadController.h"
#include "game/world/TerrainController.h"

using game::Modules;

namespace {

class TrackScenarioTest : public ::testing::Test {
protected:
    TrackScenarioTest() : game(Options()) {
        game.AddScene(game::kFirstScene, [this](engine::Scene& scene) {
            game::BuildLoadingScene(game.engine());
            game::BuildLoadingWorld(scene);
        });
        game.AddScene(game::kMainGameScene, [](engine::Scene& scene) { game::BuildMainGame(scene); });
    }
    static game_testing::HarnessOptions Options() {
        game_testing::HarnessOptions o;
        o.frameSeconds = 1.0f / 30.0f;
        return o;
    }
    void Boot() { game.Boot(); }

    game_testing::GameHarness game;
};

TEST_F(TrackScenarioTest, LoadsThenRunsTenMinutesWithoutMakingObjects) {
    Boot();
    engine::Engine& e = game.engine();

    // Loading: the bar fills from 0 to 1 while the pool grows by at most one instance a step.
    std::vector<float> fills;
    int64_t lastSteps = e.time().fixedStepCount;
    int lastBuilt = 0, built = 0, total = 0;
    const bool loaded = game.RunUntil(
        [&] {
            if (auto* loader = game.FindComponent<game::LoadController>(true))
                if (engine::Image* bar = loader->imgProgress.Get()) fills.push_back(bar->fillAmount);
            if (auto* pool = game.FindComponent<game::CreatePoolTerrains>(true)) {
                built = pool->runTime;
                total = pool->totalObject;
                EXPECT_LE(built - lastBuilt, e.time().fixedStepCount - lastSteps);
                lastBuilt = built;
                lastSteps = e.time().fixedStepCount;
            }
            return e.activeScene().name() == game::kMainGameScene;
        },
        30);
    ASSERT_TRUE(loaded);
    EXPECT_GT(total, 40);
    EXPECT_EQ(built, total);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front(), 0.0f);
    EXPECT_EQ(fills.back(), 1.0f);
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
    ASSERT_TRUE(Modules.poolTerrains);

    // The track alone at run speed: the main page shows its menu on its first frame, then the
    // menu's runner and chaser are taken away and the track runs as a run's start begins it.
    game.StepFrames(2);
    ASSERT_EQ(Modules.statusGame, game::StatusGame::menu);
    if (engine::GameObject* runner = Modules.mainCharacter.Get()) runner->SetActive(false);
    if (auto* page = game.FindComponent<game::PageMainGame>())
        if (engine::GameObject* chaser = page->createEnemyLeft.Get()) chaser->SetActive(false);
    auto* track = game.FindComponent<game::TerrainController>();
    ASSERT_TRUE(track);
    Modules.gameGuide = "NO";
    track->ResetTerrain();
    Modules.statusGame = game::StatusGame::play;
    game.StepFrames(2);

    const uint64_t created = e.createdObjectCount(), destroyed = e.destroyedObjectCount();
    const size_t live = engine::ObjectTable::LiveCount();
    double distance = 0;
    int oldestChanges = 0;
    const engine::GameObject* oldest = track->listShowTerrain.front().Get();
    const int frames = static_cast<int>(600 / game.driver().frameSeconds());
    for (int f = 0; f < frames; ++f) {
        distance += track->numEditSpeed * Modules.speedGame * game.driver().frameSeconds();
        game.StepFrames(1);
        if (track->listShowTerrain.front().Get() != oldest) {
            oldest = track->listShowTerrain.front().Get();
            ++oldestChanges;
        }
    }
    EXPECT_EQ(e.createdObjectCount(), created);
    EXPECT_EQ(e.destroyedObjectCount(), destroyed);
    EXPECT_EQ(engine::ObjectTable::LiveCount(), live);
    EXPECT_EQ(Modules.statusGame, game::StatusGame::play);
    EXPECT_EQ(track->listShowTerrain.size(), 4u);
    EXPECT_GT(oldestChanges, 150); // about 15 000 units of track, segments of 60 to 100
    EXPECT_NEAR(Modules.scorePlayer, distance, distance * 0.01);
    EXPECT_GT(Modules.speedGame, 0.95f); // two hundred ramp steps
}

} // namespace
