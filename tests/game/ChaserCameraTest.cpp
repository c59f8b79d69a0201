// The chaser's levels, near and far moves and trail, and the camera's menu wait, smoothed follow,
// roof damping and follow times.
#include "RunnerTestScene.h"

#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/runner/CameraController.h"
#include "game/runner/CharacterClips.h"
#include "game/runner/EnemyController.h"

namespace runner_test {

using game::Modules;
using game::StatusGame;

// Puts a chaser behind a runner that has already settled. Its level is left open: a test sets
// Modules.distanceEnemy and then calls ReStart(false), so that the chaser begins from a known
// point.
class ChaserScene : public RunnerScene {
protected:
    void SetUp() override {
        ASSERT_NE(MakeRunner(), nullptr);
        Ground(-100, 2000);
        Settle();
        const game::RunnerTemplates t = game::FindRunnerTemplates(engine(), game::LoadCharacterCatalogue());
        // The template is dereferenced just below. A fatal failure in SetUp also makes googletest
        // skip the test body, so no test runs with a null chaser.
        ASSERT_NE(t.chaser, nullptr);
        chaser = engine()
                     .Instantiate(*t.chaser, {0, 0, -5}, engine::Quat::Identity())
                     ->GetComponent<game::EnemyController>();
    }
    // Visibility is the active flag of the first child, not of the chaser's own object, so the
    // controller can go on moving while nothing is seen.
    bool Shown() const { return chaser->transform().GetChild(0)->gameObject()->activeSelf(); }
    game::EnemyController* chaser = nullptr;
};

// Level 1 is the near point and level 2 the far one. A change of level is picked up on the next
// frame and starts a timed move; the chaser is hidden only on reaching the far point, but shown as
// soon as it starts back.
TEST_F(ChaserScene, LevelsMoveTheChaserBetweenItsNearAndFarPoints) {
    hero->CancelInvoke(); // the levels are set by hand here
    Modules.distanceEnemy = 1;
    chaser->ReStart(false);
    EXPECT_FLOAT_EQ(chaser->transform().position().z, chaser->pointZNear);
    EXPECT_TRUE(Shown());
    Modules.distanceEnemy = 2;
    Frames(1);
    EXPECT_TRUE(chaser->mesMoveNearFar);
    EXPECT_FLOAT_EQ(chaser->speedMove, Modules.speedGame * chaser->speedMoveNearFar);
    // Distance over speed gives the travel time, read after the move has set speedMove. A gap of
    // 10 at speed 20 would take 0.5 s, so the checks would fall about 0.1 s before and 0.1 s after
    // the arrival.
    const float seconds = (chaser->pointZNear - chaser->pointZFar) / chaser->speedMove;
    Seconds(seconds - 0.1f);
    EXPECT_TRUE(Shown()) << "still on its way back";
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(chaser->transform().position().z, chaser->pointZFar);
    EXPECT_FALSE(Shown()) << "hidden once far behind";
    Modules.distanceEnemy = 1;
    Frames(1);
    EXPECT_TRUE(Shown()) << "comes into view as it closes in";
    Seconds(seconds + 0.1f);
    EXPECT_FLOAT_EQ(chaser->transform().position().z, chaser->pointZNear);
    // A catch starts no move of its own; the crash puts the chaser at its near point.
    Modules.distanceEnemy = 0;
    // Level 0 must not be recorded as a level either: oldDistanceEnemy still holds the 1 from the
    // move before.
    Frames(1);
    EXPECT_FALSE(chaser->mesMoveNearFar);
    EXPECT_EQ(chaser->oldDistanceEnemy, 1);
}

// The chaser replays the runner's recorded steps with a delay counted in fixed steps, for its
// sideways position as well as for its clips.
TEST_F(ChaserScene, TrailRepeatsTheRunnerAFewStepsLater) {
    Modules.distanceEnemy = 1;
    chaser->ReStart(false);
    // The offset is the runner's position minus the chaser's, hence the subtraction wherever the
    // chaser's place is worked out.
    const engine::Vec3 offset = chaser->detalPoint;
    std::vector<float> runnerX;
    hero->MoveLeft(true);
    for (int step = 0; step < 40; ++step) {
        const int64_t before = engine().time().fixedStepCount;
        Frames(1);
        // A frame may run no fixed step. Sampling it would enter the same position twice and shift
        // the index that the lag is counted by.
        if (engine().time().fixedStepCount == before) continue;
        runnerX.push_back(RunnerPosition().x);
        EXPECT_LE(static_cast<int>(chaser->stepHero.size()), chaser->timeDelayFollow);
        // With a timeDelayFollow of 5 the lag is 4: after 10 samples the chaser's target is
        // compared with sample 10 - 1 - 4 = 5. The guard below waits until 6 samples exist, so the
        // very first is never compared.
        const int lag = chaser->timeDelayFollow - 1;
        if (static_cast<int>(runnerX.size()) > lag + 1) {
            EXPECT_NEAR(chaser->pointNewEnemy.x,
                        runnerX[runnerX.size() - 1 - static_cast<size_t>(lag)] - offset.x, 0.35f);
        }
    }
    Seconds(0.5f);
    EXPECT_NEAR(chaser->transform().position().x, -5 - offset.x, 0.05f) << "and follows it there";
    // The runner's jump reaches the chaser's clips the same steps later.
    hero->MoveUp(true);
    // Three frames are too few for the jump to come through the delay; a quarter of a second more
    // is enough.
    Frames(3);
    EXPECT_NE(chaser->mesRunAniOld, game::StatusHero::jump);
    Seconds(0.25f);
    EXPECT_EQ(chaser->mesRunAniOld, game::StatusHero::jump);
}

// All kinds run in one scene, so each row first puts back the status, the level, the runner and
// the chaser. The reaction is read one frame after the crash, and only the catch must also bring
// the chaser to its near point.
TEST_F(ChaserScene, EndOfRunReactionByCrashKind) {
    struct Row {
        game::TypeFalling kind;
        game::StatusHero reaction;
    };
    for (const Row row : {Row{game::TypeFalling::policeCatch, game::StatusHero::fallC},
                          Row{game::TypeFalling::backScene, game::StatusHero::fallB},
                          Row{game::TypeFalling::front, game::StatusHero::fallA}}) {
        Modules.statusGame = StatusGame::play;
        Modules.distanceEnemy = 1;
        hero->ReStart();
        chaser->ReStart(false);
        Frames(2);
        hero->ColliderWithBarrier(row.kind);
        Frames(1);
        EXPECT_TRUE(chaser->overGame);
        EXPECT_EQ(chaser->mesRunAniNow, row.reaction);
        if (row.kind == game::TypeFalling::policeCatch) {
            EXPECT_FLOAT_EQ(chaser->transform().position().z, chaser->pointZNear);
        }
    }
}

TEST_F(ChaserScene, AfterACatchTheChaserStandsBesideTheRunnersLaneNotInFrontOfTheCamera) {
    // The camera looks from behind the runner along its lane: the chaser, behind the runner too,
    // must keep its side offset when it comes up, or it covers the runner.
    for (const int lane : {0, -1, 1}) {
        Modules.statusGame = StatusGame::play;
        Modules.distanceEnemy = 1;
        hero->ReStart();
        chaser->ReStart(false);
        const float side = chaser->detalPoint.x;
        // The side offset has to exceed 1.5 here, or the gap check at the end could not hold even
        // for a chaser that kept its side.
        ASSERT_GT(std::fabs(side), 1.5f) << "the chaser runs beside the runner's track";
        if (lane < 0) hero->MoveLeft(true);
        if (lane > 0) hero->MoveRight(true);
        // One second lets the runner finish its lane change and the delayed chaser follow it
        // before the catch.
        Seconds(1.0f);
        // Lanes lie 5 apart, so lane -1 is at x = -5; with a side offset of 2 the chaser should
        // end at -7.
        const float laneX = static_cast<float>(lane) * 5.0f;
        ASSERT_NEAR(RunnerPosition().x, laneX, 0.05f);
        hero->ColliderWithBarrier(game::TypeFalling::policeCatch);
        Seconds(1.5f);
        ASSERT_EQ(Modules.statusGame, StatusGame::over);
        EXPECT_NEAR(chaser->transform().position().x, laneX - side, 0.1f) << "lane " << lane;
        EXPECT_GT(std::fabs(chaser->transform().position().x - RunnerPosition().x), 1.5f) << "lane " << lane;
        EXPECT_LT(chaser->transform().position().z, RunnerPosition().z) << "lane " << lane;
    }
}

// Builds the camera by hand from the catalogue's camera entry. The animator's rig plays the menu
// pose and the move to the run, after which the controller takes over, so tests of the follow call
// StartFollowing first.
class CameraScene : public RunnerScene {
protected:
    void SetUp() override {
        ASSERT_NE(MakeRunner(), nullptr);
        Ground(-100, 2000);
        Settle();
        const game::CameraSpec& entry = game::LoadCharacterCatalogue().camera;
        engine::GameObject* cam = engine().CreateObject("MainCamera");
        auto* animator = cam->AddComponent<engine::Animator>();
        animator->controller = game::ClipLibrary::Get().CameraRig(
            entry.menuPoint, entry.menuAngle, entry.point, entry.angle, entry.menuToRunSeconds);
        camera = cam->AddComponent<game::CameraController>();
        camera->originPoint = entry.point;
        camera->originAngle = entry.angle;
        // timeFollow is the value in use and changes during a run; originTimeFollow is the one it
        // returns to, so both start equal.
        camera->timeFollow = camera->originTimeFollow = entry.timeFollow;
    }
    /// Starts following the runner as the run does: the menu-to-run animation, then the follow.
    void StartFollowing() {
        camera->CallStart();
        camera->gameObject()->GetComponent<engine::Animator>()->SetTrigger("TriPlay");
        Seconds(game::LoadCharacterCatalogue().camera.menuToRunSeconds + 0.3f);
        ASSERT_TRUE(camera->mesStartFollow);
    }
    engine::Vec3 CameraPosition() const { return camera->transform().position(); }
    game::CameraController* camera = nullptr;
};

// The checks at 0.5 s and 1.5 s after the trigger lie on either side of the animation's end, so a
// menuToRunSeconds outside that span would fail this test.
TEST_F(CameraScene, WaitsInTheMenuUntilTheMenuToRunAnimationHasEnded) {
    camera->CallStart();
    Seconds(2.0f);
    EXPECT_FALSE(camera->mesStartFollow) << "no follow in the menu";
    camera->gameObject()->GetComponent<engine::Animator>()->SetTrigger("TriPlay");
    Seconds(0.5f);
    EXPECT_FALSE(camera->mesStartFollow);
    Seconds(1.0f);
    EXPECT_TRUE(camera->mesStartFollow);
    EXPECT_EQ(camera->objectFollow.Get(), hero->gameObject());
    EXPECT_FALSE(camera->gameObject()->GetComponent<engine::Animator>()->enabled());
    EXPECT_EQ(camera->deltaPoint, camera->originPoint);
}

TEST_F(CameraScene, FollowIsSmoothedByTheFollowTime) {
    StartFollowing();
    const float start = CameraPosition().x;
    hero->MoveLeft(true);
    Frames(3);
    // The runner moves towards negative x, so a camera that lags has the greater x.
    EXPECT_GT(CameraPosition().x, RunnerPosition().x + camera->originPoint.x) << "lags behind the runner";
    EXPECT_LT(CameraPosition().x, start);
    // The wait grows with timeFollow, which leaves the smoothing time to settle if the catalogue's
    // value changes.
    Seconds(8 * camera->timeFollow + 0.25f);
    EXPECT_NEAR(CameraPosition().x, -5 + camera->originPoint.x, 0.01f);
}

TEST_F(CameraScene, RoofDampingFlattensTheClimbWhileTheHeadStartIsLocked) {
    // A stand-in the camera follows, placed by hand (the runner's own physics is not in the way).
    engine::GameObject* target = engine().CreateObject("Target");
    Modules.mainCharacter = target;
    hero->CancelInvoke(); // the head-start lock is set by hand here, not by the roof probe
    StartFollowing();
    // Set after StartFollowing, because starting the follow fills in objectFollow itself.
    camera->objectFollow = target;
    struct Row {
        bool roof;
        float y;
        float offsetY;
    };
    const float base = camera->originPoint.y;
    // Damping lowers the camera by the measured height over 2.5: at y 10 that is 11 / 2.5 = 4.4,
    // at y -8 it is 12.7 / 2.5 = 5.08. At 14.5 and -5 the heights are 15.5 and 15.7, past the
    // limit of 15, so the full offset returns.
    const Row rows[] = {
        {false, 0, base},
        {true, 0, base - (0 + 1) / 2.5f},
        {true, 10, base - (10 + 1) / 2.5f},
        {true, 14.5f, base},                    // beyond base + 15 the damping stops
        {true, -8, base - (-8 + 20.7f) / 2.5f}, // below the basic height: measured from far under
        {true, -5, base}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "roof " << row.roof << " y " << row.y);
        Modules.allowUseHoverbike = !row.roof;
        target->transform().SetPosition({0, row.y, 0});
        // Each row starts from the camera position the last one left, so the smoothing needs time
        // to settle.
        Seconds(2.0f);
        EXPECT_NEAR(CameraPosition().y - row.y, row.offsetY, 0.01f);
    }
    // The lock is on as in the roof rows, where y 3 would lower the camera by 4 / 2.5 = 1.6; the
    // rocket alone must prevent that.
    Modules.allowUseHoverbike = false;
    Modules.useRocket = true;
    target->transform().SetPosition({0, 3, 0});
    Seconds(2.0f);
    EXPECT_NEAR(CameraPosition().y - 3, base, 0.01f) << "no damping in a flight";
}

