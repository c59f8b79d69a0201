// Colliders that come and go as the track reuses its pieces: destroyed and made again, hidden,
// moved and shown again. Queries find them where they are at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

class PhysicsLifetime : public physics_test::PhysicsScene {
protected:
    // Frames of exactly one physics step, so "this frame's sync" is never in doubt.
    HeadlessDriver steps{*engine, engine->time().fixedDeltaTime};

    /// A stack of `count` boxes ("Box0" at the bottom, `lift` higher than the first layout) on a
    /// ground plate at `at` under `parent`; unit boxes sized by their objects' scale, as meshes are.
    GameObject* MakeStack(Transform* parent, int count, Vec3 at = {}, float lift = 0) {
        GameObject* stack = engine->CreateObject("Stack", parent);
        stack->transform().SetLocalPosition(at);
        GameObject* ground = engine->CreateObject("Ground", &stack->transform());
        ground->transform().SetLocalPosition({0, -0.5f, 0});
        ground->transform().SetLocalScale({6, 1, 6});
        ground->AddComponent<BoxCollider>();
        for (int i = 0; i < count; ++i) {
            GameObject* box = engine->CreateObject("Box" + std::to_string(i), &stack->transform());
            box->transform().SetLocalPosition({0, 1.0f + lift + 2.0f * i, 0});
            box->transform().SetLocalScale({2, 1.5f, 2});
            box->AddComponent<BoxCollider>();
        }
        return stack;
    }

    /// The column a stack of `count` boxes shows.
    static std::vector<std::string> StackOf(int count) {
        std::vector<std::string> names;
        for (int i = count - 1; i >= 0; --i) names.push_back("Box" + std::to_string(i));
        names.push_back("Ground");
        return names;
    }

    /// What rays straight down at (x, z) meet, top first, each starting just inside the last hit
    /// (a ray that starts inside a box does not hit it), with the height of the first hit.
    static std::vector<std::string> Column(float x, float z, float* top = nullptr) {
        std::vector<std::string> names;
        Vec3 origin{x, 40, z};
        RaycastHit hit;
        while (names.size() < 20 && Physics::Raycast(origin, Vec3::Down(), hit)) {
            if (names.empty() && top) *top = hit.point.y;
            names.push_back(hit.gameObject->name());
            origin.y = hit.point.y - 0.1f;
        }
        return names;
    }
};

