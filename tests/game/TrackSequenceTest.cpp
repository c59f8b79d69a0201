// Laying, replay, substitution, wrap, guide mode, the bonus scene, scene switches and recycling
// on small hand-made catalogues.
#include <gtest/gtest.h>

#include "TrackFixture.h"

using game::Modules;
using track_testing::Seg;

namespace {

class TrackSequenceTest : public track_testing::TrackFixture {};

TEST_F(TrackSequenceTest, ReplayConsumesOneCodePerLayingThenDrawsAtRandom) {
    // A01 and A02 list the replayed codes as alternatives; A04 always swaps for A08.
    BuildPool({{"A01", 10, {"A03"}},
               {"A02", 10, {"A07"}},
               {"A03"},
               {"A04", 10, {"A08"}, 100},
               {"A05"},
               {"A06"},
               {"A07"},
               {"A08"}},
              {{"A01", "A02", "A04", "A05", "A03", "A07", "A06", "A08"}});
    MakeTrack({0});
    struct Case {
        const char* replay;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"A03;A07", {"A03", "A07", "A08", "A05"}},
        {"A99;A07", {"A01", "A07", "A08", "A05"}}, // a code the segment does not list is dropped
        {"A03", {"A03", "A02", "A08", "A05"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replay);
        Modules.listCodeTerrain = c.replay;
        track->ResetTerrain();
        EXPECT_EQ(ShownCodes(), c.shown);
        EXPECT_EQ(track->listCodeTerrain, "");
        EXPECT_EQ(track->runCodeTerrain, 4);
    }
}

TEST_F(TrackSequenceTest, ReplayDrawsNoRandomNumber) {
    BuildPool({{"A01", 10, {"A03"}, 50}, {"A02", 10, {"A07"}, 50}, {"A03"}, {"A07"}},
              {{"A01", "A02", "A03", "A07", "A01", "A02"}});
    MakeTrack({0}, {}, 2);
    Modules.listCodeTerrain = "A03;A07";
    const uint64_t before = engine->random().StateHash();
    track->ResetTerrain();
    EXPECT_EQ(engine->random().StateHash(), before);
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"A03", "A07"}));
}

TEST_F(TrackSequenceTest, DuplicateCodesGetTheirOwnInstancesAndTheSearchSkipsShownOnes) {
    // X always wants A; the search must skip instance 1 (inside the look-ahead window) and take 5.
    BuildPool({{"X", 10, {"A"}, 100}, {"A"}, {"Y"}, {"Z"}, {"W", 10, {"A"}, 100}},
              {{"X", "A", "Y", "Z", "W", "A"}});
    EXPECT_NE(Instance(0, 1), Instance(0, 5));
    MakeTrack({0});
    track->ResetTerrain();
    ASSERT_EQ(ShownCodes(), (std::vector<std::string>{"A", "A", "Y", "Z"}));
    EXPECT_EQ(track->listShowTerrain[0].Get(), Instance(0, 5));
    EXPECT_EQ(track->listShowTerrain[1].Get(), Instance(0, 1));

    // Recycle the oldest by hand; W wants A, but instance 1 is shown and 5 is inside the window.
    Modules.statusGame = game::StatusGame::play;
    Modules.speedGame = 1;
    track->numEditSpeed = 600; // 10 units per frame: the oldest goes in the second frame
    driver.Step(2);
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"A", "Y", "Z", "W"}));
    EXPECT_EQ(track->listShowTerrain.back().Get(), Instance(0, 4));
}

TEST_F(TrackSequenceTest, PercentRanZeroNeverAndHundredAlwaysSubstitutes) {
    for (int percent : {0, 100}) {
        SCOPED_TRACE(percent);
        BuildPool({{"P", 10, {"Q"}, percent}, {"Q"}, {"R"}},
                  {{"P", "R", "P", "R", "P", "R", "R", "R", "R", "Q", "Q", "Q"}});
        MakeTrack({0}, {}, 2);
        int swapped = 0, laid = 0;
        for (int round = 0; round < 20; ++round) {
            Modules.indexRunTerrain = round % 6;
            track->ResetTerrain();
            for (size_t i = 0; i < track->listShowTerrain.size(); ++i) {
                const int position = Modules.indexRunTerrain + static_cast<int>(i);
                if (position >= 6 || position % 2 != 0) continue; // the P positions
                ++laid;
                if (track->ShownInfo(i)->codeTerrain == "Q") ++swapped;
            }
        }
        EXPECT_GT(laid, 0);
        EXPECT_EQ(swapped, percent == 0 ? 0 : laid);
    }
}

