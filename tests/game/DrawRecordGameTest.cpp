// The render world's draw records on the game's own track: while segments run, are recycled ahead
// with their coins and obstacles, and the fence lamps swap materials, every frame built from the
// records equals the frame built afresh from every renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "GameHarness.h"
#include "engine/render/RenderWorld.h"
#include "engine/systems/StandardSystems.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LoadingWorld.h"
#include "game/scenes/MainGameScene.h"
#include "game/state/Modules.h"
#include "game/world/TerrainController.h"

using game::Modules;

namespace {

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

class DrawRecordGameTest : public ::testing::Test {
protected:
    DrawRecordGameTest() : game(Options()) {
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
    game_testing::GameHarness game;
};

TEST_F(DrawRecordGameTest, TheRunningTrackDrawsFromTheRecordsAsItWouldAfresh) {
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
