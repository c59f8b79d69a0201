// Ray casts and sphere overlaps: the first hit, layer masks, lengths, triggers, and agreement
// with a brute-force search over a whole moving track.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "PhysicsTestScene.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Places boxes, spheres and capsules in the fixture's world and checks which of them the static
// Physics queries report. Some tests compare ray distances and overlap names with values worked
// out by hand, and one compares them with a plain loop over every collider. Others change a pose,
// parent, scale, layer, size or active state, or destroy objects, and check that the answers
// follow. The order of calls matters there: whether a driver.Step, a SyncTransforms or nothing at
// all stands between the change and the query is what the test is about.
class PhysicsQueries : public physics_test::PhysicsScene {
protected:
    // The names must be defined before Box looks them up with NameToLayer or a test builds a mask
    // with GetMask. Indices 8 and 9 are also the bit positions used where a mask is shifted by
    // hand.
    PhysicsQueries() {
        Layers::Define(8, "Zel-Terrain");
        Layers::Define(9, "Zel-Barrier");
    }
    // Passes no parent to MakeBox, so `c` is a world position. The layer is set after the collider
    // has been added.
    BoxCollider* Box(const std::string& name, Vec3 c, Vec3 size, const char* layer = "Default",
                     bool trigger = false) {
        BoxCollider* b = MakeBox(name, c, size, nullptr, trigger);
        b->gameObject()->SetLayer(Layers::NameToLayer(layer));
        return b;
    }
    // A hit without an object gives "", so a miss can be compared as a name without touching a
    // null pointer.
    static std::string Name(const RaycastHit& h) { return h.gameObject ? h.gameObject->name() : ""; }
};

// The expected distances follow from the box faces. The ground's top is at y 0, the coin's front
// at z 5 - 0.5 = 4.5, the barrier's at 10 - 0.5 = 9.5 and the train's at 20 - 5 = 15, with its
// roof at y 2 + 2 = 4.
TEST_F(PhysicsQueries, RayReportsTheFirstHitWithinItsLengthAndMask) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 100}, "Zel-Terrain");
    Box("Barrier", {0, 0.5f, 10}, {4, 1, 1}, "Zel-Barrier");
    Box("Train", {0, 2, 20}, {3, 4, 10}, "Zel-Barrier");
    Box("Coin", {0, 0.5f, 5}, {1, 1, 1}, "Default", true);
    struct Case {
        const char* name;
        Vec3 origin, dir;
        float length;
        LayerMask mask;
        QueryTriggers triggers;
        const char* hit; // "" for none
        float distance;
    };
    const LayerMask all = LayerMask::All();
    // The rays at y 3 pass over the coin and the barrier, whose tops are at y 1. The direction {0,
    // 0, 2} still expects 15, so length and distance count world units, not multiples of the
    // direction. A ray starting inside the train does not report the train: from y 2 it meets the
    // ground 2 below.
    const Case cases[] = {
        {"straight down to the ground",
         {0, 3, 0},
         {0, -1, 0},
         kInfinity,
         all,
         QueryTriggers::useGlobal,
         "Ground",
         3},
        {"along the track: the coin trigger first",
         {0, 0.5f, 0},
         {0, 0, 1},
         kInfinity,
         all,
         QueryTriggers::useGlobal,
         "Coin",
         4.5f},
        {"triggers ignored: the barrier",
         {0, 0.5f, 0},
         {0, 0, 1},
         kInfinity,
         all,
         QueryTriggers::ignore,
         "Barrier",
         9.5f},
        {"barrier layer only",
         {0, 0.5f, 0},
         {0, 0, 1},
         kInfinity,
         LayerMask::GetMask({"Zel-Barrier"}),
         QueryTriggers::useGlobal,
         "Barrier",
         9.5f},
        {"above the barrier: the train",
         {0, 3, 0},
         {0, 0, 1},
         kInfinity,
         all,
         QueryTriggers::useGlobal,
         "Train",
         15},
        {"too short to reach the train", {0, 3, 0}, {0, 0, 1}, 14.9f, all, QueryTriggers::useGlobal, "", 0},
        {"just long enough", {0, 3, 0}, {0, 0, 2}, 15.0f, all, QueryTriggers::useGlobal, "Train", 15},
        {"terrain mask skips the train from above",
         {0, 10, 20},
         {0, -1, 0},
         kInfinity,
         LayerMask::GetMask({"Zel-Terrain"}),
         QueryTriggers::useGlobal,
         "Ground",
         10},
        {"the train's roof from above",
         {0, 10, 20},
         {0, -1, 0},
         kInfinity,
         all,
         QueryTriggers::useGlobal,
         "Train",
         6},
        {"starting inside the train: the ground below",
         {0, 2, 20},
         {0, -1, 0},
         kInfinity,
         all,
         QueryTriggers::useGlobal,
         "Ground",
         2},
        {"empty mask", {0, 3, 0}, {0, -1, 0}, kInfinity, LayerMask::None(), QueryTriggers::useGlobal, "", 0},
        {"pointing away", {0, 3, 0}, {0, 1, 0}, kInfinity, all, QueryTriggers::useGlobal, "", 0},
        {"zero direction", {0, 3, 0}, {0, 0, 0}, kInfinity, all, QueryTriggers::useGlobal, "", 0},
        {"negative length", {0, 3, 0}, {0, -1, 0}, -1, all, QueryTriggers::useGlobal, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.dir, hit, c.length, c.mask, c.triggers);
        // An expected name of "" starts with its terminating zero, so such a case demands a miss.
        EXPECT_EQ(got, c.hit[0] != 0);
        // The overload without a hit result must give the same answer for the same arguments.
        EXPECT_EQ(got, Physics::Raycast(c.origin, c.dir, c.length, c.mask, c.triggers));
        if (!got) continue;
        EXPECT_EQ(Name(hit), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The direction has to be normalised here: for {0, 0, 2} at distance 15 the point is z 15,
        // and the raw vector would put it at z 30.
        EXPECT_NEAR(Vec3::Distance(hit.point, c.origin + c.dir.Normalized() * c.distance), 0.0f, 1e-4f);
        EXPECT_EQ(hit.layer, hit.gameObject->layer());
        // Holds because the rays in the table that hit run along an axis into unrotated boxes; a
        // slanted ray would give a dot product above -1.
        EXPECT_NEAR(Vec3::Dot(hit.normal, c.dir.Normalized()), -1.0f, 1e-4f); // faces hit square on
    }
}

