// The runner's vertical moves with real physics: the rise and its frame-rate-shaped speed, the
// hang, the power jump under a roof, the roll in the air, falling off a ledge and landing, the
// ground and ceiling probes; and the run start, the display mode and the stop.
#include "RunnerTestScene.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "game/runner/ShadowFixed.h"

namespace runner_test {

using game::Modules;

// The runner starts each test settled on one slab that runs from z -100 to 600 with its top at 0.
// The slab is kept in `ground` because some tests must take it away before they build their own
// terrain.
class HeroMovement : public RunnerScene {
protected:
    void SetUp() override {
        ASSERT_NE(MakeRunner(), nullptr);
        ground = Ground(-100, 600);
        Settle();
    }
    engine::Rigidbody* Body() { return hero->gameObject()->GetComponent<engine::Rigidbody>(); }
    engine::GameObject* ground = nullptr;
};

TEST_F(HeroMovement, RiseSlowsFrameByFrameSoItsShapeFollowsTheFrameRate) {
    // The rise loses speed per frame, not per second, so the same 0.2 s ends differently: 12
    // frames at 60 fps leave the divisor at 1.12, 6 frames at 30 fps leave it at 1.06.
    for (float fps : {60.0f, 30.0f}) {
        SCOPED_TRACE(fps);
        const float dt = 1.0f / fps;
        const float y0 = RunnerPosition().y;
        hero->JumpHero();
        EXPECT_FLOAT_EQ(hero->maxHeightJump, y0 + hero->jumpNormalHeight);
        float expected = y0;
        // Rounded rather than truncated: a float product that lands just under 12 or 6 would
        // otherwise lose a frame.
        const int frames = static_cast<int>(std::lround(0.2f * fps));
        for (int i = 1; i <= frames; ++i) {
            engine().Frame(dt);
            // The expected height is summed with the same frame steps the engine takes. The
            // divisor's cap of 1.5 would need 50 frames, so it plays no part in these 12 or 6.
            expected += hero->speedJump / std::min(1.0f + 0.01f * static_cast<float>(i), 1.5f) * dt;
        }
        EXPECT_NEAR(RunnerPosition().y, expected, 1e-3f);
        EXPECT_NEAR(hero->timeBeginJump, 1.0f + 0.01f * static_cast<float>(frames), 1e-5f);
        // Up to the top, a hang of `timeFallNormal`, then the physics takes over.
        int rising = 0;
        // The limit of 200 frames makes a rise that does not reach its top fail the check below
        // instead of hanging the test.
        while (hero->mesStartJump && RunnerPosition().y < hero->maxHeightJump && rising++ < 200)
            engine().Frame(dt);
        EXPECT_FLOAT_EQ(RunnerPosition().y, hero->maxHeightJump);
        int hang = 0;
        // `mesStartJump` stays set through the hang and clears when the fall begins, so the frames
        // counted here are the hang alone.
        while (hero->mesStartJump && hang < 100) {
            engine().Frame(dt);
            ++hang;
        }
        // The hang can end only on a frame, so its measured length may be off by up to one frame,
        // which is 1/30 s in the slower pass.
        EXPECT_NEAR(hang * dt, hero->timeFallNormal, dt + 1e-4f);
        EXPECT_TRUE(hero->checkFalling);
        EXPECT_TRUE(Body()->useGravity);
        // Long enough to fall and land. The next frame rate then starts its own jump from the
        // ground.
        Seconds(1.5f);
        EXPECT_FALSE(hero->checkFalling);
        EXPECT_TRUE(hero->doneJumpHero);
        EXPECT_NEAR(RunnerPosition().y, 0, 0.05f);
    }
}

TEST_F(HeroMovement, PowerJumpNeedsRoomAboveItsOwnHeight) {
    // The high jump rises 7; it needs 3.6 more above that, else it stays a normal jump of 5.
    struct Row {
        float roofAt; // 0: no roof
        float rise;
    };
    Modules.usePower = true;
    // `roofAt` is the roof's underside. The power jump needs 7 + 3.6 = 10.6 of room, so 10.0 and
    // 10.5 give the normal rise of 5, while 10.8 and no roof at all give 7.
    for (const Row row : {Row{0, 7}, Row{10.0f, 5}, Row{10.5f, 5}, Row{10.8f, 7}}) {
        SCOPED_TRACE(row.roofAt);
        engine::GameObject* roof = nullptr;
        if (row.roofAt > 0) roof = Obstacle(0, 0, {16, 1, 400}, row.roofAt, "Roof")->gameObject();
        Frames(1);
        const float y0 = RunnerPosition().y;
        hero->JumpHero();
        // The height is settled inside `JumpHero`, so it can be read before a frame has run.
        EXPECT_NEAR(hero->maxHeightJump - y0, row.rise, 1e-4f);
        // The jump is played out before the roof goes, so that the next row measures its rise from
        // a runner back on the ground.
        Seconds(2.5f);
        if (roof) Remove(roof);
        Frames(1);
    }
}

TEST_F(HeroMovement, RollInTheAirDropsFastAndEndsTheRise) {
    hero->MoveUp(true);
    Frames(6);
    ASSERT_TRUE(hero->mesStartJump);
    const float y = RunnerPosition().y;
    EXPECT_GT(y, 1.0f);
    hero->MoveDown(true);
    // Read before another frame runs, while the velocity is still exactly what the roll set;
    // gravity would add to it.
    EXPECT_NEAR(Body()->velocity.y, -20 * Modules.speedGame * hero->numSpeedAct, 1e-3f);
    EXPECT_FALSE(hero->mesStartJump);
    EXPECT_TRUE(hero->doneJumpHero);
    EXPECT_TRUE(hero->isDown);
    // Rolling halves the collider's height. The scale and position are both checked again after
    // the roll, since a collider left low or short would change later contacts.
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale().y, hero->originScaleY * 0.5f);
    Frames(1);
    EXPECT_LT(RunnerPosition().y, y);
    Seconds(1.5f);
    EXPECT_FALSE(hero->isDown) << "the roll ends with its clip";
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localScale().y, hero->originScaleY);
    EXPECT_FLOAT_EQ(hero->myCollider->transform().localPosition().y, hero->originPointY);
    EXPECT_NEAR(RunnerPosition().y, 0, 0.05f);
}

