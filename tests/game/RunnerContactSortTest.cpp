// How one contact is read: by where it touched the runner, by the obstacle's description and by
// the lane the runner came from. A table over the rules, on the real obstacle sizes of the track.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/runner/BarrierInformation.h"
#include "game/runner/HeroController.h"

namespace {

using game::BarrierInformation;
using game::TypeBarrier;
using game::TypeCollider;

// One row of the table. Rows are filled by position, so the field order is part of the table:
// swapping two neighbouring fields of the same type still compiles and quietly changes what every
// row means.
struct Case {
    const char* name;
    engine::Vec3 point;       // world
    // Written out by hand beside the world point; the test doesn't derive one from the other, so a
    // changed row needs both edited. At local y -0.2 the same contact expects bottom when rolling
    // and front when not.
    engine::Vec3 local;       // in the runner's collider frame (feet at y -0.5, radius 0.5)
    engine::Vec3 object;      // obstacle centre
    // Measured against the world height of the contact. On a train with top 5, a touch at 3.4 is
    // 1.6 below and expects front, while 3.6 is 1.4 below and expects bottom. With neverFall, even
    // a touch at 0.5 expects bottom.
    float top;                // obstacle top
    std::optional<TypeBarrier> barrier;  // none: the object has no description
    // Read only when the row has a barrier. A wall outranks alwaysFall: that type with a right
    // wall expects right, not front. No row sets both walls.
    bool wallLeft, wallRight;
    bool rolling;
    // Compared with the obstacle's x. Coming from 0, a side touch on an obstacle at x 5 expects
    // right, but one at x 0 expects front.
    float cameFromX;
    // When false, the row leaves both contact vectors empty and expects front, with or without a
    // description.
    bool hasPoint;
    TypeCollider expected;
    // True in exactly the rows that expect bottom. A landing turned into a side hit by a wall
    // therefore expects false.
    bool recordsStoodOn;
};

// A train is 5 high (centre y 2.5), a low barrier 2 high (centre 1), lanes are 5 apart.
const Case kCases[] = {
    {"feet on the ground", {0, 0, 0}, {0, -0.5f, 0}, {0, -0.5f, 0}, 0, std::nullopt, false, false, false, 0, true,
     TypeCollider::bottom, true},
    {"landing on a train roof", {0, 5, 0.2f}, {0, -0.5f, 0}, {0, 2.5f, 10}, 5, TypeBarrier::normal, false, false, false, 0,
     true, TypeCollider::bottom, true},
    {"feet 1.5 below a train's top are head-on", {0, 3.4f, -0.4f}, {0, -0.45f, 0.4f}, {0, 2.5f, 15}, 5, TypeBarrier::normal,
     false, false, false, 0, true, TypeCollider::front, false},
    {"just under 1.5 below the top is still a landing", {0, 3.6f, 0}, {0, -0.45f, 0}, {0, 2.5f, 15}, 5,
     TypeBarrier::normal, false, false, false, 0, true, TypeCollider::bottom, true},
    {"a ramp never throws a low contact head-on", {0, 0.5f, 0.5f}, {0, -0.45f, 0.5f}, {0, 2.5f, 6}, 5,
     TypeBarrier::neverFall, false, false, false, 0, true, TypeCollider::bottom, true},
    {"a barrier face, centred", {0, 1.0f, 0.5f}, {0, 0.5f, 0.5f}, {0, 1, 1.1f}, 2, TypeBarrier::normal, false, false, false,
     0, true, TypeCollider::front, false},
    {"rolling raises the bottom line", {0, 0.3f, 0.5f}, {0, -0.2f, 0.5f}, {0, 0.3f, 1.1f}, 0.6f, std::nullopt, false,
     false, true, 0, true, TypeCollider::bottom, true},
    {"not rolling, the same point is head-on", {0, 0.3f, 0.5f}, {0, -0.2f, 0.5f}, {0, 0.3f, 1.1f}, 0.6f, std::nullopt,
     false, false, false, 0, true, TypeCollider::front, false},
    {"rolling into a barrier's foot is still head-on", {0, 0.3f, 0.5f}, {0, -0.2f, 0.5f}, {0, 1, 1.1f}, 2,
     TypeBarrier::normal, false, false, true, 0, true, TypeCollider::front, false},
    {"side hit from the lane being entered", {4.5f, 1, 0}, {0.5f, 0.5f, 0}, {5, 2.5f, 5}, 5, TypeBarrier::normal, false,
     false, false, 0, true, TypeCollider::right, false},
    {"side hit from the lane being left", {0.5f, 1, 0}, {-0.4f, 0.5f, 0}, {0, 2.5f, 5}, 5, TypeBarrier::normal, false, false,
     false, 0, true, TypeCollider::front, false},
    {"left side hit", {-4.5f, 1, 0}, {-0.5f, 0.5f, 0}, {-5, 2.5f, 5}, 5, TypeBarrier::normal, false, false, false, 0, true,
     TypeCollider::left, false},
    {"centred on something already behind", {0, 1, -0.1f}, {0, 0.5f, -0.1f}, {0, 1, -1}, 2, TypeBarrier::normal, false, false,
     false, 0, true, TypeCollider::bottom, true},
    {"centred on a ramp in the own lane", {0, 1, 0.5f}, {0, 0.5f, 0.5f}, {0.5f, 2.5f, 6}, 5, TypeBarrier::neverFall, false,
     false, false, 0, true, TypeCollider::bottom, true},
    {"slowing obstacles only slow", {0, 1, 0.5f}, {0, 0.5f, 0.5f}, {0, 1, 1}, 2, TypeBarrier::slowSpeed, false, false, false,
     0, true, TypeCollider::slower, false},
    {"always-fall turns a side hit head-on", {4.5f, 1, 0}, {0.5f, 0.5f, 0}, {5, 2.5f, 5}, 5, TypeBarrier::alwaysFall, false,
     false, false, 0, true, TypeCollider::front, false},
    {"a left wall turns head-on into a side hit", {0, 1, 0.5f}, {0, 0.5f, 0.5f}, {0, 2, 10}, 4, TypeBarrier::normal, true,
     false, false, 0, true, TypeCollider::left, false},
    {"a right wall turns a landing into a side hit", {0, 4, 0}, {0, -0.5f, 0}, {0, 2, 10}, 4, TypeBarrier::normal, false,
     true, false, 0, true, TypeCollider::right, false},
    {"a wall leaves a side hit as it is", {4.5f, 1, 0}, {0.5f, 0.5f, 0}, {5, 2, 5}, 4, TypeBarrier::normal, true, false,
     false, 0, true, TypeCollider::right, false},
    {"always-fall next to a wall is a side hit", {0, 1, 0.5f}, {0, 0.5f, 0.5f}, {0, 2, 10}, 4, TypeBarrier::alwaysFall,
     false, true, false, 0, true, TypeCollider::right, false},
    {"no contact point: head-on", {}, {}, {0, 1, 1}, 2, TypeBarrier::normal, false, false, false, 0, false,
     TypeCollider::front, false},
    {"no contact point and no description: head-on, nothing stood on", {}, {}, {0, 1, 1}, 2, std::nullopt, false, false,
     false, 0, false, TypeCollider::front, false},
};

TEST(RunnerContactSort, TableOfContacts) {
    for (const Case& c : kCases) {
        // Adds the row's name to any failure in this pass, since both checks report the same
        // source lines for every row.
        SCOPED_TRACE(c.name);
        // Declared inside the loop so wall flags can't carry over from an earlier row, and outside
        // the if because the reading keeps a pointer to it until SortContact has run.
        BarrierInformation info;
        if (c.barrier) {
            info.typeBarrier = *c.barrier;
            info.isWallLeft = c.wallLeft;
            info.isWallRight = c.wallRight;
        }
        game::ContactReading r;
        r.hasPoint = c.hasPoint;
        r.point = c.point;
        r.localPoint = c.local;
        r.objectPosition = c.object;
        r.objectTop = c.top;
        // Null stands for an object without a description, which is a different input from a
        // default BarrierInformation.
        r.barrier = c.barrier ? &info : nullptr;
        r.rolling = c.rolling;
        r.laneCameFromX = c.cameFromX;
        // Starts true for each row, so a row expecting false passes only if SortContact clears it.
        // A row expecting true shows that the flag was not cleared.
        bool record = true;
        // Called on the class itself, so no runner or scene has to be built. It must come before
        // the check on record, which it may change.
        EXPECT_EQ(game::HeroController::SortContact(r, record), c.expected);
        EXPECT_EQ(record, c.recordsStoodOn);
    }
}

}  // namespace