// No step runs between creating the shapes and casting, so new colliders must be visible to the
// first query. The ball's underside is at y 5 - 1 = 4.
TEST_F(PhysicsQueries, RaysMeetRoundShapesOnTheirSurface) {
    GameObject* ball = engine->CreateObject("Ball");
    ball->transform().SetPosition({0, 5, 0});
    ball->AddComponent<SphereCollider>()->radius = 1;
    GameObject* pole = engine->CreateObject("Pole");
    pole->transform().SetPosition({10, 0, 0});
    auto* cap = pole->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 4;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(Name(hit), "Ball");
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    // The height of 4 includes the round ends, so the top is at y 2 and a ray from y 10 travels 8.
    ASSERT_TRUE(Physics::Raycast({10, 10, 0}, {0, -1, 0}, hit)); // onto the top cap
    EXPECT_EQ(Name(hit), "Pole");
    EXPECT_NEAR(hit.distance, 8, 1e-4f);
    // At y 1 the ray meets the straight part, which reaches up to 2 - 0.5 = 1.5, so the surface is
    // at x 10 - 0.5 = 9.5 and the normal points straight back along the ray.
    ASSERT_TRUE(Physics::Raycast({5, 1, 0}, {1, 0, 0}, hit)); // into the side
    EXPECT_NEAR(hit.point.x, 9.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
}

// Distances from the origin to the nearest faces are 0.5 for Coin and Ground, 2.5 for Near, 5 for
// Touching and 7.5 for Far. With radius 5 the limit itself counts, so Touching is in and Far is
// out.
TEST_F(PhysicsQueries, OverlapSphereFindsEveryColliderWithinTheRadius) {
    Box("Near", {3, 0, 0}, {1, 1, 1}, "Zel-Barrier");
    Box("Touching", {0, 0, 5.5f}, {1, 1, 1}, "Zel-Barrier"); // its face is exactly 5 away
    Box("Far", {0, 0, 8}, {1, 1, 1}, "Zel-Barrier");
    Box("Ground", {0, -1, 0}, {10, 1, 10}, "Zel-Terrain");
    Box("Coin", {1, 0, 0}, {1, 1, 1}, "Default", true);
    // Sorted, so the checks do not depend on the order in which the query lists its results.
    auto names = [](const std::vector<Collider*>& list) {
        std::vector<std::string> n;
        for (Collider* c : list) n.push_back(c->gameObject()->name());
        std::sort(n.begin(), n.end());
        return n;
    };
    std::vector<Collider*> out;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 5, out), 4);
    EXPECT_EQ(names(out), (std::vector<std::string>{"Coin", "Ground", "Near", "Touching"}));
    Physics::OverlapSphere({0, 0, 0}, 5, out, LayerMask::GetMask({"Zel-Barrier"}));
    EXPECT_EQ(names(out), (std::vector<std::string>{"Near", "Touching"}));
    Physics::OverlapSphere({0, 0, 0}, 5, out, LayerMask::All(), QueryTriggers::ignore);
    EXPECT_EQ(names(out), (std::vector<std::string>{"Ground", "Near", "Touching"}));
    // A negative radius matches nothing, and the vector must be emptied as well: it still holds
    // three colliders from the call before.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, -1, out), 0);
    EXPECT_TRUE(out.empty());
    // Four colliders match but the span has room for two, so the result is the number written. The
    // array starts out null, which lets the next check tell that both slots were filled.
    std::array<Collider*, 2> two{};
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 5, std::span<Collider*>(two)), 2);
    EXPECT_TRUE(two[0] && two[1]);
}

