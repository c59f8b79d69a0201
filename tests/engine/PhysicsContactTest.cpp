// Contacts between a runner-like body and boxes that the track moves: which face they are
// reported on, that fast thin obstacles never tunnel, exits, and triggers once per overlap.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsTestScene.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::Mover;
using physics_test::Side;

namespace {

class PhysicsContacts : public physics_test::PhysicsScene {
protected:
    struct Case {
        const char* name;
        bool capsule;
        // Builds the obstacle (named "Obstacle") around the runner at `o`.
        std::function<void(PhysicsContacts&, Vec3 o, Runner&)> build;
        const char* expected;
    };

    // Every case stands in its own stretch of space, all running together.
    void RunTable(const std::vector<Case>& cases, float frameSeconds) {
        std::vector<Runner> runners;
        for (size_t i = 0; i < cases.size(); ++i) {
            Vec3 o{static_cast<float>(i) * 100.0f, 0, 0};
            Runner r = MakeRunner(o + Vec3{0, 0.001f, 0}, cases[i].capsule);
            MakeBox("Ground", o + Vec3{0, -0.5f, 0}, {8, 1, 400});
            cases[i].build(*this, o, r);
            runners.push_back(r);
        }
        HeadlessDriver drive(*engine, frameSeconds);
        drive.RunSeconds(1.5f);
        for (size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            const ContactLog::Entry* hit = runners[i].log->First("enter", "Obstacle");
            ASSERT_NE(hit, nullptr) << "no contact";
            ASSERT_EQ(hit->contactCount, 1);
            Vec3 lp = hit->local;
            EXPECT_EQ(Side(lp), cases[i].expected) << "local point " << lp.x << " " << lp.y << " " << lp.z;
            if (std::string(cases[i].expected) == "front") {
                EXPECT_LE(std::fabs(lp.x), 0.05f);
            }
        }
    }

