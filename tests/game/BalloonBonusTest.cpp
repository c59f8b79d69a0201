// The balloon flight and the bonus road on the whole game: the balloon ends a jetpack and lifts
// the runner while the track stands, the scene changes at the top, the runner lands and runs on;
// the bonus road ends every power-up at once, a crash and a fall each leave the road without
// ending the run, the drop back comes from the hoverbike's height in the middle lane, the reward
// box pays only on the road; and a sky tile's sag, spring back and drop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScenarioTest.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/PanelShowUseItem.h"
#include "game/runner/BonusRoadDown.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"
#include "game/world/TerrainController.h"

namespace {

using game::Modules;
using game::StatusGame;
using game::TypeItems;

class BalloonBonusTest : public game_testing::GameScenarioTest {
protected:
    game::PageMainGame* page() { return game::PageMainGame::Find(); }
    game::HeroController* hero() {
        engine::GameObject* r = Modules.mainCharacter.Get();
        return r ? r->GetComponent<game::HeroController>() : nullptr;
    }
    game::TerrainController* track() { return game.FindComponent<game::TerrainController>(); }
    engine::Vec3 At() { return hero()->transform().position(); }
    void ToPlay() {
        game.SaveVerified("SaveGameGuide", "NO");
        game.Boot();
        ASSERT_TRUE(game.RunUntil([&] { return page() && Modules.mainCharacter; }, 30));
        game.StepFrames(2);
        game.TapCenter();
        ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
        game.RunSeconds(0.5f);
    }
    /// Timer panels showing (closed ones wait in a pool).
    int Panels() {
        engine::GameObject* c = Modules.containMesItems.Get();
        int n = 0;
        for (engine::Transform* child : c->transform().children())
            if (child->gameObject()->activeSelf() &&
                child->gameObject()->GetComponent<game::PanelShowUseItem>())
                ++n;
        return n;
    }
    /// Onto the bonus road: the jump, the road laid, the runner down on it.
    void OntoTheRoad(float x) {
        hero()->RunFunctionItem(TypeItems::roadBonus, x, false);
        ASSERT_EQ(Modules.statusGame, StatusGame::bonusEffect);
        ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 15))
            << "the road is laid";
        ASSERT_TRUE(game.RunUntil([&] { return hero()->doneJumpHero && !hero()->checkFalling; }, 3))
            << "landed";
        EXPECT_TRUE(Modules.useBonus);
        EXPECT_NEAR(At().y, 0, 1.0f) << "on the sky tiles";
    }
};

TEST_F(BalloonBonusTest, ABalloonEndsAJetpackAndFliesOverAStandingTrack) {
    ToPlay();
    hero()->RunFunctionItem(TypeItems::jetpack, 0, false);
    game.RunSeconds(0.3f);
    ASSERT_TRUE(Modules.useRocket);
    const int scene = track()->indexScenesNow;
    hero()->RunFunctionItem(TypeItems::balloon, 4.6f, false);
    EXPECT_FALSE(Modules.useRocket) << "the jetpack ends at once";
    EXPECT_FALSE(Modules.useCable);
    EXPECT_EQ(Modules.statusGame, StatusGame::flyScene);
    EXPECT_EQ(hero()->numberLaneNew, 1) << "the lane of the balloon";
    EXPECT_EQ(Modules.distanceEnemy, 2);

    // Up to the balloon's height while the track stands still; the scene changes at the top.
    game.RunSeconds(0.5f);
    EXPECT_EQ(Panels(), 0) << "its timer panel goes";
    ASSERT_TRUE(game.RunUntil([&] { return hero()->isFlying; }, 30));
    EXPECT_NEAR(At().y, hero()->balloonHeight, 0.01f);
    EXPECT_NE(track()->indexScenesNow, scene) << "a new scene beneath";
    EXPECT_EQ(track()->listShowTerrain.front()->transform().position().z, 0.0f) << "laid from the start";
    const float laid = track()->listShowTerrain.front()->transform().position().z;
    game.RunSeconds(1);
    EXPECT_EQ(track()->listShowTerrain.front()->transform().position().z, laid) << "the track stands";

    // The flight ends, the runner comes down on the new scene and runs on.
    ASSERT_TRUE(
        game.RunUntil([&] { return Modules.statusGame == StatusGame::play; }, hero()->timeFlying + 10));
    EXPECT_LT(At().y, 5);
    EXPECT_FALSE(hero()->mesFlyBalloon);
    game.RunSeconds(4);
    EXPECT_EQ(hero()->myHotAirBalloon.Get(), nullptr) << "the balloon left behind is gone";
}