TEST_F(TrackSequenceTest, SequenceEndWrapsUnlessOnTheBonusRoad) {
    BuildPool({{"S0"}, {"S1"}, {"S2"}, {"S3"}, {"S4"}, {"S5"}}, {{"S0", "S1", "S2", "S3", "S4", "S5"}});
    MakeTrack({0}, {}, 2);
    Modules.indexRunTerrain = 5;
    track->ResetTerrain();
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"S5", "S0"}));

    Modules.indexRunTerrain = 6;
    Modules.useBonus = true;
    track->ResetTerrain();
    EXPECT_TRUE(track->listShowTerrain.empty());
}

TEST_F(TrackSequenceTest, GuideModeRepeatsTheFirstSegmentsAndCountsNoScore) {
    BuildPool({{"G0"}, {"G1"}, {"G2"}, {"G3"}, {"G4"}, {"G5"}, {"G6"}},
              {{"G0", "G1", "G2", "G3", "G4", "G5", "G6"}});
    MakeTrack({0}, {}, 3);
    Modules.gameGuide = "YES";
    Modules.indexRunTerrain = 2;
    track->ResetTerrain();
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"G2", "G0", "G1"}));

    Modules.statusGame = game::StatusGame::play;
    Modules.speedGame = 1;
    track->numEditSpeed = 60;
    std::vector<std::string> laid;
    for (int frame = 0; frame < 600; ++frame) {
        driver.Step();
        laid.push_back(track->ShownInfo(track->listShowTerrain.size() - 1)->codeTerrain);
    }
    for (const std::string& code : laid) EXPECT_TRUE(code == "G0" || code == "G1" || code == "G2") << code;
    EXPECT_EQ(Modules.scorePlayer, 0.0f);
}

TEST_F(TrackSequenceTest, BonusSceneIsLaidBackwardsThenFlipsForward) {
    BuildPool({{"N0"}, {"N1"}, {"N2"}, {"N3"}, {"N4"}, {"K0"}, {"K1"}, {"K2"}, {"K3"}, {"K4"}, {"K5"}},
              {{"N0", "N1", "N2", "N3", "N4"}, {"K0", "K1", "K2", "K3", "K4", "K5"}});
    MakeTrack({0}, {1});
    track->ResetTerrain();
    Modules.speedGame = 1.2f;
    track->SetBonusScene();
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"K5", "K4", "K3", "K2", "K1"}));
    EXPECT_EQ(ShownZ(), (std::vector<float>{0, -10, -20, -30, -40}));
    EXPECT_EQ(Modules.speedGame, 0.0f);
    EXPECT_EQ(track->oldIndexScenesNow, 0);

    track->AddNewTerrain(true); // position 0
    EXPECT_EQ(track->runFront, -1);
    EXPECT_EQ(track->runCodeTerrain, -1);
    track->listShowTerrain.front()->SetActive(false); // as recycling does
    track->listShowTerrain.erase(track->listShowTerrain.begin());
    track->AddNewTerrain(true); // past position 0: the flip
    EXPECT_EQ(track->runFront, 1);
    EXPECT_TRUE(Modules.startBonusRoad);
    EXPECT_FLOAT_EQ(Modules.speedGame, 1.2f);
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"K0", "K1", "K2", "K3", "K4", "K5"}));
    EXPECT_EQ(ShownZ().back(), 0.0f); // K5 laid again after K4, which sits at -10

    // Forward until the bonus sequence ends: with the bonus road on, nothing more is laid.
    Modules.useBonus = true;
    track->AddNewTerrain(true);
    EXPECT_EQ(track->listShowTerrain.size(), 6u);

    // Leaving the bonus road returns to the scene the run came from.
    track->SetNewScene(-1);
    EXPECT_EQ(track->indexScenesNow, 0);
    EXPECT_EQ(track->oldIndexScenesNow, -1);
}