// The broad phase prunes whole segments by their cached bounds; this checks it never prunes
// what a search over every collider finds, while segments move, hide, turn and change.
TEST_F(PhysicsQueries, QueriesAgreeWithABruteForceSearchOverAMovingTrack) {
    // The fixed seed replays the same track, changes and queries on each run, so the frame and
    // query numbers in a failure message can be reproduced.
    Random rng(7);
    std::vector<GameObject*> segments;
    // Holds all 12 * 20 = 240 colliders. The raw pointers stay valid because this test hides and
    // moves objects but destroys none.
    std::vector<Collider*> all;
    for (int s = 0; s < 12; ++s) {
        GameObject* seg = MakeSegment("Segment", 30, {0, 0, s * 40.0f});
        segments.push_back(seg);
        for (int k = 0; k < 20; ++k) {
            GameObject* obstacle = engine->CreateObject("Obstacle", &seg->transform());
            // Segments start 40 apart, and a local z from -20 to 20 spreads the obstacles over the
            // full length of each.
            obstacle->transform().SetLocalPosition(
                {rng.Range(-6.0f, 6.0f), rng.Range(0.0f, 4.0f), rng.Range(-20.0f, 20.0f)});
            obstacle->transform().SetLocalEulerAngles({0, rng.Range(0.0f, 90.0f), 0});
            // The rotation sits on the obstacle and the uneven scale on this child, so the
            // collider is stretched along its own turned axes.
            GameObject* part = engine->CreateObject("Part", &obstacle->transform());
            part->transform().SetLocalScale({rng.Range(0.5f, 2.0f), 1, rng.Range(0.5f, 2.0f)});
            Collider* c;
            // Of each 20, k = 0, 3, ... 18 gives seven spheres, and the other 13 are boxes. Among
            // the boxes only k = 5 and 10 are triggers, as 0 and 15 are spheres.
            if (k % 3 == 0) {
                auto* sph = part->AddComponent<SphereCollider>();
                sph->radius = rng.Range(0.2f, 1.0f);
                c = sph;
            } else {
                auto* box = part->AddComponent<BoxCollider>();
                box->size = {rng.Range(0.3f, 3.0f), rng.Range(0.3f, 3.0f), rng.Range(0.3f, 3.0f)};
                box->isTrigger = k % 5 == 0;
                c = box;
            }
            all.push_back(c);
        }
    }
    for (int frame = 0; frame < 40; ++frame) {
        // Now and then things change inside a segment: a barrier drives, one hides, one grows,
        // one moves to another segment, one is scaled; the next step notices.
        GameObject* seg = segments[static_cast<size_t>(rng.Range(0, 12))];
        // Needs a segment with at least one child. Only case 3 takes children away, on 8 of the 40
        // frames, so a segment that started with 20 cannot run empty.
        Transform* child = seg->transform().GetChild(rng.Range(0, seg->transform().childCount()));
        switch (frame % 5) {
        case 3:
            child->SetParent(&segments[static_cast<size_t>(rng.Range(0, 12))]->transform());
            break;
        case 0:
            child->SetLocalPosition(child->localPosition() + Vec3{0, 0, -3});
            break;
        case 1:
            // Toggles rather than hides, so an obstacle picked twice comes back and the query has
            // to find it again.
            child->gameObject()->SetActive(!child->gameObject()->activeSelf());
            break;
        case 2:
            // The result is null when the obstacle carries a sphere; nothing is resized on that
            // frame.
            if (auto* b = child->gameObject()->GetComponentInChildren<BoxCollider>())
                b->size = b->size * 1.5f;
            break;
        default:
            child->SetLocalScale(Vec3::Scale(child->localScale(), {1.6f, 1, 1}));
            break;
        }
        // The step comes after the change and before the queries: it moves the segments and lets
        // the world take in what was changed.
        driver.Step();
        for (int q = 0; q < 12; ++q) {
            Vec3 o{rng.Range(-8.0f, 8.0f), rng.Range(-1.0f, 6.0f), rng.Range(-60.0f, 400.0f)};
            Vec3 d{rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)};
            float length = q % 2 ? kInfinity : rng.Range(1.0f, 50.0f);
            RaycastHit hit;
            bool got = Physics::Raycast(o, d, hit, length);
            // The reach shrinks to the nearest hit so far. With a length of 20, a hit at 12 sets
            // it to 12 and one at 9 sets it to 9; a collider at 15 is then out of reach.
            float best = length;
            Collider* expected = nullptr;
            for (Collider* c : all) {
                RaycastHit h;
                // The first hit is accepted even at exactly the full length, where the strict
                // comparison alone would refuse it. Later ones must be strictly nearer.
                if (c->isActiveAndEnabled() && c->Raycast(o, d, best, h) &&
                    (!expected || h.distance < best)) {
                    best = h.distance;
                    expected = c;
                }
            }
            ASSERT_EQ(got, expected != nullptr) << "frame " << frame << " query " << q;
            if (got) {
                // Only the distance is compared, since two colliders met at the same distance are
                // equally right answers.
                EXPECT_NEAR(hit.distance, best, 1e-3f);
            }

            float radius = rng.Range(0.5f, 15.0f);
            std::vector<Collider*> found;
            Physics::OverlapSphere(o, radius, found);
            size_t expectedCount = 0;
            // Inactive colliders are left out, and the limit is inclusive, as in the query.
            for (Collider* c : all)
                if (c->isActiveAndEnabled() && Vec3::Distance(c->ClosestPoint(o), o) <= radius)
                    ++expectedCount;
            ASSERT_EQ(found.size(), expectedCount) << "frame " << frame << " query " << q;
        }
    }
}

} // namespace

