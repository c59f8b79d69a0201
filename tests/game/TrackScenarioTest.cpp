// The whole game headless: the loading scene builds the segment pool one instance per physics step
// under its bar, moves on to "MainGame", and the track then runs, recycles and scores for ten
// minutes of game time without making or destroying a single object.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "GameHarness.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/systems/StandardSystems.h"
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

// Packets with their instances as sorted byte strings (equal draws list theirs in any order).
struct Drawn {
    const engine::Mesh* mesh;
    const engine::Material* material;
    uint32_t firstIndex, indexCount;
    std::vector<std::vector<unsigned char>> instances;
    bool operator==(const Drawn&) const = default;
};

std::vector<Drawn> Look(const engine::RenderFrame& f) {
    std::vector<Drawn> out;
    for (const engine::DrawPacket& p : f.packets) {
        Drawn d{p.mesh, p.material, p.firstIndex, p.indexCount, {}};
        for (uint32_t i = 0; i < p.instanceCount; ++i) {
            const auto* b = reinterpret_cast<const unsigned char*>(&f.instances[p.firstInstance + i]);
            d.instances.emplace_back(b, b + sizeof(engine::InstanceData));
        }
        std::sort(d.instances.begin(), d.instances.end());
        out.push_back(std::move(d));
    }
    return out;
}

// The render world's draw records on the game's own track: while segments run, are recycled
// ahead with their coins and obstacles, and the fence lamps swap materials, every frame built from
// the records equals the frame built afresh from every renderer.
TEST_F(TrackScenarioTest, TheRunningTrackDrawsFromTheRecordsAsItWouldAfresh) {
    game.Boot();
    engine::Engine& e = game.engine();
    ASSERT_TRUE(game.RunUntil([&] { return e.activeScene().name() == game::kMainGameScene; }, 30));
    game.StepFrames(2);
    auto* track = game.FindComponent<game::TerrainController>();
    ASSERT_TRUE(track);
    Modules.gameGuide = "NO";
    track->ResetTerrain();
    Modules.statusGame = game::StatusGame::play;

    engine::RenderWorld& world = game.systems().render();
    int drawnFrames = 0, recycled = 0;
    const engine::GameObject* oldest = track->listShowTerrain.front().Get();
    for (int f = 0; f < 600; ++f) { // 20 s of the run
        game.StepFrames(1);
        if (track->listShowTerrain.front().Get() != oldest) {
            oldest = track->listShowTerrain.front().Get();
            ++recycled;
        }
        world.keepDrawRecords = false;
        const std::vector<Drawn> fresh = Look(world.BuildFrame());
        const engine::RenderStats freshStats = world.stats();
        world.keepDrawRecords = true;
        const std::vector<Drawn> kept = Look(world.BuildFrame());
        ASSERT_TRUE(kept == fresh) << "frame " << f << ": " << kept.size() << " packets from the records, "
                                   << fresh.size() << " afresh";
        ASSERT_EQ(world.stats().visibleRenderers, freshStats.visibleRenderers) << f;
        ASSERT_EQ(world.stats().culledRenderers, freshStats.culledRenderers) << f;
        drawnFrames += kept.empty() ? 0 : 1;
    }
    EXPECT_EQ(drawnFrames, 600);
    EXPECT_GT(recycled, 2); // segments were laid ahead again while the frames were compared
}

} // namespace
