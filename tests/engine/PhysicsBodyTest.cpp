// Rigid bodies: gravity, impulses, kinematic bodies moved by code, sleep and wake, spin,
// interpolation, and the same contacts on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "PhysicsTestScene.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::Mover;

namespace {

// Adds two helpers to the shared physics scene: a ball with a rigid body, and a way to run an
// exact number of physics steps, so that expected values can be worked out by hand.
class PhysicsBodies : public physics_test::PhysicsScene {
protected:
    // The collider has a radius of 0.5, so a ball resting on ground whose top is at y = 0 has its
    // centre at y = 0.5. The test about falling asleep sets a delay of its own.
    Rigidbody* Ball(Vec3 at, bool gravity = true) {
        GameObject* go = engine->CreateObject("Ball");
        go->transform().SetPosition(at);
        go->AddComponent<SphereCollider>()->radius = 0.5f;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = gravity;
        rb->sleepDelay = 0;
        return rb;
    }
    // Runs whole physics steps (frames of exactly one step).
    void Steps(int n) {
        HeadlessDriver d(*engine, engine->time().fixedDeltaTime);
        d.Step(n);
    }
};

TEST_F(PhysicsBodies, GravityAcceleratesOnlyBodiesThatUseIt) {
    Rigidbody* falling = Ball({0, 100, 0});
    Rigidbody* floating = Ball({10, 100, 0}, false);
    Steps(50);
    const float g = 9.81f, dt = 0.02f;
    // Velocity first, then position, each step.
    EXPECT_NEAR(falling->velocity.y, -g * dt * 50, 1e-3f);
    // After step k the speed is g * dt * k, so the distance fallen is g * dt² times the sum 1 + 2
    // + ... + 50 = 1275, about 5.003 units. The continuous formula g * t² / 2 gives 4.905, which
    // the tolerance would reject, so this pins down the order of integration.
    EXPECT_NEAR(falling->position().y, 100 - g * dt * dt * 50 * 51 / 2, 1e-3f);
    EXPECT_EQ(floating->velocity, Vec3{});
    EXPECT_EQ(floating->position().y, 100);
}

TEST_F(PhysicsBodies, ForceModesChangeTheVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        float immediate; // velocity right after AddForce
        float afterStep; // after one step (no gravity)
    };
    // The push is 10 downward on a mass of 4. An impulse is divided by the mass: 10 / 4 = 2.5 at
    // once. A force is divided too, but acts over time: 2.5 units/s² for 0.02 s is 0.05. The other
    // two modes ignore the mass.
    const Case cases[] = {
        {ForceMode::velocityChange, 4, -10, -10},
        {ForceMode::impulse, 4, -2.5f, -2.5f},
        {ForceMode::acceleration, 4, 0, -0.2f}, // 10 units/s² for one 0.02 s step
        {ForceMode::force, 4, 0, -0.05f},
    };
    for (const Case& c : cases) {
        // Balls from earlier cases stay in the scene, so each mode gets its own place, 5 units
        // apart, and they do not touch.
        Rigidbody* rb = Ball({static_cast<float>(static_cast<int>(c.mode)) * 5, 50, 0}, false);
        rb->mass = c.mass;
        rb->AddForce({0, -10, 0}, c.mode);
        EXPECT_NEAR(rb->velocity.y, c.immediate, 1e-5f);
        Steps(1);
        EXPECT_NEAR(rb->velocity.y, c.afterStep, 1e-5f);
        Steps(1);
        EXPECT_NEAR(rb->velocity.y, c.afterStep, 1e-5f); // a force lasts one step only
    }
}

TEST_F(PhysicsBodies, ADownwardHandOverVelocityLandsOnceOnTheGround) {
    // The runner's hand-over from scripted motion: stop, a velocity change down, wake.
    Runner r = MakeRunner({0, 3, 0});
    MakeBox("Ground", {0, -0.5f, 0}, {8, 1, 40});
    r.body->useGravity = false;
    // Without gravity the runner hangs at its height of 3 during these steps.
    Steps(5);
    r.body->velocity = {};
    r.body->Sleep();
    r.body->useGravity = true;
    r.body->AddForce({0, -10.92f, 0}, ForceMode::velocityChange);
    r.body->WakeUp();
    // At 10.92 units/s or more the fall of 3 units takes less than 0.28 s. The rest of this second
    // shows that the runner stays down and does not bounce, which would log an exit and a second
    // enter.
    Steps(50);
    EXPECT_EQ(r.log->Count("enter", "Ground"), 1);
    EXPECT_EQ(r.log->Count("exit", "Ground"), 0);
    EXPECT_NEAR(r.root->transform().position().y, 0, 0.01f);
    EXPECT_NEAR(r.body->velocity.y, 0, 1e-4f);
}

