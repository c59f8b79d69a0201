// The headless game with the desktop ad simulator as its ad library: a crash revived through a
// rewarded video, a video closed early, and the pausing interstitials of the pages.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameScenarioTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/TavoAdManager.h"
#include "game/ads/TavoSimulator.h"
#include "game/ads/TavoTools.h"
#include "game/flow/MessageSaveMe.h"
#include "game/flow/PageMainGame.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"

using game::Modules;
using game::StatusGame;

namespace {

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

class AdsScenario : public game_testing::GameScenarioTest {
protected:
    AdsScenario() { setenv("LANEDASH_ADS", "sim", 1); }
    ~AdsScenario() override { unsetenv("LANEDASH_ADS"); }
    game::PageMainGame* page() { return game::PageMainGame::Find(); }
    game::HeroController* hero() {
        engine::GameObject* r = Modules.mainCharacter.Get();
        return r ? r->GetComponent<game::HeroController>() : nullptr;
    }
    game::MessageSaveMe* offer() { return page()->mesSaveMeBox->GetComponent<game::MessageSaveMe>(); }
    game::AdSimulator& sim() { return *game::TavoSimulator::Find(); }
    game::TavoAdManager& ads() { return *game.engine().FindObjectOfType<game::TavoAdManager>(true); }
    float TimeScale() { return game.engine().time().timeScale; }
    bool Press(const char* name) {
        engine::GameObject* o = game.Find(name);
        auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
        return b && b->Press();
    }
    void ToPlay() {
        game.SaveVerified("SaveGameGuide", "NO");
        game.Boot();
        ASSERT_NE(game::TavoSimulator::Find(), nullptr);
        ASSERT_TRUE(game.RunUntil(
            [&] { return page() && Modules.mainCharacter && Shown(page()->containUIMenu); }, 30));
        game.TapCenter();
        ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
        game.RunSeconds(0.5f);
    }
    void CrashToOffer() {
        ASSERT_EQ(Modules.statusGame, StatusGame::play);
        hero()->ColliderWithBarrier(game::TypeFalling::front);
        ASSERT_TRUE(game.RunUntil([&] { return Shown(page()->mesSaveMeBox) && offer()->mesShow; }, 4));
    }
};

TEST_F(AdsScenario, ACrashRevivesThroughARewardedVideo) {
    ToPlay();
    Modules.totalKey = 0;
    CrashToOffer();
    ASSERT_TRUE(Shown(offer()->buttonVideo));
    sim().interactive = true; // the player watches it
    ASSERT_TRUE(Press("ButtonVideo"));
    EXPECT_EQ(sim().CallCount("showRewardVideo"), 1);
    game.RunSeconds(sim().videoSeconds / 2);
    EXPECT_EQ(TimeScale(), 0) << "the run waits while the video plays";
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    game.RunSeconds(sim().videoSeconds / 2 + 0.2f);
    EXPECT_EQ(Modules.statusGame, StatusGame::play) << "the reward revives";
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(ads().counts.rewardsPaid, 1);
    game.RunSeconds(1);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
}

TEST_F(AdsScenario, AVideoClosedEarlyRevivesNothingAndTheCountdownGoesOn) {
    ToPlay();
    Modules.totalKey = 0;
    CrashToOffer();
    sim().interactive = true;
    ASSERT_TRUE(Press("ButtonVideo"));
    game.RunSeconds(1);
    const int counted = offer()->tunTime;
    ASSERT_TRUE(Press("Close")); // the simulator's close button, before the end
    game.RunSeconds(0.5f);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_GT(offer()->tunTime, counted) << "the offer's countdown runs again";
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    EXPECT_EQ(ads().counts.rewardsPaid, 0);
    // The offer runs out and the run ends, as without the video.
    ASSERT_TRUE(game.RunUntil([&] { return !offer()->mesShow; }, 10));
    EXPECT_NE(Modules.statusGame, StatusGame::play);
}

TEST_F(AdsScenario, AFailedVideoToastsAndGivesTheGameBack) {
    ToPlay();
    Modules.totalKey = 0;
    sim().rewardOutcome = game::AdSimulator::Outcome::fail;
    CrashToOffer();
    ASSERT_TRUE(Press("ButtonVideo"));
    game.StepFrames(2);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    std::vector<game::TavoToast*> toasts;
    game.engine().FindObjectsOfType(toasts);
    EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(AdsScenario, ThePrivacyButtonOfTheMenuOpensThePanelAndItsCloseHidesIt) {
    game.Boot();
    ASSERT_TRUE(
        game.RunUntil([&] { return page() && Modules.mainCharacter && Shown(page()->containUIMenu); }, 30));
    game.RunSeconds(1);
    engine::GameObject* button = game.Find("ButtonPrivacy");
    ASSERT_NE(button, nullptr);
    game.Tap(button->GetComponent<engine::RectTransform>()->screenCenter());
    game.StepFrames(2);
    auto* tools = game.engine().FindObjectOfType<game::TavoTools>(true);
    engine::GameObject* panel = tools->privacyPolicyObj.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(Modules.statusGame, StatusGame::menu) << "the tap opened the panel, not a run";
    ASSERT_TRUE(game.Find("Close")->GetComponent<engine::Button>()->Press());
    EXPECT_FALSE(panel->activeSelf());
}

} // namespace