// The follow time changes with the runner's state: fixed for a jump, proportional to height in a
// flight, and very short after a crash.
TEST_F(CameraScene, FollowTimesOfJumpsFlightsAndCrashes) {
    StartFollowing();
    const float base = camera->originTimeFollow;
    hero->MoveUp(true);
    EXPECT_FLOAT_EQ(camera->timeFollow, 1) << "a jump lets the camera trail";
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(camera->timeFollow, base) << "back at the landing";
    Modules.useRocket = true;
    hero->JumpHero();
    Seconds(0.6f);
    ASSERT_GT(RunnerPosition().y, 2);
    // At height 10 the rocket gives 0.2 and the jumper below 0.3. Each tolerance equals one unit
    // of height.
    EXPECT_NEAR(camera->timeFollow, 0.02f * RunnerPosition().y, 0.02f)
        << "the higher the runner, the more it lags";
    Modules.useRocket = false;
    Modules.useJumper = true;
    hero->JumpHero();
    Seconds(0.3f);
    EXPECT_NEAR(camera->timeFollow, 0.03f * RunnerPosition().y, 0.03f);
    Modules.useJumper = false;
    // The flight flag is cleared first; this call then restores the normal follow time at once,
    // without a frame in between.
    hero->SetBackObjectFollow();
    EXPECT_FLOAT_EQ(camera->timeFollow, base);
    hero->ColliderWithBarrier(game::TypeFalling::backScene);
    EXPECT_FLOAT_EQ(camera->timeFollow, 0.01f);
}

TEST_F(CameraScene, HeldPoseThenFollowsAgain) {
    StartFollowing();
    // The pose is exact at 0.9 s and the follow is allowed again by 1.1 s, so the two checks
    // enclose the 1.0 passed here.
    camera->SetPointAngle({3, 9, -4}, {30, 10, 0}, 1.0f, 0.5f);
    Seconds(0.9f);
    EXPECT_EQ(CameraPosition(), (engine::Vec3{3, 9, -4}));
    Seconds(0.2f);
    EXPECT_TRUE(camera->allowFollow);
    Seconds(4.0f);
    EXPECT_NEAR(CameraPosition().y, RunnerPosition().y + camera->originPoint.y, 0.01f);
    // The change is added to the origin offset, and the reset drops it again.
    camera->UpdateDeltaPoint({0, 3, 0});
    EXPECT_FLOAT_EQ(camera->deltaPoint.y, camera->originPoint.y + 3);
    camera->ResetDeltaPoint();
    EXPECT_EQ(camera->deltaPoint, camera->originPoint);
}

} // namespace runner_test