// Moves a paddle along z into a standing runner, 0.1 units a step, and checks that only the runner
// gives way.
TEST_F(PhysicsBodies, KinematicBodiesMoveOnlyByCodeAndPushDynamicOnes) {
    GameObject* paddle = engine->CreateObject("Paddle");
    paddle->transform().SetPosition({0, 1, -3});
    paddle->AddComponent<BoxCollider>()->size = {4, 2, 1};
    auto* kb = paddle->AddComponent<Rigidbody>();
    kb->isKinematic = true;
    MakeBox("Ground", {0, -0.5f, 0}, {8, 1, 40});
    Runner r = MakeRunner({0, 0.001f, 0});
    Steps(10);
    EXPECT_EQ(paddle->transform().position(), (Vec3{0, 1, -3})); // gravity does not move it
    for (int i = 1; i <= 40; ++i) {
        // Forty moves of 0.1 take the paddle from z = -3 to z = 1, which is 5 units/s at steps of
        // 0.02 s.
        kb->MovePosition({0, 1, -3 + i * 0.1f}); // lands at the next step
        Steps(1);
    }
    EXPECT_NEAR(paddle->transform().position().z, 1, 1e-4f);
    // The runner was pushed ahead of the paddle's face (z 1.5) and touched it.
    EXPECT_NEAR(r.root->transform().position().z, 1.5f + 0.5f, 0.02f);
    // The contact lasts through the push, so a second enter would mean it had been lost on the
    // way.
    EXPECT_EQ(r.log->Count("enter", "Paddle"), 1);
}

TEST_F(PhysicsBodies, KinematicBodiesEnterTriggersButMakeNoContacts) {
    GameObject* cart = engine->CreateObject("Cart");
    cart->AddComponent<BoxCollider>();
    auto* kb = cart->AddComponent<Rigidbody>();
    kb->isKinematic = true;
    auto* log = cart->AddComponent<ContactLog>();
    // The last argument makes the gate a trigger; the wall below is solid.
    MakeBox("Gate", {0, 0, 5}, {2, 2, 0.2f}, nullptr, true);
    MakeBox("Wall", {0, 0, 10}, {2, 2, 1});
    for (int i = 1; i <= 60; ++i) {
        // Each move is 0.5 units, more than the gate's depth of 0.2, and the gate must still
        // report one enter and one exit.
        cart->transform().SetPosition({0, 0, i * 0.5f}); // by code, 25 units/s
        Steps(1);
    }
    EXPECT_EQ(log->Count("trigger-enter", "Gate"), 1);
    EXPECT_EQ(log->Count("trigger-exit", "Gate"), 1);
    // The cart passes straight through the solid wall and reaches z = 60 * 0.5 = 30.
    EXPECT_EQ(log->Count("enter", "Wall"), 0);
    EXPECT_NEAR(cart->transform().position().z, 30, 1e-4f);
}

TEST_F(PhysicsBodies, SleepingBodiesStandStillUntilWokenOrDisturbed) {
    Rigidbody* rb = Ball({0, 10, 0});
    rb->Sleep();
    // Gravity is on for this ball, so an awake one would fall well below its height of 10 in half
    // a second.
    Steps(25);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->position().y, 10);
    rb->WakeUp();
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(rb->position().y, 10);

    // Setting a velocity wakes it too.
    rb->Sleep();
    rb->useGravity = false;
    // Done without a WakeUp call, and with gravity off, so movement along x can only come from
    // this velocity.
    rb->velocity = {1, 0, 0};
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(rb->position().x, 0);

    // A box that code moves into a sleeping body wakes it and touches it.
    Rigidbody* sleeper = Ball({20, 0.5f, 0}, false);
    auto* log = sleeper->gameObject()->AddComponent<ContactLog>();
    sleeper->Sleep();
    // The train is two units deep, so its near face starts at z = 4 while the ball reaches to z =
    // 0.5. The segment has 0.3 s to close that gap of 3.5 units.
    GameObject* seg = MakeSegment("Segment", 30);
    MakeBox("Train", {20, 1, 5}, {2, 2, 2}, &seg->transform());
    HeadlessDriver frames(*engine);
    frames.RunSeconds(0.3f);
    EXPECT_FALSE(sleeper->IsSleeping());
    EXPECT_EQ(log->Count("enter", "Train"), 1);
}

