// The score on the run display and the rival display: the distance to the next score to beat, the
// passed effect (at most one per 0.2 s), the next rival's name, and the player's own best.
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/locale/AllLanguages.h"

using game::Modules;

namespace {

class TrackRivalTest : public track_testing::TrackFixture {
protected:
    void SetUp() override {
        BuildPool({{"R0", 100}, {"R1", 100}, {"R2", 100}, {"R3", 100}, {"R4", 100}},
                  {{"R0", "R1", "R2", "R3", "R4"}});
        MakeTrack({0});
        engine::Engine& e = *engine;
        panel = e.CreateObject("PanelHighScoreNow");
        e.CreateObject("Avatar", &panel->transform())->AddComponent<engine::Image>();
        name = e.CreateObject("TextHighScore", &panel->transform())->AddComponent<engine::Text>();
        Modules.panelHighScoreNow = panel;
        distance = e.CreateObject("Distance")->AddComponent<engine::Text>();
        Modules.textHighScore = distance;
        score = e.CreateObject("Score")->AddComponent<engine::Text>();
        Modules.textScorePlay = score;
        Modules.iconAvatarNull = std::make_shared<engine::Sprite>();

        engine::GameObject* effect = e.CreateTemplate("EffectAvatar");
        e.CreateTemplate("Avatar", &effect->transform())->AddComponent<engine::Image>();
        e.CreateTemplate("TextHighScore", &effect->transform())->AddComponent<engine::Text>();
        track->effectAvatar = effect;
        container = e.CreateObject("ContainEffectAvatar");
        track->containEffectAvatar = container;

        track->ResetTerrain();
        Modules.statusGame = game::StatusGame::play;
        Modules.speedGame = 1;
        track->numEditSpeed = 0; // the test moves the score itself
        Modules.totalScoreNow = 1e6f;
        driver.RunSeconds(1);
    }
    /// Scores `points` in the next frame.
    void Score(float points) {
        track->numEditSpeed = points / driver.frameSeconds();
        driver.Step();
        track->numEditSpeed = 0;
    }
    int Effects() const { return container->transform().childCount(); }

    engine::GameObject *panel = nullptr, *container = nullptr;
    engine::Text *name = nullptr, *distance = nullptr, *score = nullptr;
};

TEST_F(TrackRivalTest, PassingRivalsShowsTheNextOneAndDebouncesTheEffect) {
    Modules.fbHighScore = {300, 200};
    Modules.fbNameEnemy = {"carla", "bo"};
    Modules.fbAvatarEnemy = {"Null", "Null"};
    Modules.totalScoreNow = 100; // a first rival already on show
    Modules.fbHighScore.push_back(100);
    Modules.fbNameEnemy.push_back("ann");
    Modules.fbAvatarEnemy.push_back("Null");
    name->SetText("ANN");

    Score(40);
    EXPECT_EQ(distance->text(), "60");
    EXPECT_EQ(score->text(), "0000040");
    Score(70); // passes Ann
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(container->transform()
                  .GetChild(0)
                  ->gameObject()
                  ->FindChild("TextHighScore")
                  ->GetComponent<engine::Text>()
                  ->text(),
              "ANN");
    EXPECT_EQ(name->text(), "BO");
    EXPECT_EQ(Modules.totalScoreNow, 200);
    EXPECT_EQ(panel->FindChild("Avatar")->GetComponent<engine::Image>()->sprite, Modules.iconAvatarNull);
    Score(100); // passes Bo within 0.2 s: no second effect
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(name->text(), "CARLA");
    EXPECT_EQ(Modules.fbHighScore.size(), 1u);

    driver.RunSeconds(1.1f); // the first effect has gone
    EXPECT_EQ(Effects(), 0);
    Score(100); // passes Carla, the last rival: the panel goes
    EXPECT_EQ(Effects(), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(Modules.fbHighScore.empty());
}

TEST_F(TrackRivalTest, PassingTheOwnBestShowsTheHighScoreText) {
    Modules.indexLanguage = 2;
    Modules.totalScoreNow = 50;
    Score(60);
    ASSERT_EQ(Effects(), 1);
    EXPECT_EQ(container->transform()
                  .GetChild(0)
                  ->gameObject()
                  ->FindChild("TextHighScore")
                  ->GetComponent<engine::Text>()
                  ->text(),
              game::AllLanguages::playHighScore[2]);
    EXPECT_FALSE(panel->activeSelf());
}

} // namespace