TEST_F(HeroMovement, SettledRunnerOverAGapFallsAndLandsBelow) {
    // The fixture's slab spans the gap and would hold the runner up, so it goes before the two
    // pieces are laid.
    Remove(ground);
    Ground(-100, 4, 0, "Ledge");
    Ground(4, 600, -8, "Below");
    // The ledge ends 4 ahead. At speed 20 the track moves about 2 in the first 0.1 s, so the
    // runner is still on it; after 0.4 s it has moved about 8 and the edge is well behind.
    mover->speed = 20;
    Seconds(0.1f);
    EXPECT_FALSE(hero->checkFalling);
    Seconds(0.3f);
    EXPECT_TRUE(hero->checkFalling);
    EXPECT_EQ(hero->statusHero, game::StatusHero::fall);
    EXPECT_LT(RunnerPosition().y, -0.2f);
    Seconds(1.5f);
    EXPECT_FALSE(hero->checkFalling);
    EXPECT_EQ(hero->statusHero, game::StatusHero::run);
    EXPECT_NEAR(RunnerPosition().y, -8, 0.05f);
}

TEST_F(HeroMovement, GroundNearSkipsBarriersDownToTheTerrainOrAPermanentTop) {
    Remove(ground);
    Frames(1);
    hero->transform().SetPosition({5, 30, 0}); // out of the way: the probe rays go down x = 0
    struct Row {
        const char* name;
        float terrainTop; // NAN: no terrain
        int barriers;     // stacked 2 high each from the terrain up
        bool permanentTop;
        float expected;
    };
    // Barriers are 2 high, so three from -3 end at 3, the answer when the top one is permanent.
    // With five, the sixth ray reaches the terrain; with six, all rays are spent on barriers and
    // the result is 0, the same as with nothing below.
    const Row rows[] = {
        {"terrain alone", -3, 0, false, -3},
        {"over a stack", -3, 3, false, -3},
        {"permanent top", -3, 3, true, 3},
        {"five deep still reaches the ground", -3, 5, false, -3},
        {"six rays find nothing usable", -3, 6, false, 0},
        {"nothing at all", NAN, 0, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<engine::GameObject*> made;
        if (!std::isnan(row.terrainTop)) made.push_back(Ground(-10, 10, row.terrainTop, "Terrain"));
        for (int i = 0; i < row.barriers; ++i) {
            game::BarrierInformation* b =
                Obstacle(0, 0, {4, 2, 4}, row.terrainTop + 2.0f * static_cast<float>(i));
            // Just the topmost barrier is marked, so in the permanent row the first ray already
            // has its answer.
            b->neverDestroy = row.permanentTop && i == row.barriers - 1;
            made.push_back(b->gameObject());
        }
        EXPECT_FLOAT_EQ(hero->GetGroundNear(), row.expected);
        // Everything built for a row is removed and a frame passes, so the next row's rays do not
        // meet it.
        for (engine::GameObject* g : made) Remove(g);
        Frames(1);
    }
}

TEST_F(HeroMovement, RoofOverheadLocksTheHeadStart) {
    Modules.allowUseHoverbike = true;
    engine::GameObject* roof = Obstacle(0, 0, {16, 1, 400}, 9, "Roof")->gameObject();
    // The lock follows the roof with a delay, so the test allows 0.6 s after the roof appears and
    // again after it goes.
    Seconds(0.6f);
    EXPECT_FALSE(Modules.allowUseHoverbike);
    Remove(roof);
    Seconds(0.6f);
    EXPECT_TRUE(Modules.allowUseHoverbike);
    // Something on the default layer overhead changes nothing.
    engine::GameObject* sign = Obstacle(0, 0, {16, 1, 400}, 9, "Sign")->gameObject();
    sign->SetLayer(0);
    // Starting from false shows that the sign does not count as open sky either: with nothing
    // overhead the flag returned to true within the same time.
    Modules.allowUseHoverbike = false;
    Seconds(0.6f);
    EXPECT_FALSE(Modules.allowUseHoverbike);
}

TEST_F(HeroMovement, RunStartPutsTheRunnerInTheMiddleAndSchedulesItsCalls) {
    // A lane change and a crash come first, so that `ReStart` has a side lane, a fallen state and
    // a pending call to undo.
    hero->MoveLeft(true);
    Seconds(0.5f);
    hero->ColliderWithBarrier(game::TypeFalling::front);
    ASSERT_TRUE(hero->IsInvoking("ShowBoxSaveMe"));
    Modules.statusGame = game::StatusGame::play;
    Modules.distanceEnemy = 1;
    hero->ReStart();
    EXPECT_FALSE(hero->IsInvoking("ShowBoxSaveMe")) << "an earlier run's call never fires into this one";
    EXPECT_TRUE(hero->IsInvoking("CheckCeintBlock"));
    EXPECT_EQ(hero->numberLaneOld, 0);
    EXPECT_FLOAT_EQ(RunnerPosition().x, 0);
    EXPECT_EQ(hero->statusHero, game::StatusHero::run);
    EXPECT_EQ(hero->mesAniRunNow, game::TypeAniRun::runNormal);
    // 4.9 s and then 0.2 s more stand on either side of the 5 s mark, so both an early and a late
    // change fail.
    Seconds(4.9f);
    EXPECT_EQ(Modules.distanceEnemy, 1);
    Seconds(0.2f);
    EXPECT_EQ(Modules.distanceEnemy, 2) << "the chaser drops back timeFarEnemy seconds into the run";
    hero->UpdateFarEnemy();
    EXPECT_EQ(Modules.distanceEnemy, 2) << "never past far";
}

TEST_F(HeroMovement, DisplayModelsDropTheirPhysicsAndStandStill) {
    // The copy stands at x 20, away from the runner, and that x also shows below whether
    // `MoveLeft` had any effect.
    engine::GameObject* copy =
        engine().Instantiate(*hero->gameObject(), {20, 0, 0}, engine::Quat::Identity());
    auto* model = copy->GetComponent<game::HeroController>();
    model->SetupShowMenu(2);
    Frames(1);
    EXPECT_EQ(copy->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(copy->GetComponent<game::ShadowFixed>(), nullptr);
    EXPECT_EQ(copy->transform().Find("HeroCollider"), nullptr);
    model->MoveLeft(true);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(copy->transform().position().x, 20);
    EXPECT_GT(model->CallAniMenu(model->aniIdleMenu, 1.0f, true), 1.0f);
}

TEST_F(HeroMovement, StopFreezesTheRunnerAndCancelsItsCalls) {
    hero->MoveRight(true);
    // The stop comes right after the lane change is asked for, before a frame has run. The x read
    // below must then hold, so the change may not carry on.
    hero->SetStopGame();
    EXPECT_EQ(Modules.statusGame, game::StatusGame::stop);
    EXPECT_EQ(hero->statusHero, game::StatusHero::fallB);
    EXPECT_FALSE(hero->IsInvoking());
    const float x = RunnerPosition().x;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(RunnerPosition().x, x);
    // A crash would set the status to over, so a status still at stop shows that the contact was
    // ignored.
    hero->ColliderWithBarrier(game::TypeFalling::front);
    EXPECT_EQ(Modules.statusGame, game::StatusGame::stop) << "no crash after the stop";
}

} // namespace runner_test
