// The score text, the speed ramp, the saved track position with its menu fallback, and the reset
// from a saved position (including saved values this build cannot use).
#include <gtest/gtest.h>

#include "TrackFixture.h"

using game::Modules;
using game::StatusGame;

namespace {

class TrackPositionTest : public track_testing::TrackFixture {};

TEST(TrackScoreText, RoundsHalvesToEvenAndPadsToSevenDigits) {
    struct Case {
        float score;
        const char* text;
    };
    const Case cases[] = {{42, "0000042"},         {12345678, "12345678"},     {0, "0000000"},
                          {41.5f, "0000042"},      {42.5f, "0000042"},         {1234567, "1234567"},
                          {9999999.0f, "9999999"}, {1e30f, "1000000000000000"}};
    std::string text;
    for (const Case& c : cases) {
        game::TerrainController::FormatScoreText(c.score, text);
        EXPECT_EQ(text, c.text) << c.score;
    }
}

TEST_F(TrackPositionTest, SpeedRampStepsEveryThreeSecondsAndEndsAtTheMaximum) {
    BuildPool({{"A"}, {"B"}, {"C"}, {"D"}, {"E"}}, {{"A", "B", "C", "D", "E"}});
    MakeTrack({0});
    track->ResetTerrain();
    Modules.statusGame = StatusGame::play;
    Modules.speedGame = 1.0f;
    driver.RunSeconds(3.01f);
    EXPECT_FLOAT_EQ(Modules.speedGame, 1.001f);

    Modules.speedGame = 1.6f; // above the ceiling: the next step clamps and the ramp ends
    driver.RunSeconds(3.0f);
    EXPECT_FLOAT_EQ(Modules.speedGame, Modules.maxSpeedGame);
    EXPECT_FALSE(track->IsInvoking("UpdateSpeedMap"));
    driver.RunSeconds(6.0f);
    EXPECT_FLOAT_EQ(Modules.speedGame, Modules.maxSpeedGame);

    // Outside play the ramp waits without a change.
    track->ResetTerrain();
    Modules.statusGame = StatusGame::pause;
    Modules.speedGame = 1.0f;
    driver.RunSeconds(7.0f);
    EXPECT_FLOAT_EQ(Modules.speedGame, 1.0f);
    EXPECT_TRUE(track->IsInvoking("UpdateSpeedMap"));
}

TEST_F(TrackPositionTest, SavedPositionAndMenuFallback) {
    // M supports the menu, N does not. Lengths 20, destanShowMore 15: B is "far" at z >= 25.
    BuildPool({{"M", 20, {}, 0, true}, {"N", 20, {}, 0, false}}, {{"M", "N", "M", "N", "M", "M"}});
    MakeTrack({0});

    struct Case {
        const char* name;
        int runFrom;         // saved sequence index of the oldest segment
        float z;             // saved z of the oldest segment
        engine::Vec4 result; // (scene, index, z, ground)
        const char* codes;
    };
    const Case cases[] = {
        {"both support the menu", 4, -3, {0, 4, -3, 0}, "M;M;M;N"},
        {"next one does not, but it is far ahead", 0, 10, {0, 0, 10, 0}, "M;N;M;N"},
        {"next one does not and is near: fallback to the oldest at z 0", 0, -10, {0, 0, 0, 0}, "M;N;M;N"},
        {"oldest does not: the previous menu segment", 3, -10, {0, 2, 0, 0}, ""},
        {"oldest does not: back to the first segment", 1, -10, {0, 0, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modules.indexRunTerrain = c.runFrom;
        Modules.pointRunTerrain = c.z;
        track->ResetTerrain();
        const engine::Vec4 r = track->GetPointRunTerrain();
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(track->listCodeTerrain, c.codes);
    }
    // With no earlier menu segment at all the index is -1 and nothing is saved.
    BuildPool({{"N", 20, {}, 0, false}, {"M", 20, {}, 0, true}}, {{"N", "N", "N", "N", "M"}});
    MakeTrack({0});
    Modules.indexRunTerrain = 1;
    Modules.pointRunTerrain = -10;
    track->ResetTerrain();
    EXPECT_EQ(track->GetPointRunTerrain().y, -1.0f);
}

TEST_F(TrackPositionTest, NoShownSegmentsAndTheBonusSceneGiveNeutralPositions) {
    BuildPool({{"A"}, {"B"}, {"C"}, {"D"}, {"E"}, {"K"}}, {{"A", "B", "C", "D", "E"}, {"K"}});
    MakeTrack({0}, {1});
    track->runCodeTerrain = 2;
    track->listCodeTerrain = "old";
    const engine::Vec4 none = track->GetPointRunTerrain();
    EXPECT_EQ(none, (engine::Vec4{0, 3, 0, 0})); // 2 - 4 wraps by the sequence length
    EXPECT_EQ(track->listCodeTerrain, "");

    track->indexScenesNow = 1; // the bonus scene is never saved
    track->listCodeTerrain = "kept";
    EXPECT_EQ(track->GetPointRunTerrain(), (engine::Vec4{0, 0, 0, 0}));
    EXPECT_EQ(track->listCodeTerrain, "kept");
}

TEST_F(TrackPositionTest, UpdateIndexRunTerrainStoresAndSavesThePosition) {
    BuildPool({{"A", 20, {"B"}}, {"B", 20}, {"C", 20}, {"D", 20}, {"E", 20}, {"F", 20}},
              {{"A", "B", "C", "D", "E", "F"}});
    MakeTrack({0});
    Modules.indexRunTerrain = 2;
    Modules.pointRunTerrain = -7.5f;
    track->ResetTerrain();
    Modules.indexRunTerrain = 0;
    Modules.UpdateIndexRunTerrain();
    EXPECT_EQ(Modules.indexTypeTerrain, 0);
    EXPECT_EQ(Modules.indexRunTerrain, 2);
    EXPECT_FLOAT_EQ(Modules.pointRunTerrain, -7.5f);
    EXPECT_EQ(Modules.listCodeTerrain, "C;D;E;F");
    for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain",
                            "SavePointHeroTerrain", "SaveCodeRunTerrain"})
        EXPECT_TRUE(platform->prefs().HasKey(key)) << key;

    // The next reset shows the same stretch.
    track->ResetTerrain();
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"C", "D", "E", "F"}));
    EXPECT_FLOAT_EQ(ShownZ().front(), -7.5f);
}

TEST_F(TrackPositionTest, UnusableSavedPositionStartsTheFirstNormalScene) {
    BuildPool({{"A"}, {"B"}, {"C"}, {"D"}, {"E"}, {"X"}}, {{"X"}, {"A", "B", "C", "D", "E"}});
    MakeTrack({1});
    struct Case {
        int scene, index;
        float z;
    };
    for (const Case& c : {Case{7, 3, 20}, Case{-2, 0, 0}, Case{1, -4, 0}}) {
        SCOPED_TRACE(c.scene);
        Modules.indexTypeTerrain = c.scene;
        Modules.indexRunTerrain = c.index;
        Modules.pointRunTerrain = c.z;
        track->ResetTerrain();
        EXPECT_EQ(track->indexScenesNow, 1);
        EXPECT_EQ(ShownCodes().front(), "A");
        EXPECT_EQ(track->runFront, 1);
    }
}

} // namespace