    static std::vector<Case> Cases() {
        auto approaching = [](Vec3 size, float z, float speed, float x = 0, float bottom = 0) {
            return [=](PhysicsContacts& t, Vec3 o, Runner&) {
                GameObject* seg = t.MakeSegment("Segment", speed, o);
                t.MakeBox("Obstacle", o + Vec3{x, bottom + size.y * 0.5f, z}, size, &seg->transform());
            };
        };
        // A long train in the next lane; the runner changes lane into its side.
        auto laneChange = [](float side) {
            return [=](PhysicsContacts& t, Vec3 o, Runner& r) {
                GameObject* seg = t.MakeSegment("Segment", 30, o);
                t.MakeBox("Obstacle", o + Vec3{side * 3.0f, 2.0f, 20}, {2.5f, 4, 80}, &seg->transform());
                r.root->AddComponent<Mover>()->velocity = {side * 4.0f, 0, 0};
            };
        };
        return {
            {"landing on a box top", true,
             [](PhysicsContacts& t, Vec3 o, Runner& r) {
                 r.root->transform().SetPosition(o + Vec3{0, 3, 0});
                 t.MakeBox("Obstacle", o + Vec3{0, 1, 0}, {3, 2, 3});
             },
             "bottom"},
            {"landing on a box top (box runner)", false,
             [](PhysicsContacts& t, Vec3 o, Runner& r) {
                 r.root->transform().SetPosition(o + Vec3{0, 3, 0});
                 t.MakeBox("Obstacle", o + Vec3{0, 1, 0}, {3, 2, 3});
             },
             "bottom"},
            {"running into a box face", true, approaching({4, 3, 1}, 8, 30), "front"},
            {"running into a low barrier", true, approaching({4, 1, 1}, 8, 30), "front"},
            {"running into a box face (box runner)", false, approaching({4, 3, 1}, 8, 30), "front"},
            {"0.5 thin obstacle at 30 units/s", true, approaching({4, 3, 0.5f}, 8, 30), "front"},
            {"0.5 thin obstacle at 60 units/s", true, approaching({4, 3, 0.5f}, 12, 60), "front"},
            {"changing lane into a train on the left", true, laneChange(-1), "left"},
            {"changing lane into a train on the right", true, laneChange(1), "right"},
            {"changing lane into a train on the left (box runner)", false, laneChange(-1), "left"},
            {"a low step arriving under the feet is a landing", true, approaching({4, 0.15f, 6}, 8, 30),
             "bottom"},
        };
    }
};

TEST_F(PhysicsContacts, EachContactIsReportedOnTheFaceItTouches) {
    RunTable(Cases(), 1.0f / 60.0f);
}

// At 15 frames per second the track jumps 2 units between steps, four times the thin
// obstacle's depth.
TEST_F(PhysicsContacts, EachContactIsReportedOnTheFaceItTouchesAtALowFrameRate) {
    RunTable(Cases(), 1.0f / 15.0f);
}

TEST_F(PhysicsContacts, ALowStepLiftsTheRunnerOntoItInsteadOfPushingItBack) {
    Runner r = MakeRunner({0, 0.001f, 0});
    MakeBox("Ground", {0, -0.5f, 0}, {8, 1, 400});
    GameObject* seg = MakeSegment("Segment", 30);
    MakeBox("Obstacle", {0, 0.075f, 20}, {4, 0.15f, 30}, &seg->transform()); // arrives after 0.15 s
    driver.RunSeconds(0.5f);
    // Riding up over the edge moves it back a little; carried along it would be 10 units back.
    EXPECT_GT(r.root->transform().position().z, -0.3f);
    EXPECT_NEAR(r.root->transform().position().y, 0.15f, 0.03f);
    EXPECT_LT(r.body->velocity.y, 0.5f); // lifted, not thrown
}

TEST_F(PhysicsContacts, WalkingOffAnEdgeEndsTheContactThenLandsBelow) {
    Runner r = MakeRunner({0, 2.001f, 0});
    MakeBox("Ground", {0, -0.5f, 0}, {8, 1, 400});
    GameObject* seg = MakeSegment("Segment", 10);
    MakeBox("Platform", {0, 1, -3}, {4, 2, 10}, &seg->transform()); // its far end at z = 2 moves past
    driver.RunSeconds(1.5f);
    const ContactLog::Entry* on = r.log->First("enter", "Platform");
    const ContactLog::Entry* off = r.log->First("exit", "Platform");
    const ContactLog::Entry* below = r.log->First("enter", "Ground");
    ASSERT_TRUE(on && off && below);
    EXPECT_EQ(Side(on->local), "bottom");
    // The end passes under the capsule's axis after 0.2 s and its rim by 0.25 s.
    float offSeconds = static_cast<float>(off->step) * 0.02f;
    EXPECT_GT(offSeconds, 0.15f);
    EXPECT_LT(offSeconds, 0.35f);
    EXPECT_EQ(off->contactCount, 0);
    EXPECT_GT(below->step, off->step);
    EXPECT_EQ(Side(below->local), "bottom");
    EXPECT_EQ(r.log->Count("enter", "Platform"), 1);
    EXPECT_EQ(r.log->Count("exit", "Platform"), 1);
}

TEST_F(PhysicsContacts, BothObjectsHearOfTheContactWithOppositeNormals) {
    Runner r = MakeRunner({0, 0.001f, 0});
    MakeBox("Ground", {0, -0.5f, 0}, {8, 1, 400});
    GameObject* seg = MakeSegment("Segment", 30);
    BoxCollider* wall = MakeBox("Obstacle", {0, 1.5f, 6}, {4, 3, 1}, &seg->transform());
    auto* wallLog = wall->gameObject()->AddComponent<ContactLog>();
    driver.RunSeconds(0.5f);
    const ContactLog::Entry* runnerSide = r.log->First("enter", "Obstacle");
    const ContactLog::Entry* wallSide = wallLog->First("enter", "HeroCollider");
    ASSERT_TRUE(runnerSide && wallSide);
    EXPECT_EQ(runnerSide->step, wallSide->step);
    EXPECT_NEAR(runnerSide->normal.z, -1.0f, 1e-4f); // out of the wall, towards the runner
    EXPECT_NEAR(wallSide->normal.z, 1.0f, 1e-4f);
    EXPECT_NEAR(Vec3::Distance(runnerSide->point, wallSide->point), 0.0f, 0.01f);
}

TEST_F(PhysicsContacts, TriggersAreEnteredAndLeftOncePerOverlapEvenWhenPassedWithinOneStep) {
    for (float frame : {1.0f / 60.0f, 1.0f / 10.0f}) {
        SCOPED_TRACE(frame);
        HeadlessDriver drive(*engine, frame);
        Runner r = MakeRunner({0, 0.001f, 0});
        MakeBox("Ground", {0, -0.5f, 0}, {8, 1, 400});
        GameObject* seg = MakeSegment("Segment", 40);
        BoxCollider* coin = MakeBox("Coin", {0, 1, 6}, {1, 1, 0.2f}, &seg->transform(), true);
        auto* coinLog = coin->gameObject()->AddComponent<ContactLog>();
        drive.RunSeconds(0.6f);
        EXPECT_EQ(r.log->Count("trigger-enter", "Coin"), 1);
        EXPECT_EQ(r.log->Count("trigger-exit", "Coin"), 1);
        EXPECT_EQ(coinLog->Count("trigger-enter", "HeroCollider"), 1);
        EXPECT_EQ(coinLog->Count("trigger-exit", "HeroCollider"), 1);
        EXPECT_EQ(r.log->Count("enter", "Coin"), 0); // a trigger never blocks
        EXPECT_NEAR(r.root->transform().position().z, 0.0f, 1e-4f);
        engine->Destroy(r.root);
        engine->Destroy(seg);
        engine->Destroy(engine->Find("Ground"));
        drive.Step();
    }
}

TEST_F(PhysicsContacts, HidingATouchedColliderEndsTheContactAtTheNextStep) {
    Runner r = MakeRunner({0, 0.001f, 0});
    BoxCollider* ground = MakeBox("Ground", {0, -0.5f, 0}, {8, 1, 40});
    driver.RunSeconds(0.1f);
    ASSERT_EQ(r.log->Count("enter", "Ground"), 1);
    ground->gameObject()->SetActive(false);
    driver.RunSeconds(0.05f);
    EXPECT_EQ(r.log->Count("exit", "Ground"), 1);
    ground->gameObject()->SetActive(true);
    r.root->transform().SetPosition({0, 0.001f, 0});
    driver.RunSeconds(0.05f);
    EXPECT_EQ(r.log->Count("enter", "Ground"), 2);
}

} // namespace