TEST_F(BalloonBonusTest, TheBonusRoadEndsEveryPowerUpAndACrashOrAFallLeaveItNotTheRun) {
    ToPlay();
    hero()->RunFunctionItem(TypeItems::magnet, 0, false);
    hero()->RunFunctionItem(TypeItems::sneaker, 0, false);
    hero()->RunFunctionItem(TypeItems::xpoint, 0, false);
    Modules.totalSkis = 3;
    hero()->UseSkis();
    game.RunSeconds(0.5f);
    ASSERT_TRUE(Modules.useSkis && Modules.useMagnet && Modules.usePower && Modules.useXPoint);
    const int boards = Modules.totalSkis;
    OntoTheRoad(-5);
    EXPECT_FALSE(Modules.useSkis || Modules.useMagnet || Modules.usePower || Modules.useXPoint);
    EXPECT_EQ(Panels(), 0);
    EXPECT_EQ(Modules.xPointPlayer, 1);
    EXPECT_EQ(Modules.totalSkis, boards) << "the board absorbed nothing";

    struct Leave {
        const char* how;
        int chaser; // the chaser's level when the road is left
    };
    for (const Leave& leave : {Leave{"crash", 2}, Leave{"fall", 1}}) {
        SCOPED_TRACE(leave.how);
        if (!Modules.useBonus) OntoTheRoad(0);
        Modules.distanceEnemy = leave.chaser;
        const float score = Modules.scorePlayer;
        if (std::string(leave.how) == "crash")
            hero()->ColliderWithBarrier(game::TypeFalling::front);
        else
            hero()->transform().SetPosition({At().x, -16, 0});
        game.StepFrames(1);
        EXPECT_EQ(Modules.statusGame, StatusGame::bonusEffect) << "the run does not end";
        EXPECT_TRUE(hero()->overBonusRoad);
        hero()->SetDownBonusRoad(0); // a second one is ignored
        ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 3));
        EXPECT_FALSE(Modules.useBonus);
        EXPECT_FALSE(hero()->overBonusRoad);
        EXPECT_NEAR(At().x, 0, 0.01f) << "the middle lane";
        EXPECT_GT(At().y, 15) << "dropped from the hoverbike's height";
        EXPECT_EQ(hero()->IsInvoking(&game::HeroController::UpdateFarEnemy), leave.chaser <= 1)
            << "the chaser comes back only when it was close";
        ASSERT_TRUE(game.RunUntil([&] { return !hero()->checkFalling; }, 4)) << "lands in a normal scene";
        game.RunSeconds(0.5f);
        EXPECT_EQ(Modules.statusGame, StatusGame::play);
        EXPECT_GT(Modules.scorePlayer, score);
    }
}

TEST_F(BalloonBonusTest, TheRewardBoxPaysOnlyOnTheRoadAndLeavesIt) {
    ToPlay();
    const int keys = Modules.totalKey, boards = Modules.totalSkis;
    hero()->RunFunctionItem(TypeItems::boxBonus, 0, false);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_EQ(hero()->lastBonusBox, 0) << "nothing off the road";
    OntoTheRoad(0);
    hero()->RunFunctionItem(TypeItems::boxBonus, 0, false);
    EXPECT_EQ(Modules.statusGame, StatusGame::bonusEffect);
    const int r = hero()->lastBonusBox;
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 4);
    if (r == 1) {
        EXPECT_EQ(Modules.totalKey, keys + 15);
    }
    if (r == 2) {
        EXPECT_EQ(Modules.totalSkis, boards + 15);
    }
    if (r == 3) {
        EXPECT_EQ(Modules.totalHeadStart, Modules.maxHeadstart);
    }
    if (r == 4) {
        EXPECT_EQ(Modules.totalScoreBooster, Modules.maxScorebooster);
    }
    ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 3));
    EXPECT_FALSE(Modules.useBonus);
}

TEST_F(BalloonBonusTest, ASkyTileSagsSpringsBackAndDropsOnceSetOff) {
    ToPlay();
    engine::GameObject* runner = hero()->myCollider.Get();
    ASSERT_NE(runner, nullptr);
    struct Case {
        int percentPlay;
        bool reacts;
    };
    for (const Case& c : {Case{100, true}, Case{0, false}}) {
        SCOPED_TRACE(c.percentPlay);
        engine::GameObject* tile = game.engine().CreateObject("TestTile");
        tile->transform().SetPosition({0, 50, 500});
        auto* road = tile->AddComponent<game::BonusRoadDown>();
        road->percentPlay = c.percentPlay;
        game.StepFrames(1);
        engine::Collision landing;
        landing.gameObject = runner;
        road->OnCollisionEnter(landing);
        EXPECT_EQ(road->statusRun, c.reacts);
        auto y = [&] { return tile->transform().position().y; };
        float lowest = 50;
        bool dropping = false;
        float sprungBack = 0;
        for (int frame = 0; frame < 60 && !dropping; ++frame) {
            game.StepFrames(1);
            lowest = std::min(lowest, y());
            if (road->GetStatusTrap())
                dropping = true;
            else
                sprungBack = y();
        }
        if (!c.reacts) {
            EXPECT_EQ(y(), 50.0f);
            EXPECT_FALSE(dropping);
            continue;
        }
        EXPECT_NEAR(lowest, 50 - 3.2f, 0.4f) << "the sag";
        EXPECT_NEAR(sprungBack, 50, 0.4f) << "back where it was";
        ASSERT_TRUE(dropping) << "it drops within a second";
        game.RunSeconds(2.1f);
        EXPECT_NEAR(y(), 50 - 140, 3) << "140 units in 2 s";
        // Landed on again, a tile that went once does not go again until it is shown anew.
        road->OnCollisionEnter(landing);
        EXPECT_FALSE(road->GetStatusTrap());
        tile->SetActive(false);
        tile->SetActive(true);
        EXPECT_FALSE(road->statusRun);
    }
}

} // namespace