TEST_F(PhysicsBodies, ABodyAtRestFallsAsleepAfterItsDelayAndKeepsItsContact) {
    MakeBox("Ground", {0, -0.5f, 0}, {8, 1, 40});
    Rigidbody* rb = Ball({0, 0.6f, 0});
    auto* log = rb->gameObject()->AddComponent<ContactLog>();
    rb->sleepDelay = 0.5f;
    // Twenty steps are 0.4 s, less than the delay, so the body could not be asleep yet even if it
    // had been at rest from the start. The next forty bring the total to 1.2 s, enough for the
    // short drop of 0.1 and the full delay.
    Steps(20);
    EXPECT_FALSE(rb->IsSleeping());
    Steps(40);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(log->Count("enter", "Ground"), 1);
    // Going to sleep must not count as leaving the ground, or game code would see the body take
    // off.
    EXPECT_EQ(log->Count("exit", "Ground"), 0);
}

TEST_F(PhysicsBodies, AVelocityThatIsNotANumberLeavesTheBodyWhereItWas) {
    MakeBox("Ground", {0, -0.5f, 0}, {8, 1, 40});
    Rigidbody* rb = Ball({0, 0.6f, 0});
    rb->velocity = {std::nanf(""), 0, 0};
    Steps(1);
    // The whole step is dropped for this body: gravity has not moved it either, and its velocity
    // is back to zero.
    EXPECT_EQ(rb->position(), (Vec3{0, 0.6f, 0}));
    EXPECT_EQ(rb->velocity, Vec3{});
    Steps(10); // and it goes on normally
    // The ball needs to fall only 0.1 units, which takes about seven steps, so after ten it rests
    // at its radius above the ground.
    EXPECT_NEAR(rb->position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsBodies, AngularVelocityTurnsTheObject) {
    Rigidbody* rb = Ball({0, 0, 0}, false);
    // With drag the spin would slow down and the turn would end short of a quarter.
    rb->angularDrag = 0;
    rb->angularVelocity = {0, kPi / 2, 0}; // a quarter turn per second
    // Fifty steps of 0.02 s are one second, so the ball turns by 90 degrees and its forward axis
    // goes from +z to +x.
    Steps(50);
    Vec3 forward = rb->transform().forward();
    EXPECT_NEAR(forward.x, 1, 1e-3f);
    EXPECT_NEAR(forward.z, 0, 1e-3f);
}

// Reads the same position twice in each frame, in Update and in LateUpdate, so the two lists can
// be compared frame by frame.
class InterpolationProbe : public Behaviour<InterpolationProbe> {
public:
    Ref<Rigidbody> body;
    std::vector<float> updates, lates;
    void Update() override { updates.push_back(body->position().y); }
    void LateUpdate() override { lates.push_back(body->position().y); }
};

TEST_F(PhysicsBodies, InterpolationShowsPosesBetweenStepsWhileUpdatesSeeTheStepPose) {
    Rigidbody* rb = Ball({0, 0, 0}, false);
    rb->velocity = {0, 50, 0}; // one unit per step
    rb->interpolation = RigidbodyInterpolation::interpolate;
    auto* probe = engine->CreateObject("Probe")->AddComponent<InterpolationProbe>();
    probe->body = rb;
    // A step lasts 0.02 s and a frame 0.005 s, so three frames out of four have no new step and
    // show interpolation at work.
    HeadlessDriver frames(*engine, 0.005f); // four frames per step
    frames.Step(40);
    bool between = false;
    for (size_t i = 0; i < probe->updates.size(); ++i) {
        float u = probe->updates[i], l = probe->lates[i];
        // The body moves one unit per step, so a pose taken at a step is a whole number.
        EXPECT_FLOAT_EQ(u, std::round(u)); // whole steps
        EXPECT_LE(l, u + 1e-5f);
        // The pose shown lies between the previous step and the current one, so it trails by one
        // unit at most.
        EXPECT_GE(l, u - 1 - 1e-5f);
        // The range checks would also pass with no interpolation at all. At least one pose clearly
        // away from a whole number proves that blending takes place.
        between = between || std::fabs(l - std::round(l)) > 0.1f;
    }
    EXPECT_TRUE(between);
    // Placing the body by code wins over interpolation.
    rb->velocity = {};
    rb->transform().SetPosition({0, 100, 0});
    // Three frames are less than one step. Blending from the old height of about 10 would still
    // show a value below 100 here.
    frames.Step(3);
    EXPECT_FLOAT_EQ(probe->lates.back(), 100);
}

// The same scene and inputs give the same callbacks and poses on every run.
std::string RunTrackScene() {
    // Each call has its own engine, physics world and driver, so nothing carries over from the run
    // before. The engine is declared first and therefore destroyed last, after the two objects
    // built on it.
    Engine engine;
    PhysicsWorld physics(engine);
    HeadlessDriver driver(engine);
    GameObject* hero = engine.CreateObject("Hero");
    GameObject* col = engine.CreateObject("HeroCollider", &hero->transform());
    col->transform().SetLocalPosition({0, 1.001f, 0});
    col->AddComponent<CapsuleCollider>();
    auto* body = hero->AddComponent<Rigidbody>();
    body->sleepDelay = 0;
    auto* log = hero->AddComponent<ContactLog>();
    GameObject* ground = engine.CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {20, 1, 400};
    GameObject* seg = engine.CreateObject("Segment");
    seg->AddComponent<Mover>()->velocity = {0, 0, -30};
    for (int i = 0; i < 40; ++i) {
        GameObject* o = engine.CreateObject(i % 2 ? "Barrier" : "Step", &seg->transform());
        // i % 3 - 1 gives -1, 0 or 1, which spreads the obstacles over lanes at x = -2.5, 0 and
        // 2.5, three units apart along z from 6 to 123. The heights are half of each box's own, so
        // both kinds stand on the ground.
        o->transform().SetLocalPosition({(i % 3 - 1) * 2.5f, i % 2 ? 0.5f : 0.15f, 6.0f + i * 3.0f});
        auto* b = o->AddComponent<BoxCollider>();
        b->size = {2, i % 2 ? 1.0f : 0.3f, 2};
        // Numbers 0, 7, 14, 21, 28 and 35 become triggers, so the log covers trigger events as
        // well as solid contacts.
        b->isTrigger = i % 7 == 0;
    }
    std::ostringstream out;
    // Nine significant digits are enough to tell any two different float values apart, so equal
    // text means equal numbers.
    out.precision(9);
    for (int f = 0; f < 240; ++f) {
        // The jump comes at frames 30, 120 and 210.
        if (f % 90 == 30) body->AddForce({0, 5, 0}, ForceMode::velocityChange);
        // Code sets x and z while y is left to physics, so the hero weaves two units to each side
        // without losing its jumps or landings.
        hero->transform().SetPosition({std::sin(f * 0.05f) * 2, hero->transform().position().y, 0});
        driver.Step();
    }
    for (const auto& e : log->entries)
        out << e.kind << ' ' << e.other << ' ' << e.step << ' ' << e.point.x << ' ' << e.point.y << ' '
            << e.point.z << '\n';
    // The final position is added after the contacts, so a drift that changed no contact would
    // still be noticed.
    Vec3 p = hero->transform().position();
    out << p.x << ' ' << p.y << ' ' << p.z;
    return out.str();
}

TEST(PhysicsDeterminism, TheSameRunGivesTheSameContactsAndPoses) {
    std::string first = RunTrackScene();
    // Two empty logs would also be equal, so the scene first has to show more than five contact
    // lines.
    EXPECT_GT(std::count(first.begin(), first.end(), '\n'), 5); // the scene does meet things
    EXPECT_EQ(first, RunTrackScene());
}

} // namespace
