// The headless game with the desktop ad simulator as its ad library: a crash revived through a
// rewarded video, a video closed early, the leaderboard page's double coins (whose video stops the
// time as every rewarded video does), and the pausing interstitials the leaderboard page asks for
// after a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "GameScenarioTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/TavoAdManager.h"
#include "game/ads/TavoSimulator.h"
#include "game/ads/TavoTools.h"
#include "game/flow/MessageSaveMe.h"
#include "game/flow/PageMainGame.h"
#include "game/online/PageAchievement.h"
#include "game/runner/HeroController.h"
#include "game/scenes/MainGameScene.h"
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
    /// A run of 30 coins ended without a record (the wallet then holds 50): the leaderboard page is
    /// its result. `beforeEnd` runs while the save-me offer is still shown, before the run's end
    /// opens the page (the simulator can be set up there).
    void RunToLeaderboard(const std::function<void()>& beforeEnd = {}) {
        ToPlay();
        Modules.totalKey = 0;   // no revive with keys: the offer runs out
        Modules.bonusFirst = 1; // not the first run's welcome bonus
        Modules.totalMysteryBox = 0;
        Modules.totalScore = 1.0e9f;
        Modules.totalCoin = 20;
        Modules.coinPlayer = 30;
        CrashToOffer();
        if (beforeEnd) beforeEnd();
        ASSERT_TRUE(game.RunUntil([&] { return Shown(Modules.containAchievement); }, 12));
        ASSERT_EQ(Modules.totalCoin, 50);
    }
    game::PageAchievement* leaderboard() { return game::PageAchievement::Find(); }
    /// Closes the full-screen interstitials in front of the simulator's queue.
    void CloseInterstitials() {
        while (!sim().showing.empty() &&
               sim().showing.front().kind == game::AdSimulator::Showing::interstitial) {
            sim().Finish(true);
            game.StepFrames(2);
        }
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

TEST_F(AdsScenario, TheLeaderboardDoublesTheRunsCoinsOnceThroughAWatchedVideo) {
    RunToLeaderboard();
    game.StepFrames(2);
    game::PageAchievement* board = leaderboard();
    ASSERT_TRUE(board->DoubleCoinsClickable());
    const auto tap = [&] {
        engine::GameObject* button = board->doubleCoin.Get();
        return button && button->GetComponent<engine::Button>()->Press();
    };

    // Closed before its end: nothing paid, the offer stays.
    sim().rewardOutcome = game::AdSimulator::Outcome::closeEarly;
    ASSERT_TRUE(tap());
    game.StepFrames(3);
    EXPECT_EQ(sim().CallCount("showRewardVideo"), 1);
    EXPECT_EQ(Modules.totalCoin, 50);
    EXPECT_EQ(ads().counts.rewardsPaid, 0);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_TRUE(board->DoubleCoinsClickable());

    // Watched to its end: the run's coins once more, saved.
    sim().rewardOutcome = game::AdSimulator::Outcome::fill;
    sim().interactive = true;
    ASSERT_TRUE(tap());
    CloseInterstitials();
    ASSERT_FALSE(sim().showing.empty());
    ASSERT_EQ(sim().showing.front().kind, game::AdSimulator::Showing::video);
    const game::AdSimulator::Showing video = sim().showing.front();
    game.RunSeconds(sim().videoSeconds / 2);
    EXPECT_EQ(Modules.totalCoin, 50) << "nothing before the video's end";
    game.RunSeconds(sim().videoSeconds / 2 + 0.3f);
    EXPECT_EQ(Modules.totalCoin, 80);
    EXPECT_EQ(game.LoadVerified("SaveCoin"), "80");
    EXPECT_EQ(ads().counts.rewardsPaid, 1);
    EXPECT_FALSE(board->DoubleCoinsClickable());
    EXPECT_EQ(TimeScale(), 1);

    // A second tap and a late second report of the same video pay nothing.
    const int videos = sim().CallCount("showRewardVideo");
    EXPECT_FALSE(tap());
    game::AdSimulator::Report("onAdComplete", video.type, video.param);
    game::AdSimulator::Report("onAdClose", "60", video.param);
    game.StepFrames(3);
    EXPECT_EQ(sim().CallCount("showRewardVideo"), videos);
    EXPECT_EQ(Modules.totalCoin, 80);
    EXPECT_EQ(game.LoadVerified("SaveCoin"), "80");
}

TEST_F(AdsScenario, TheLeaderboardsVideoHoldsTheTimeUntilItEndsHoweverItEnds) {
    RunToLeaderboard();
    game.StepFrames(2);
    CloseInterstitials();
    game::PageAchievement* board = leaderboard();
    sim().interactive = true;
    using Outcome = game::AdSimulator::Outcome;
    struct Case {
        const char* name;
        Outcome outcome;
        float scaleBefore; // what the game ran at before the tap
    };
    // The closed and the failed video leave the offer open for the next case; the watched one
    // comes last. The first tap also shows the leaving interstitial, which gives its scale back
    // when it closes, in front of the video.
    for (const Case& c : {Case{"closed early", Outcome::closeEarly, 1.5f},
                          Case{"failed", Outcome::fail, 0.75f}, Case{"watched", Outcome::fill, 1.0f}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(board->DoubleCoinsClickable());
        game.engine().time().timeScale = c.scaleBefore;
        sim().rewardOutcome = c.outcome;
        ASSERT_TRUE(board->doubleCoin->GetComponent<engine::Button>()->Press());
        EXPECT_EQ(TimeScale(), 0) << "stopped from the tap";
        CloseInterstitials(); // the leaving interstitial, when its cool-down lets it show
        game.StepFrames(2);
        if (c.outcome != Outcome::fail) {
            ASSERT_FALSE(sim().showing.empty());
            game.RunSeconds(sim().videoSeconds / 2);
            EXPECT_EQ(TimeScale(), 0) << "still stopped while the video plays";
            if (c.outcome == Outcome::closeEarly) {
                ASSERT_TRUE(Press("Close"));
            }
            game.RunSeconds(sim().videoSeconds / 2 + 0.3f);
        }
        EXPECT_TRUE(sim().showing.empty());
        EXPECT_EQ(TimeScale(), c.scaleBefore) << "the earlier scale back";
        game.RunSeconds(0.5f);
        EXPECT_EQ(TimeScale(), c.scaleBefore);
    }
    EXPECT_EQ(Modules.totalCoin, 80);
}

TEST_F(AdsScenario, AVideoThatNeverEndsStopsTheTimeOnlyUntilTheLeaderboardIsLeft) {
    RunToLeaderboard();
    game.StepFrames(2);
    CloseInterstitials();
    sim().rewardOutcome = game::AdSimulator::Outcome::silent;
    ASSERT_TRUE(leaderboard()->doubleCoin->GetComponent<engine::Button>()->Press());
    CloseInterstitials();
    game.RunSeconds(3);
    EXPECT_EQ(TimeScale(), 0);
    leaderboard()->ButtonGoHomeClick();
    game.StepFrames(2);
    EXPECT_FALSE(Shown(Modules.containAchievement));
    EXPECT_EQ(TimeScale(), 1);
    game.RunSeconds(1);
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(Modules.totalCoin, 50);
}

TEST_F(AdsScenario, TheInterstitialsAfterARunPauseTheGameAndGiveItsTimeBackOnClose) {
    RunToLeaderboard([&] {
        ASSERT_TRUE(sim().showing.empty());
        sim().interactive = true;
        game.engine().time().timeScale = 0.75f; // whatever the game ran at before the advert
    });
    game.StepFrames(2);

    // The page's native interstitial first, then on its close the full-screen one.
    for (const char* shown : {"showNativeInterstitialAd", "showInterstitialAd"}) {
        SCOPED_TRACE(shown);
        ASSERT_EQ(sim().CallCount(shown), 1);
        ASSERT_EQ(sim().showing.size(), 1u);
        EXPECT_EQ(TimeScale(), 0);
        game.RunSeconds(sim().interstitialSeconds + 0.2f);
        EXPECT_EQ(TimeScale(), 0) << "held until the close report";
        ASSERT_TRUE(Press("Close"));
        game.StepFrames(2);
    }
    EXPECT_TRUE(sim().showing.empty());
    EXPECT_EQ(TimeScale(), 0.75f) << "the earlier scale back";
    EXPECT_EQ(ads().counts.interstitial + ads().counts.native, 2);
    game.RunSeconds(1);
    EXPECT_EQ(TimeScale(), 0.75f);
    EXPECT_TRUE(Shown(Modules.containAchievement));
}

// The pictures' ad moments (`lanedash --open privacy|adresult|advideo`), each from the first menu of
// a fresh install: the menu's privacy button pressed; the leaderboard page as a run's end leaves it
// with the page's interstitial in front; that interstitial and the offer's closed and the double
// coins' video playing, the time held.
TEST_F(AdsScenario, ThePicturesAdMomentsReachTheirPanelAndAdverts) {
    for (const char* moment : {"privacy", "adresult", "advideo"}) {
        SCOPED_TRACE(moment);
        game_testing::GameHarness g;
        g.AddScene(game::kMainGameScene, [moment](engine::Scene& scene) {
            game::BuildMainGame(scene, {}, game::MenuOpening{moment, ""});
        });
        g.Boot();
        ASSERT_NE(game::TavoSimulator::Find(), nullptr);
        sim().interactive = true; // as in a window
        const std::string name = moment;
        if (name == "privacy") {
            auto* tools = g.engine().FindObjectOfType<game::TavoTools>(true);
            ASSERT_TRUE(g.RunUntil([&] { return Shown(tools->privacyPolicyObj); }, 30));
            EXPECT_EQ(Modules.statusGame, StatusGame::menu);
            EXPECT_TRUE(sim().showing.empty());
            // Its wide button closes it too.
            engine::GameObject* ok = g.Find("ButtonOk");
            ASSERT_NE(ok, nullptr);
            ASSERT_TRUE(ok->GetComponent<engine::Button>()->Press());
            EXPECT_FALSE(Shown(tools->privacyPolicyObj));
            continue;
        }
        const auto inFront = [&](game::AdSimulator::Showing::Kind kind) {
            return !sim().showing.empty() && sim().showing.front().kind == kind;
        };
        if (name == "adresult") {
            ASSERT_TRUE(g.RunUntil([&] { return inFront(game::AdSimulator::Showing::interstitial); }, 30));
            EXPECT_TRUE(Shown(Modules.containAchievement));
            EXPECT_TRUE(leaderboard()->DoubleCoinsClickable()) << "the page as a run's end leaves it";
            EXPECT_EQ(sim().CallCount("showNativeInterstitialAd"), 1);
            continue;
        }
        ASSERT_TRUE(g.RunUntil([&] { return inFront(game::AdSimulator::Showing::video); }, 30));
        EXPECT_TRUE(Shown(Modules.containAchievement));
        EXPECT_EQ(sim().CallCount("showRewardVideo"), 1);
        g.RunSeconds(1);
        EXPECT_TRUE(inFront(game::AdSimulator::Showing::video)) << "left playing for the picture";
        EXPECT_EQ(g.engine().time().timeScale, 0);
    }
}

} // namespace
