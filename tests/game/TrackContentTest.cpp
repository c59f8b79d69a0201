// Every content file of the track: it reads without a problem, the scene lists name real segments,
// and every segment can be run at top speed by a good player.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/state/Modules.h"
#include "game/world/TrackContent.h"
#include "game/world/TrackPassability.h"

namespace {

// Loads the catalogue once for the whole suite and shares it through a static pointer. The tests
// only read it, so their order does not matter; one that changed it would affect those after it.
class TrackContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { catalogue = new game::TrackCatalogue(game::LoadTrackCatalogue()); }
    // The suite owns the catalogue. Clearing the pointer keeps a later set-up from starting with a
    // dangling one.
    static void TearDownTestSuite() {
        delete catalogue;
        catalogue = nullptr;
    }
    static game::TrackCatalogue* catalogue;
};
game::TrackCatalogue* TrackContentTest::catalogue = nullptr;

// The loader collects its problems as texts, and each becomes a failure of its own, so one run
// lists them all. The check for segments matters because an empty catalogue would let the loops of
// the other tests pass without looking at anything.
TEST_F(TrackContentTest, ReadsWithoutProblems) {
    for (const std::string& p : catalogue->problems) ADD_FAILURE() << p;
    EXPECT_FALSE(catalogue->segments.empty());
}

TEST_F(TrackContentTest, ScenesNameRealSegmentsAndLooks) {
    const game::TrackCatalogue& c = *catalogue;
    ASSERT_GE(c.normal.size(), 2u) << "a balloon flight must have another normal scene to go to";
    ASSERT_GE(c.bonus.size(), 1u);
    // Gathers the codes laid by all scenes, for the check at the end that no segment is left out.
    std::set<std::string> used;
    for (size_t i = 0; i < c.scenes.size(); ++i) {
        const game::SceneSpec& scene = c.scenes[i];
        SCOPED_TRACE(scene.name);
        EXPECT_TRUE(c.FindLook(scene.look)) << scene.look;
        EXPECT_FALSE(scene.sequence.empty());
        // The normal and bonus lists hold positions in the scene list, so a scene's kind is found
        // by looking for its own index.
        const bool bonus = std::count(c.bonus.begin(), c.bonus.end(), static_cast<int>(i)) > 0;
        // The track must never need a shown instance again: the look-ahead window (one wider on the
        // bonus road) and the backward phase must fit inside the sequence.
        const size_t least = bonus ? c.tuning.maxShowTerrainBack + 2 : c.tuning.maxShowTerrainFront + 1;
        EXPECT_GE(scene.sequence.size(), least);
        // Normal scenes also have a fixed minimum of 12, whatever the look-ahead tuning asks for.
        if (!bonus) {
            EXPECT_GE(scene.sequence.size(), 12u);
        }
        int notMenu = 0;
        for (const std::string& code : scene.sequence) {
            const game::SegmentSpec* s = c.FindSegment(code);
            // Stops the test here, because the pointer is used in the lines that follow.
            ASSERT_TRUE(s) << code << " names no segment";
            used.insert(code);
            // Counts the segments that cannot stand behind the menu. A normal scene must begin
            // with one that can, yet also contain at least one that cannot.
            if (!s->supportMenu) ++notMenu;
            EXPECT_TRUE(c.FindLook(s->look)) << code << " look " << s->look;
            for (const std::string& alt : s->alternatives)
                EXPECT_NE(std::find(scene.sequence.begin(), scene.sequence.end(), alt), scene.sequence.end())
                    << code << " swaps for " << alt << ", which this scene never lays";
        }
        if (!bonus) {
            EXPECT_TRUE(c.FindSegment(scene.sequence.front())->supportMenu)
                << "a fresh install stands on the first";
            EXPECT_GT(notMenu, 0);
        }
    }
    for (int i : c.normal) EXPECT_TRUE(i >= 0 && i < static_cast<int>(c.scenes.size()));
    for (int i : c.bonus) {
        // Besides being a valid position, a bonus scene must not be listed as normal too.
        EXPECT_TRUE(i >= 0 && i < static_cast<int>(c.scenes.size()));
        EXPECT_EQ(std::count(c.normal.begin(), c.normal.end(), i), 0);
    }
    // The reverse of the lookup above: there every code had to name a segment, here every segment
    // has to be named by some scene.
    for (const game::SegmentSpec& s : c.segments)
        EXPECT_TRUE(used.count(s.code)) << s.code << " is in no scene";
}

TEST_F(TrackContentTest, EverySegmentIsPassableAtTopSpeed) {
    // The top speed comes from a newly made record and not from the global one, so whatever other
    // tests left there cannot alter the result.
    const game::PassRules rules =
        game::PassRules::FromTuning(catalogue->tuning, game::ModulesRecord{}.maxSpeedGame);
    // Guards the check itself: with a speed that came out too low, the segments would pass too
    // easily.
    EXPECT_GT(rules.worldSpeed, 30.0f);
    for (const game::SegmentSpec& s : catalogue->segments)
        for (const std::string& problem : game::CheckSegment(s, rules)) ADD_FAILURE() << problem;
}

