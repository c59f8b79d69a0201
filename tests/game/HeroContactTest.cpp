// Contacts with real physics and obstacles of the track's sizes coming at run speed: crashes by
// kind, jumping and rolling through, side hits from the lane being entered and the lane being
// left, walls, the chaser's catch on a second stumble, the guided run, flights, and the
// bounce-back into another obstacle.
#include "RunnerTestScene.h"

#include "engine/physics/BoxCollider.h"

namespace runner_test {

using game::Modules;
using game::StatusGame;
using game::StatusHero;

/// Stands in for the save-me dialog's component: it takes the message the offer opens with.
class SaveMeStandIn : public engine::Behaviour<SaveMeStandIn> {
public:
    static void DeclareOps(engine::OpTable& ops) { ENGINE_OP(ops, SaveMeStandIn, StartShowMessage); }
    void StartShowMessage() {}
};

// The track's obstacles (game/world/TrackKinds.cpp): width 4.4, low barrier 2 high and 1.2 long,
// high barrier a board from 1.5 to 3.4, trains 5 high.
constexpr float kRunSpeed = 30 * 0.78f;

class HeroContact : public RunnerScene {
protected:
    void SetUp() override {
        ASSERT_NE(MakeRunner(), nullptr);
        Ground(-100, 2000);
        Settle();
        mover->speed = kRunSpeed;
    }
    game::BarrierInformation* LowBarrier(float x, float z) { return Obstacle(x, z, {4.4f, 2, 1.2f}); }
    game::BarrierInformation* HighBarrier(float x, float z) {
        return Obstacle(x, z, {4.4f, 1.9f, 0.6f}, 1.5f);
    }
    game::BarrierInformation* Train(float x, float z, float length = 30) {
        return Obstacle(x, z, {4.4f, 5, length});
    }
    /// Seconds until an obstacle's near face at `z` reaches the runner's front.
    static float Until(float nearFace) { return (nearFace - 0.5f) / kRunSpeed; }
};

TEST_F(HeroContact, HeadOnCrashByKind) {
    struct Row {
        game::TypeFalling kind;
        StatusHero state;
        game::TypeAniRun clip;
        float offerAfter;
    };
    const Row rows[] = {
        {game::TypeFalling::front, StatusHero::fallA, game::TypeAniRun::dieFront, 1},
        {game::TypeFalling::back, StatusHero::fallA, game::TypeAniRun::dieBack, 1},
        {game::TypeFalling::backScene, StatusHero::fallB, game::TypeAniRun::dieBackScene, 2},
        {game::TypeFalling::policeCatch, StatusHero::fallC, game::TypeAniRun::dieCatch, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        Modules.statusGame = StatusGame::play;
        Modules.distanceEnemy = 2;
        hero->ReStart();
        engine::GameObject* box = engine().CreateObject("SaveMe");
        box->AddComponent<SaveMeStandIn>();
        box->SetActive(false);
        Modules.mesSaveMeBox = box;
        // 12 ahead of the runner wherever the track has got to.
        game::BarrierInformation* barrier = LowBarrier(0, 12 - track->transform().localPosition().z);
        barrier->typeFalling = row.kind;
        Seconds(Until(11.4f) + 0.1f);
        EXPECT_EQ(Modules.statusGame, StatusGame::over);
        EXPECT_EQ(hero->statusHero, row.state);
        EXPECT_EQ(hero->mesAniRunNow, row.clip);
        if (row.kind == game::TypeFalling::policeCatch) {
            EXPECT_EQ(Modules.distanceEnemy, 0);
        }
        Seconds(row.offerAfter - 0.2f);
        EXPECT_FALSE(box->activeSelf());
        Seconds(0.3f);
        EXPECT_TRUE(box->activeSelf())
            << "the save-me offer comes " << row.offerAfter << " s after the crash";
        Remove(barrier->gameObject());
        Remove(box);
        Frames(5);
    }
}

TEST_F(HeroContact, WithoutASaveMeDialogTheRunEnds) {
    LowBarrier(0, 12);
    Seconds(Until(11.4f) + 1.2f);
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    EXPECT_FALSE(hero->IsInvoking("ShowBoxSaveMe"));
}

TEST_F(HeroContact, JumpOverTheLowBarrierAndRollUnderTheHighOne) {
    LowBarrier(0, 20);
    HighBarrier(0, 60);
    Seconds(Until(19.4f) - 0.35f);
    hero->MoveUp(true);
    Seconds(1.0f);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    Seconds(Until(59.7f) - 0.1f - 1.0f - (Until(19.4f) - 0.35f));
    hero->MoveDown(true);
    Seconds(1.0f);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_LT(track->transform().localPosition().z, -60) << "both passed";
}

TEST_F(HeroContact, StandingUpUnderTheHighBarrierCrashes) {
    HighBarrier(0, 20);
    Seconds(Until(19.7f) + 0.2f);
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
}

TEST_F(HeroContact, SideHitFromTheLaneBeingEnteredStumblesAndBouncesBack) {
    Modules.distanceEnemy = 2;
    Train(5, 0, 60);
    Frames(2);
    hero->MoveRight(true);
    Seconds(0.15f);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_EQ(Modules.distanceEnemy, 1);
    EXPECT_FLOAT_EQ(Modules.speedAddMoreUse, 0) << "the track stands still while the runner bounces back";
    EXPECT_FALSE(hero->doneBackHero);
    Seconds(0.4f);
    EXPECT_TRUE(hero->doneBackHero);
    EXPECT_FLOAT_EQ(RunnerPosition().x, 0);
    EXPECT_FLOAT_EQ(Modules.speedAddMoreUse, 1);
    EXPECT_EQ(hero->numberLaneOld, 0);
}

TEST_F(HeroContact, SideHitFromTheLaneBeingLeftCrashes) {
    // The train comes down the middle lane while the runner is still half in it.
    Train(0, 6 + 15);
    Seconds(Until(6) - 0.1f);
    hero->MoveRight(true);
    Seconds(0.3f);
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, StatusHero::fallA);
}

TEST_F(HeroContact, WallsTurnHeadOnIntoStumbles) {
    Modules.distanceEnemy = 2;
    game::BarrierInformation* wall = LowBarrier(0, 12);
    wall->isWallLeft = true;
    Seconds(Until(11.4f) + 0.1f);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_EQ(Modules.distanceEnemy, 1);
}

TEST_F(HeroContact, SecondStumbleWithinTimeFarEnemyIsACatch) {
    struct Row {
        int startLevel;
        float gap; // seconds between the two stumbles; 0: only one
        bool caught;
    };
    for (const Row row : {Row{2, 2.0f, true}, Row{2, 5.5f, false}, Row{1, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "level " << row.startLevel << " gap " << row.gap);
        Modules.statusGame = StatusGame::play;
        hero->ReStart();
        hero->CancelInvoke("UpdateFarEnemy");
        Modules.distanceEnemy = row.startLevel;
        engine::GameObject* train = Train(5, 0, 4000)->gameObject();
        Frames(2);
        hero->MoveRight(true);
        Seconds(row.gap > 0 ? row.gap : 1.0f);
        if (row.gap > 0) {
            hero->MoveRight(true);
            Seconds(0.3f);
        }
        EXPECT_EQ(Modules.statusGame == StatusGame::over, row.caught);
        if (row.caught) {
            EXPECT_EQ(hero->statusHero, StatusHero::fallC);
            EXPECT_EQ(Modules.distanceEnemy, 0);
        } else {
            EXPECT_EQ(Modules.distanceEnemy, 1);
        }
        Remove(train);
        Seconds(3.5f);
    }
}

TEST_F(HeroContact, NoStumbleDuringTheGuide) {
    Modules.gameGuide = "YES";
    Modules.distanceEnemy = 2;
    hero->CancelInvoke("UpdateFarEnemy");
    Train(5, 0, 60);
    Frames(2);
    hero->MoveRight(true);
    Seconds(0.15f);
    EXPECT_EQ(Modules.distanceEnemy, 2);
    EXPECT_FLOAT_EQ(Modules.speedAddMoreUse, 1);
    EXPECT_FALSE(hero->IsInvoking("UpdateFarEnemy"));
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(RunnerPosition().x, 0) << "the bounce-back still happens";
}

TEST_F(HeroContact, FlightsIgnoreContacts) {
    for (bool* flight : {&Modules.useJumper, &Modules.useRocket, &Modules.useCable}) {
        Modules.useJumper = Modules.useRocket = Modules.useCable = false;
        *flight = true;
        engine::GameObject* b = LowBarrier(0, 8)->gameObject();
        Seconds(Until(7.4f) + 0.3f);
        EXPECT_EQ(Modules.statusGame, StatusGame::play);
        EXPECT_EQ(Modules.distanceEnemy, 1);
        Remove(b);
        Frames(1);
    }
}

TEST_F(HeroContact, PushedBackIntoAnotherObstacleIsACrash) {
    mover->speed = 0;
    Modules.distanceEnemy = 2;
    Train(5, 0, 60);
    // Something of the track that does not block (a sign's frame) stands across the way back.
    engine::GameObject* frame = engine().CreateObject("Frame", &track->transform());
    frame->transform().SetLocalPosition({1.2f, 1, 0}); // between the middle and the train
    auto* box = frame->AddComponent<engine::BoxCollider>();
    box->size = {0.8f, 2, 2};
    box->isTrigger = true;
    game::ModulesRecord::SetLayer(frame, game::GameLayers::kBarrier, false);
    Frames(2);
    hero->MoveRight(true);
    Seconds(0.5f);
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    EXPECT_EQ(hero->statusHero, StatusHero::fallB);
}

} // namespace runner_test