namespace {

// The ray runs at y 1, above the ground's top at y 0, so the coin is the only thing it can meet.
TEST_F(PhysicsQueries, AColliderShownOrMovedInTheSameFrameIsFoundWhenTheWorldIsToldOrSyncs) {
    GameObject* seg = MakeSegment("Segment", 0);
    MakeBox("Ground", {0, -0.5f, 0}, {8, 1, 40}, &seg->transform());
    BoxCollider* coin = MakeBox("Coin", {0, 1, 5}, {1, 1, 1}, &seg->transform(), true);
    coin->gameObject()->SetActive(false);
    // Lets the world take in the coin as hidden. Showing it afterwards must be enough for the next
    // query, with no step between.
    driver.Step(2);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    coin->gameObject()->SetActive(true);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject->name(), "Coin");
    // Moved far inside its segment after this frame's sync: seen after SyncTransforms.
    coin->transform().SetLocalPosition({0, 1, 60});
    // Needed while autoSyncTransforms is not set: the coin moved after the last step. Its front
    // face is now at z 60 - 0.5 = 59.5.
    physics.SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 59.5f, 1e-3f);
    // From here a query picks up moved transforms by itself, so the move to z 80 is found at 79.5
    // without a SyncTransforms call.
    physics.autoSyncTransforms = true;
    coin->transform().SetLocalPosition({0, 1, 80});
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 79.5f, 1e-3f);
}

} // namespace

