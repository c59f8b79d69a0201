// Every content file of the track: it reads without a problem, the scene lists name real segments,
// and every segment can be run at top speed by a good player.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/state/Modules.h"
#include "game/world/TrackContent.h"
#include "game/world/TrackPassability.h"

namespace {

class TrackContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { catalogue = new game::TrackCatalogue(game::LoadTrackCatalogue()); }
    static void TearDownTestSuite() {
        delete catalogue;
        catalogue = nullptr;
    }
    static game::TrackCatalogue* catalogue;
};
game::TrackCatalogue* TrackContentTest::catalogue = nullptr;

TEST_F(TrackContentTest, ReadsWithoutProblems) {
    for (const std::string& p : catalogue->problems) ADD_FAILURE() << p;
    EXPECT_FALSE(catalogue->segments.empty());
}

TEST_F(TrackContentTest, ScenesNameRealSegmentsAndLooks) {
    const game::TrackCatalogue& c = *catalogue;
    ASSERT_GE(c.normal.size(), 2u) << "a balloon flight must have another normal scene to go to";
    ASSERT_GE(c.bonus.size(), 1u);
    std::set<std::string> used;
    for (size_t i = 0; i < c.scenes.size(); ++i) {
        const game::SceneSpec& scene = c.scenes[i];
        SCOPED_TRACE(scene.name);
        EXPECT_TRUE(c.FindLook(scene.look)) << scene.look;
        EXPECT_FALSE(scene.sequence.empty());
        const bool bonus = std::count(c.bonus.begin(), c.bonus.end(), static_cast<int>(i)) > 0;
        // The track must never need a shown instance again: the look-ahead window (one wider on the
        // bonus road) and the backward phase must fit inside the sequence.
        const size_t least = bonus ? c.tuning.maxShowTerrainBack + 2 : c.tuning.maxShowTerrainFront + 1;
        EXPECT_GE(scene.sequence.size(), least);
        if (!bonus) {
            EXPECT_GE(scene.sequence.size(), 12u);
        }
        int notMenu = 0;
        for (const std::string& code : scene.sequence) {
            const game::SegmentSpec* s = c.FindSegment(code);
            ASSERT_TRUE(s) << code << " names no segment";
            used.insert(code);
            if (!s->supportMenu) ++notMenu;
            EXPECT_TRUE(c.FindLook(s->look)) << code << " look " << s->look;
            for (const std::string& alt : s->alternatives)
                EXPECT_NE(std::find(scene.sequence.begin(), scene.sequence.end(), alt), scene.sequence.end())
                    << code << " swaps for " << alt << ", which this scene never lays";
        }
        if (!bonus) {
            EXPECT_TRUE(c.FindSegment(scene.sequence.front())->supportMenu) << "a fresh install stands on the first";
            EXPECT_GT(notMenu, 0);
        }
    }
    for (int i : c.normal) EXPECT_TRUE(i >= 0 && i < static_cast<int>(c.scenes.size()));
    for (int i : c.bonus) {
        EXPECT_TRUE(i >= 0 && i < static_cast<int>(c.scenes.size()));
        EXPECT_EQ(std::count(c.normal.begin(), c.normal.end(), i), 0);
    }
    for (const game::SegmentSpec& s : c.segments) EXPECT_TRUE(used.count(s.code)) << s.code << " is in no scene";
}

TEST_F(TrackContentTest, EverySegmentIsPassableAtTopSpeed) {
    const game::PassRules rules = game::PassRules::FromTuning(catalogue->tuning, game::ModulesRecord{}.maxSpeedGame);
    EXPECT_GT(rules.worldSpeed, 30.0f);
    for (const game::SegmentSpec& s : catalogue->segments)
        for (const std::string& problem : game::CheckSegment(s, rules)) ADD_FAILURE() << problem;
}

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
        for (const game::CoinSpec& coin : s.coins) {
            (coin.shape == "arc" ? arc : row) = true;
            roofCoins = roofCoins || coin.y >= 5;
        }
    }
    for (const char* k : {"barrierLow", "barrierHigh", "train", "trainMoving", "ramp", "wall", "tunnel", "fence",
                          "signal", "magnet", "sneaker", "jetpack", "trampoline", "xpoint", "hoverbike", "key",
                          "mysteryBox", "balloon", "roadBonus", "nextGate", "boxBonus", "missions", "challenge"})
        EXPECT_TRUE(kinds.count(k)) << k;
    EXPECT_TRUE(oncoming && leftWall && rightWall && arc && row && roofCoins);
}

}  // namespace