// Boxes stacked, destroyed and made again: every box is found again, whether the new ones come
// in the same frame, a frame or two later, under a parent moved after the frame's sync, or are
// the same pooled boxes hidden, moved and shown again. New boxes stand elsewhere than the old
// ones and often take their memory: nothing of the old ones may be taken for theirs.
TEST_F(PhysicsLifetime, AStackMadeAgainIsFoundBoxByBox) {
    const Vec3 kElsewhere{4, 0, -3}; // where new stacks stand in their parent
    struct Case {
        const char* name;
        // Takes the stack of five away and puts one back under `track`; returns its x, z in the
        // world.
        std::function<Vec3(GameObject*& stack, GameObject* track)> redo;
        int boxes; // in the stack that came back
        float top; // its top face
    };
    const Case cases[] = {
        {"destroyed and made again in the same frame",
         [&](GameObject*& stack, GameObject* track) {
             engine->Destroy(stack);
             stack = MakeStack(&track->transform(), 3, kElsewhere, 0.5f);
             steps.Step(); // the old boxes go at the end of the frame
             return kElsewhere;
         },
         3, 6.25f},
        {"made again a frame after the destroy",
         [&](GameObject*& stack, GameObject* track) {
             engine->Destroy(stack);
             steps.Step();
             stack = MakeStack(&track->transform(), 3, kElsewhere, 0.5f);
             return kElsewhere;
         },
         3, 6.25f},
        {"made again two frames after the destroy, queried in between",
         [&](GameObject*& stack, GameObject* track) {
             engine->Destroy(stack);
             steps.Step();
             EXPECT_EQ(Column(0, 0), std::vector<std::string>{});
             steps.Step();
             stack = MakeStack(&track->transform(), 3, kElsewhere, 0.5f);
             return kElsewhere;
         },
         3, 6.25f},
        {"made again under a parent moved after this frame's sync",
         [&](GameObject*& stack, GameObject* track) {
             engine->Destroy(stack);
             steps.Step();
             Column(0, 0);
             track->transform().SetLocalPosition({5, 0, 12});
             stack = MakeStack(&track->transform(), 3, kElsewhere, 0.5f);
             return kElsewhere + Vec3{5, 0, 12};
         },
         3, 6.25f},
        {"made again one by one, each box queried as it comes",
         [&](GameObject*& stack, GameObject* track) {
             engine->Destroy(stack);
             steps.Step();
             stack = MakeStack(&track->transform(), 0, kElsewhere, 0.5f);
             for (int i = 0; i < 3; ++i) {
                 GameObject* box = engine->CreateObject("Box" + std::to_string(i), &stack->transform());
                 box->transform().SetLocalPosition({0, 1.5f + 2.0f * i, 0});
                 box->transform().SetLocalScale({2, 1.5f, 2});
                 box->AddComponent<BoxCollider>();
                 EXPECT_EQ(Column(kElsewhere.x, kElsewhere.z).front(), "Box" + std::to_string(i));
             }
             return kElsewhere;
         },
         3, 6.25f},
        {"pooled: hidden, moved and shown again in the same frame",
         [](GameObject*& stack, GameObject*) {
             stack->SetActive(false);
             stack->transform().SetLocalPosition({-4, 0, 30});
             stack->SetActive(true);
             return Vec3{-4, 0, 30};
         },
         5, 9.75f},
        {"pooled: hidden for a frame, moved and shown",
         [this](GameObject*& stack, GameObject*) {
             stack->SetActive(false);
             steps.Step();
             EXPECT_EQ(Column(0, 0), std::vector<std::string>{});
             stack->transform().SetLocalPosition({-4, 0, 30});
             stack->SetActive(true);
             return Vec3{-4, 0, 30};
         },
         5, 9.75f},
        {"pooled: each piece hidden, moved inside the stack and shown",
         [](GameObject*& stack, GameObject*) {
             for (Transform* box : stack->transform().children()) {
                 box->gameObject()->SetActive(false);
                 box->SetLocalPosition(box->localPosition() + Vec3{8, 0, 0});
                 box->gameObject()->SetActive(true);
             }
             return Vec3{8, 0, 0};
         },
         5, 9.75f},
        {"pooled: hidden, handed to another parent and shown in the same frame",
         [this](GameObject*& stack, GameObject* track) {
             GameObject* other = engine->CreateObject("Other", &track->transform());
             other->transform().SetLocalPosition({0, 0, 50});
             stack->SetActive(false);
             stack->transform().SetParent(&other->transform(), false);
             stack->SetActive(true);
             return Vec3{0, 0, 50};
         },
         5, 9.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* track = MakeSegment("Track", 0);
        GameObject* stack = MakeStack(&track->transform(), 5);
        steps.Step(2);
        ASSERT_EQ(Column(0, 0), StackOf(5)); // this frame's sync is done: what follows comes after it
        Vec3 at = c.redo(stack, track);
        float top = 0;
        EXPECT_EQ(Column(at.x, at.z, &top), StackOf(c.boxes)) << "in the frame it came back";
        EXPECT_NEAR(top, c.top, 1e-4f);
        steps.Step();
        EXPECT_EQ(Column(at.x, at.z), StackOf(c.boxes)) << "a frame later";
        engine->Destroy(track);
        steps.Step();
    }
}

} // namespace

namespace {

// A track segment carried towards the runner, with a ground plate, a train in the runner's lane
// and a coin, under a pool root that does not move.
class PhysicsShownAgain : public PhysicsLifetime {
protected:
    GameObject* pool = engine->CreateObject("Pool");
    Runner runner = MakeRunner({0, 0.001f, 0});