namespace {

// The probe sits at y 3.5, outside radius 1 and inside radius 4. The parent is stretched along x
// only, so finding the ball on the y axis shows that the largest scale counts in every direction.
TEST_F(PhysicsQueries, RoundShapesUnderAStretchedParentAreFoundAtTheirNewSize) {
    GameObject* parent = engine->CreateObject("Parent");
    GameObject* ball = engine->CreateObject("Ball", &parent->transform());
    ball->AddComponent<SphereCollider>()->radius = 1;
    driver.Step(2);
    std::vector<Collider*> out;
    EXPECT_EQ(Physics::OverlapSphere({0, 3.5f, 0}, 0.1f, out), 0);
    parent->transform().SetLocalScale({4, 1, 1}); // the sphere takes the largest scale: radius 4
    driver.Step(2);
    EXPECT_EQ(Physics::OverlapSphere({0, 3.5f, 0}, 0.1f, out), 1);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
}

} // namespace

namespace {

TEST_F(PhysicsQueries, AColliderHandedToAnotherParentIsFoundUnderItsNewParent) {
    GameObject* a = MakeSegment("A", 0, {0, 0, 0});
    GameObject* b = MakeSegment("B", 0, {0, 0, 100});
    BoxCollider* item = MakeBox("Item", {0, 0, 0}, {1, 1, 1}, &a->transform());
    // Keeps what B holds around z 130 before the hand-over. Item arrives at z 100, outside that
    // range, so B's bounds must grow to include it.
    MakeBox("Far", {0, 0, 130}, {1, 1, 1}, &b->transform());
    driver.Step(2);
    item->transform().SetParent(&b->transform(), false); // same local place, now at z 100
    driver.Step(2);
    std::vector<Collider*> out;
    ASSERT_EQ(Physics::OverlapSphere({0, 0, 100}, 1, out), 1);
    EXPECT_EQ(out[0], item);
    // The old place must be empty too, or the collider would still be listed under A.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, out), 0);
}

} // namespace

namespace {

// Two changes meet before one query: a new collider is added and a hidden one is shown. Item lies
// at z 30, far outside the ground's extent of -2 to 2, so bounds worked out without it would miss
// it.
TEST_F(PhysicsQueries, AColliderShownWhileAnotherIsAddedIsFound) {
    GameObject* a = MakeSegment("A", 0, {0, 0, 0});
    MakeBox("Ground", {0, -1, 0}, {4, 1, 4}, &a->transform());
    BoxCollider* item = MakeBox("Item", {0, 0, 30}, {1, 1, 1}, &a->transform());
    item->gameObject()->SetActive(false);
    driver.Step(2);
    MakeBox("New", {50, 0, 0}, {1, 1, 1}); // the next query rebuilds the broad phase
    item->gameObject()->SetActive(true);
    std::vector<Collider*> out;
    ASSERT_EQ(Physics::OverlapSphere({0, 0, 30}, 1, out), 1);
    EXPECT_EQ(out[0], item);
}

} // namespace

namespace {

// Objects made right after others were destroyed often take their memory; the broad phase
// must not mistake one for the other.
TEST_F(PhysicsQueries, ObjectsMadeWhereDestroyedOnesLivedAreFound) {
    GameObject* track = engine->CreateObject("Track");
    // The number of barriers changes between rounds, and the rays are cast with no step after the
    // new boxes are made.
    for (int stack : {0, 3, 3, 5, 6, 2}) {
        SCOPED_TRACE(stack);
        std::vector<GameObject*> made;
        auto box = [&](const std::string& name, float y, Vec3 scale) {
            GameObject* o = engine->CreateObject(name, &track->transform());
            o->transform().SetLocalPosition({0, y, 0});
            o->transform().SetLocalScale(scale);
            o->AddComponent<BoxCollider>();
            made.push_back(o);
        };
        box("Terrain", -3.5f, {20, 1, 20});
        // Each barrier is 2 high and the centres are 2 apart, so they touch: the first fills y -3
        // to -1, right on the terrain's top at -3, the next -1 to 1.
        for (int i = 0; i < stack; ++i) box("Barrier", -2.0f + 2.0f * i, {4, 2, 4});
        // Down through the stack, each ray starting just inside the box the last one met.
        Vec3 origin{0, 31, 0};
        int barriers = 0;
        RaycastHit hit;
        while (Physics::Raycast(origin, Vec3::Down(), hit) && hit.gameObject->name() == "Barrier") {
            ++barriers;
            // A ray does not report a box it starts in, so this skips the one just met. With two
            // barriers the hits are at y 1 and -1 and the origins 31, 0.9 and -1.1; the third ray
            // meets the terrain and ends the loop.
            origin.y = hit.point.y - 0.1f;
        }
        EXPECT_EQ(barriers, stack);
        EXPECT_EQ(hit.gameObject ? hit.gameObject->name() : "", "Terrain");
        for (GameObject* g : made) engine->Destroy(g);
        // The destroyed boxes must be gone before the next round builds in the same place.
        driver.Step();
    }
}

} // namespace