// Looks at the catalogue as a whole: a kind may be missing from many segments, but at least one
// segment has to use it.
TEST_F(TrackContentTest, TheLevelsUseEveryKindOfPiece) {
    std::set<std::string> kinds;
    bool oncoming = false, leftWall = false, rightWall = false, arc = false, row = false, roofCoins = false;
    for (const game::SegmentSpec& s : catalogue->segments) {
        for (const game::PlacementSpec& p : s.objects) {
            kinds.insert(p.kind);
            oncoming = oncoming || p.kind == "trainMoving";
            leftWall = leftWall || p.isWallLeft;
            rightWall = rightWall || p.isWallRight;
        }
        // The conditional picks one of the two flags as the target of the assignment, so any shape
        // other than "arc" counts as a row.
        for (const game::CoinSpec& coin : s.coins) {
            (coin.shape == "arc" ? arc : row) = true;
            // Coins at a height of 5 or more count as lying on a roof.
            roofCoins = roofCoins || coin.y >= 5;
        }
    }
    for (const char* k : {"barrierLow", "barrierHigh", "train",     "trainMoving", "ramp",       "wall",
                          "tunnel",     "fence",       "signal",    "magnet",      "sneaker",    "jetpack",
                          "trampoline", "xpoint",      "hoverbike", "key",         "mysteryBox", "balloon",
                          "roadBonus",  "nextGate",    "boxBonus",  "missions",    "challenge"})
        EXPECT_TRUE(kinds.count(k)) << k;
    EXPECT_TRUE(oncoming && leftWall && rightWall && arc && row && roofCoins);
}

} // namespace

#include "EngineFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/runner/BarrierController.h"
#include "game/runner/BarrierInformation.h"
#include "game/runner/ItemInformation.h"
#include "game/world/SegmentBuilder.h"
#include "game/world/TerrainInformation.h"

namespace {

class TrackTemplatesTest : public testing_support::EngineFixture {};

// Every segment becomes a template the track can use: its description, its coin groups, obstacles
// that can be armed and hit, items that can be armed and picked up, ground under the lanes.
TEST_F(TrackTemplatesTest, EverySegmentBuildsACompleteTemplate) {
    // This suite runs on the engine fixture, not on the one above, so it loads a catalogue of its
    // own.
    const game::TrackCatalogue catalogue = game::LoadTrackCatalogue();
    game::TrackAssets assets;
    std::vector<std::string> problems;
    const auto templates = game::BuildSegmentTemplates(catalogue, assets, problems);
    for (const std::string& p : problems) ADD_FAILURE() << p;
    // Must hold before the loop, which pairs template i with segment i.
    ASSERT_EQ(templates.size(), catalogue.segments.size());
    const int terrain = engine::Layers::NameToLayer("Zel-Terrain"),
              barrier = engine::Layers::NameToLayer("Zel-Barrier");
    // A negative number would mean that the layer name is not known, and the layer comparisons
    // below would be meaningless.
    ASSERT_GE(terrain, 0);
    ASSERT_GE(barrier, 0);

    for (size_t i = 0; i < templates.size(); ++i) {
        const game::SegmentSpec& entry = catalogue.segments[i];
        SCOPED_TRACE(entry.code);
        engine::GameObject* t = templates[i].Get();
        ASSERT_TRUE(t);
        auto* info = t->GetComponent<game::TerrainInformation>();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->codeTerrain, entry.code);
        EXPECT_EQ(info->lengthTerrain, entry.length);
        EXPECT_EQ(info->supportMenu, entry.supportMenu);
        ASSERT_TRUE(info->coinDisplays && info->coinInsteads);
        // One child for each coin group, not for each coin; the coins themselves are counted
        // further down.
        EXPECT_EQ(info->coinDisplays->transform().childCount(), static_cast<int>(entry.coins.size()));

        std::vector<game::BarrierController*> obstacles;
        t->GetComponentsInChildren(obstacles, true);
        for (auto* b : obstacles) {
            std::vector<game::BarrierInformation*> bodies;
            b->gameObject()->GetComponentsInChildren(bodies, true);
            ASSERT_FALSE(bodies.empty()) << b->gameObject()->name();
            for (auto* body : bodies) {
                EXPECT_EQ(body->gameObject()->layer(), barrier);
                EXPECT_TRUE(body->gameObject()->GetComponent<engine::BoxCollider>());
                // A body that is hit has to lead back to the object carrying its obstacle's
                // controller.
                EXPECT_EQ(body->parentBarrier.Get(), b->gameObject());
            }
            EXPECT_GT(b->lengthBarrier, 0);
        }
        std::vector<game::ItemInformation*> items;
        t->GetComponentsInChildren(items, true);
        int coins = 0;
        for (auto* item : items) {
            // Asks for the base type, so an item may have a collider of any shape as long as it is
            // a trigger.
            auto* trigger = item->gameObject()->GetComponent<engine::Collider>();
            ASSERT_TRUE(trigger) << item->gameObject()->name();
            EXPECT_TRUE(trigger->isTrigger);
            EXPECT_EQ(item->gameObject()->layer(), 0);
            if (item->typeItem == game::TypeItems::coin) ++coins;
        }
        // Coins come from two places: the segment's own groups and the extra coins attached to
        // placed objects. Groups of 5 and 3 plus an object with 4 would make 12 expected coins.
        int expectCoins = 0;
        for (const auto& c : entry.coins) expectCoins += c.count;
        for (const auto& p : entry.objects)
            if (p.otherCoins) expectCoins += p.otherCoins->count;
        EXPECT_EQ(coins, expectCoins);

        // Ground under every lane: the road's collider, or the sky road's tiles.
        std::vector<engine::BoxCollider*> boxes;
        t->GetComponentsInChildren(boxes, true);
        float groundLength = 0;
        // Adds up ground by lane. A box at least 15 wide spans all three lanes and counts three
        // times, a narrower one counts once. For a segment of length 60, one wide road gives 180,
        // and so do three rows of tiles of 60 each; the half unit below allows for rounding.
        for (auto* box : boxes)
            if (box->gameObject()->layer() == terrain && !box->isTrigger)
                groundLength += box->size.z * (box->size.x >= 15 ? 3 : 1);
        EXPECT_GE(groundLength, 3 * entry.length - 0.5f);
    }
}

} // namespace