    GameObject* MakeTrackSegment(float z) {
        GameObject* seg = engine->CreateObject("Segment", &pool->transform());
        seg->transform().SetLocalPosition({0, 0, z});
        MakeBox("Plate", {0, -0.5f, z}, {8, 1, 40}, &seg->transform());
        MakeBox("Train", {0, 2, z}, {3, 4, 10}, &seg->transform());
        MakeBox("Coin", {0, 1, z + 8}, {1, 1, 1}, &seg->transform(), true);
        return seg;
    }
    void ExpectRunnerUntouched() {
        EXPECT_NEAR(runner.root->transform().position().z, 0.0f, 1e-3f);
        EXPECT_LT(runner.root->transform().position().y, 0.01f);
        EXPECT_EQ(runner.log->Count("enter", "Train"), 0);
        EXPECT_EQ(runner.log->Count("trigger-enter", "Coin"), 0);
    }
};

// The pool lays a segment that went by behind the runner far ahead again: it appears there and
// does not sweep the runner along the way it "travelled", however it was hidden and shown.
TEST_F(PhysicsShownAgain, ASegmentLaidFarAheadAppearsThere) {
    struct Case {
        const char* name;
        int hiddenSteps; // physics steps between hiding and showing
        bool childOnly;  // the train alone, in a segment that stays on show
    };
    const Case cases[] = {
        {"segment hidden for a few steps", 3, false},
        {"segment hidden and shown before the next step", 0, false},
        {"train hidden for a few steps", 3, true},
        {"train hidden and shown before the next step", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* seg = MakeTrackSegment(-30);
        MakeBox("Ground", {0, -0.5f, 0}, {8, 1, 40}, &pool->transform());
        steps.Step(5);
        GameObject* hidden = c.childOnly ? seg->FindChild("Train") : seg;
        hidden->SetActive(false);
        steps.Step(c.hiddenSteps);
        if (c.childOnly)
            hidden->transform().SetLocalPosition({0, 2, 300});
        else
            seg->transform().SetLocalPosition({0, 0, 300});
        hidden->SetActive(true);
        steps.Step(5);
        ExpectRunnerUntouched();
        engine->Destroy(seg);
        engine->Destroy(pool->FindChild("Ground"));
        steps.Step();
    }
}

// A thin wall on a segment racing at the runner, shown on the step it closes the last gap: it
// moves with its segment from that step on, so it meets the runner's front as a wall on show
// all along does, instead of passing through it.
TEST_F(PhysicsShownAgain, AWallShownOnAMovingSegmentIsSweptWithIt) {
    for (bool shownLate : {false, true}) {
        SCOPED_TRACE(shownLate ? "shown on the step it arrives" : "on show all along");
        runner.root->transform().SetPosition({0, 0.001f, 0});
        GameObject* seg = MakeTrackSegment(200); // its train far ahead of this wall
        MakeBox("Ground", {0, -0.5f, 0}, {8, 1, 40}, &pool->transform());
        BoxCollider* wall = MakeBox("Wall", {0, 1.5f, 201.05f}, {4, 3, 0.5f}, &seg->transform());
        seg->transform().SetLocalPosition({0, 0, 0}); // the wall's near face 0.3 ahead of the runner's
        if (shownLate) wall->gameObject()->SetActive(false);
        steps.Step(3);
        if (shownLate) wall->gameObject()->SetActive(true);
        seg->transform().SetLocalPosition({0, 0, -1.2f}); // 60 units/s: the face ends 0.4 behind the runner's
        steps.Step();
        const physics_test::ContactLog::Entry* hit = runner.log->First("enter", "Wall");
        ASSERT_NE(hit, nullptr);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f); // on its front, pushed back
        EXPECT_LT(runner.root->transform().position().z, -0.89f);
        runner.log->entries.clear();
        engine->Destroy(seg);
        engine->Destroy(pool->FindChild("Ground"));
        steps.Step();
    }
}

// Code hands a wagon from its segment to the pool root keeping its place in the world: it did
// not move, so it sweeps nothing (its old local place, read in the new parent, is by the runner).
TEST_F(PhysicsShownAgain, AColliderHandedToAnotherParentInPlaceDoesNotSweep) {
    GameObject* seg = MakeTrackSegment(120);
    BoxCollider* wagon = MakeBox("Wagon", {0, 2, 100}, {3, 4, 10}, &seg->transform()); // local z -20
    MakeBox("Ground", {0, -0.5f, 0}, {8, 1, 40}, &pool->transform());
    steps.Step(3);
    wagon->transform().SetParent(&pool->transform()); // its local z goes -20 → 100
    steps.Step(3);
    ExpectRunnerUntouched();
    EXPECT_EQ(runner.log->Count("enter", "Wagon"), 0);
    EXPECT_NEAR(wagon->transform().position().z, 100.0f, 1e-3f);
}

// A kinematic cart (its sensor on a child) hidden, moved past a gate and shown before the next
// step: it appears past the gate and does not pass through it.
TEST_F(PhysicsShownAgain, AKinematicBodyShownWhereItWasMovedDoesNotSweep) {
    for (bool hideBody : {false, true}) {
        SCOPED_TRACE(hideBody ? "the whole cart hidden" : "its sensor hidden");
        GameObject* cart = engine->CreateObject("Cart");
        cart->transform().SetPosition({20, 1, 0});
        GameObject* sensor = engine->CreateObject("Sensor", &cart->transform());
        sensor->AddComponent<BoxCollider>();
        auto* kb = cart->AddComponent<Rigidbody>();
        kb->isKinematic = true;
        auto* log = cart->AddComponent<physics_test::ContactLog>();
        MakeBox("Gate", {20, 1, 5}, {2, 2, 0.2f}, nullptr, true);
        steps.Step(3);
        GameObject* hidden = hideBody ? cart : sensor;
        hidden->SetActive(false);
        cart->transform().SetPosition({20, 1, 10});
        hidden->SetActive(true);
        steps.Step(3);
        EXPECT_EQ(log->Count("trigger-enter", "Gate"), 0);
        engine->Destroy(cart);
        engine->Destroy(engine->Find("Gate"));
        steps.Step();
    }
}

} // namespace