namespace {

// On a long track most colliders stand still in their segments and the steps do not look at
// them; whatever code writes is still seen: a pose or a layer at the next step, a size or trigger
// flag written in place within a few steps.
TEST_F(PhysicsQueries, WhatCodeWritesOnALongStillTrackIsSeen) {
    std::vector<BoxCollider*> boxes;
    for (int s = 0; s < 40; ++s) {
        GameObject* seg = engine->CreateObject("Segment");
        seg->transform().SetPosition({0, 0, s * 40.0f});
        for (int k = 0; k < 20; ++k)
            boxes.push_back(MakeBox("Box", {(k % 5) * 3.0f - 6.0f, 1, s * 40.0f + k}, {0.5f, 0.5f, 0.5f},
                                    &seg->transform()));
    }
    // Index 700 is segment 35, k 0, which puts the box at x -6, y 1, z 1400.
    BoxCollider* far = boxes[700];
    const Vec3 at = far->transform().position();
    driver.Step(3);
    // Compares the collider itself, as all the boxes share one name. The ray must meet `far` first
    // within 10 units.
    auto hitsFar = [&](Vec3 origin, LayerMask mask = LayerMask::All()) {
        RaycastHit hit;
        return Physics::Raycast(origin, Vec3::Down(), hit, 10.0f, mask) && hit.collider == far;
    };
    ASSERT_TRUE(hitsFar(at + Vec3{0, 3, 0}));

    far->transform().SetLocalPosition(far->transform().localPosition() + Vec3{0, 0, 0.5f});
    driver.Step();
    // The box now covers z offsets 0.25 to 0.75 from `at`. Its old extent ended at 0.25, so a hit
    // at 0.6 proves the new pose is used.
    EXPECT_TRUE(hitsFar(at + Vec3{0, 3, 0.6f}));

    far->gameObject()->SetLayer(Layers::NameToLayer("Zel-Barrier"));
    driver.Step();
    EXPECT_FALSE(hitsFar(at + Vec3{0, 3, 0.5f}, LayerMask{1u << Layers::NameToLayer("Zel-Terrain")}));
    EXPECT_TRUE(hitsFar(at + Vec3{0, 3, 0.5f}, LayerMask{1u << Layers::NameToLayer("Zel-Barrier")}));

    // Grown in place, beyond what its segment's bounds held.
    far->size = {0.5f, 0.5f, 30.0f};
    // The wait grows with the number of boxes: 800 / 256 + 2 = 5 steps. The box then reaches 15
    // either way from offset 0.5, so 14 is inside it.
    driver.Step(static_cast<int>(boxes.size()) / 256 + 2);
    EXPECT_TRUE(hitsFar(at + Vec3{0, 3, 14.0f}));
}

// A world that goes before the objects it watched leaves them free to move.
TEST_F(PhysicsQueries, ObjectsOutliveAWorldThatWatchedThem) {
    auto second = std::make_unique<PhysicsWorld>(*engine);
    // Takes the fixture's world out of the engine, so that `second` is the one left to watch the
    // objects. It is put back at the end of the test.
    engine->RemoveSystem(&physics);
    GameObject* seg = engine->CreateObject("Segment");
    MakeBox("Box", {0, 1, 0}, {1, 1, 1}, &seg->transform());
    driver.Step(2);
    EXPECT_EQ(second->stats().colliders, 1);
    // The world goes first and the objects change afterwards. A watcher pointer left on a
    // transform would be used after its world was freed.
    second.reset();
    seg->transform().SetLocalPosition({0, 0, 5});
    seg->GetComponentInChildren<BoxCollider>()->transform().SetLocalPosition({0, 1, 1});
    seg->SetLayer(3);
    EXPECT_EQ(seg->transform().watcher(), nullptr);
    engine->AddSystem(&physics);
}

} // namespace