namespace {

// Ground laid as segments end to end: crossing a seam at run speed hands the contact from one
// piece to the next without lifting the runner.
TEST_F(PhysicsContacts, CrossingASeamBetweenGroundPiecesDoesNotBumpTheRunner) {
    for (bool capsule : {true, false}) {
        SCOPED_TRACE(capsule ? "capsule" : "box");
        float x = capsule ? 0.0f : 50.0f;
        Runner r = MakeRunner({x, 0.001f, 0}, capsule);
        GameObject* seg = MakeSegment("Segment", 30, {x, 0, 0});
        for (int i = 0; i < 6; ++i)
            MakeBox("Ground" + std::to_string(i), {x, -0.5f, -10.0f + i * 10.0f}, {8, 1, 10},
                    &seg->transform());
        float highest = 0, lowest = 1;
        for (int f = 0; f < 90; ++f) {
            driver.Step();
            highest = std::max(highest, r.root->transform().position().y);
            lowest = std::min(lowest, r.root->transform().position().y);
        }
        EXPECT_LT(highest, 0.01f);
        EXPECT_GT(lowest, -0.001f);
        for (int i = 1; i < 5; ++i) { // pieces that passed under the runner: on once, off once
            EXPECT_EQ(r.log->Count("enter", "Ground" + std::to_string(i)), 1) << i;
            EXPECT_EQ(r.log->Count("exit", "Ground" + std::to_string(i)), 1) << i;
        }
    }
}

} // namespace

namespace {

TEST_F(PhysicsContacts, ARampCarriedUnderTheRunnerLiftsItOntoATrainRoof) {
    Runner r = MakeRunner({0, 0.001f, 0});
    MakeBox("Ground", {0, -0.5f, 0}, {8, 1, 400});
    GameObject* seg = MakeSegment("Segment", 30);
    // Rising 3 over 10 units; its low end sinks into the ground, so the slope is what meets
    // the runner.
    BoxCollider* ramp = MakeBox("Ramp", {}, {3, 0.4f, 10.6f}, &seg->transform());
    ramp->transform().SetLocalEulerAngles({-std::atan2(3.0f, 10.0f) * kRad2Deg, 0, 0});
    ramp->transform().SetLocalPosition({0, 1.5f - 0.25f, 15});
    MakeBox("Train", {0, 1.5f, 30}, {3, 3, 20}, &seg->transform());
    for (int f = 0; f < 80; ++f) {
        driver.Step();
        Vec3 p = r.root->transform().position();
        r.root->transform().SetPosition({0, p.y, 0}); // the lane step keeps it at z 0
    }
    EXPECT_NEAR(r.root->transform().position().y, 3.0f, 0.01f);
    const ContactLog::Entry* onRamp = r.log->First("enter", "Ramp");
    const ContactLog::Entry* onRoof = r.log->First("enter", "Train");
    ASSERT_TRUE(onRamp && onRoof);
    EXPECT_EQ(Side(onRamp->local), "bottom");
    EXPECT_EQ(Side(onRoof->local), "bottom");
}

} // namespace