TEST_F(TrackSequenceTest, BonusSpeedClimbsInStepsAndStopsAbove10) {
    BuildPool({{"N0"}, {"N1"}, {"K0"}, {"K1"}, {"K2"}}, {{"N0", "N1"}, {"K0", "K1", "K2"}});
    MakeTrack({0}, {1}, 1, 1);
    track->ResetTerrain();
    track->SetBonusScene(); // in the menu the track stands, so the backward phase lasts
    driver.RunSeconds(1.4f);
    EXPECT_EQ(Modules.speedGame, 0.0f);
    driver.RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(Modules.speedGame, 0.75f);
    driver.RunSeconds(5);
    EXPECT_FLOAT_EQ(Modules.speedGame, 10.5f);
}

TEST_F(TrackSequenceTest, NewSceneDrawsAnotherNormalSceneAndKeepsThePosition) {
    BuildPool({{"N0"}, {"N1"}, {"M0"}, {"M1"}, {"M2"}}, {{"N0", "N1"}, {"M0", "M1", "M2"}});
    MakeTrack({0, 1}, {}, 2);
    Modules.indexRunTerrain = 1;
    track->ResetTerrain();
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"N1", "N0"}));
    track->SetNewScene(-1);
    EXPECT_EQ(track->indexScenesNow, 1);
    EXPECT_EQ(ShownCodes(), (std::vector<std::string>{"M1", "M2"}));
    EXPECT_EQ(ShownZ().front(), 0.0f);
    track->SetNewScene(-1);
    EXPECT_EQ(track->indexScenesNow, 0);
    // With one normal scene only there is nowhere else to go: the current one goes on.
    track->listIndexScenesNormal = {0};
    track->SetNewScene(-1);
    EXPECT_EQ(track->indexScenesNow, 0);
}

TEST_F(TrackSequenceTest, RunMovesRecyclesOnePerFrameAndScores) {
    BuildPool({{"L0", 20}, {"L1", 20}, {"L2", 20}, {"L3", 20}, {"L4", 20}, {"L5", 20}},
              {{"L0", "L1", "L2", "L3", "L4", "L5"}});
    MakeTrack({0});
    track->ResetTerrain();
    Modules.statusGame = game::StatusGame::play;
    Modules.speedGame = 1;
    Modules.xPointPlayer = 2;
    track->numEditSpeed = 60 * 100; // 100 units a frame: three segments are due at once

    driver.Step();
    EXPECT_EQ(track->listShowTerrain.size(), 4u);
    EXPECT_EQ(ShownCodes().front(), "L1"); // only one recycled this frame
    EXPECT_NEAR(Modules.scorePlayer, 200.0f, 1e-2f);

    // Stopped outside play and while the bonus backdrop covers the screen.
    Modules.statusGame = game::StatusGame::menu;
    const std::vector<float> before = ShownZ();
    driver.Step();
    EXPECT_EQ(ShownZ(), before);
}

TEST_F(TrackSequenceTest, GameOverPushSlidesTheWorldThreeUnitsInTwelveFrames) {
    BuildPool({{"L0", 20}, {"L1", 20}, {"L2", 20}, {"L3", 20}, {"L4", 20}}, {{"L0", "L1", "L2", "L3", "L4"}});
    MakeTrack({0});
    Modules.pointRunTerrain = -5;
    track->ResetTerrain();
    Modules.statusGame = game::StatusGame::over;
    int frames = 0;
    while (!Modules.runGameOverEffect && frames < 100) {
        driver.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 13); // the frame that passes 3 units: 13 steps of 0.25
    EXPECT_NEAR(ShownZ().front(), -5 + 13 * 0.25f, 1e-4f);
}

} // namespace

namespace {

// The look-ahead window reaches past the end of the sequence into its start: the last segment
// must not take the first one's instance, which is laid right after it.
TEST_F(TrackSequenceTest, SubstitutionNearTheEndLeavesTheFirstSegmentsFree) {
    BuildPool({{"A"}, {"B"}, {"C"}, {"D"}, {"E", 10, {"A", "B"}, 100}}, {{"A", "B", "C", "D", "E"}});
    MakeTrack({0}, {}, 2);
    for (int round = 0; round < 8; ++round) {
        game::Modules.indexRunTerrain = 4;
        track->ResetTerrain();
        // E wants A or B: A (position 0) is inside the window, B is not.
        const std::vector<std::string> codes = ShownCodes();
        ASSERT_EQ(codes.size(), 2u);
        EXPECT_TRUE(codes[0] == "E" || codes[0] == "B") << codes[0];
        EXPECT_EQ(codes[1], "A");
    }
}

} // namespace
