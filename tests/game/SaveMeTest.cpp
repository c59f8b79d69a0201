// The save-me offer after a crash and the pause dialog, on the whole game: the key price over a
// run's revives, the advert's revive (and its reward that comes late or never), the refusal, the
// first-loss bonus, the way cleared by a revive, the ring's countdown, pause, its countdown and
// home from pause, and the run held while the player is away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScenarioTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoLinks.h"
#include "game/flow/MessagePauseGame.h"
#include "game/flow/MessageSaveMe.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/RunBanner.h"
#include "game/locale/AllLanguages.h"
#include "game/online/PageAchievement.h"
#include "game/runner/BarrierInformation.h"
#include "game/runner/HeroController.h"
#include "game/runner/ItemInformation.h"
#include "game/state/Modules.h"

namespace {

using game::AllLanguages;
using game::Modules;
using game::StatusGame;
using game::TypeItems;

/// An ad network that keeps the reward until the test hands it over (or never does).
class FakeAdManager : public engine::Behaviour<FakeAdManager>, public game::TavoAdManagerLink {
public:
    std::vector<std::string> shown;
    // Holds the callback of the latest video advert only; a new request replaces it. Tests call it
    // to play the part of a finished advert, and may call it late or more than once.
    game::TavoAction reward;
    game::TavoType::Channel GetChannel() const override { return game::TavoType::Channel::OPPO; }
    bool IsRefresh() const override { return false; }
    // Each request is logged, but only "video" has its callback kept. Nothing is called from here,
    // so the game stays in its waiting state until the test acts.
    void ShowAD(const std::string& key, game::TavoAction callBack, game::TavoAction) override {
        shown.push_back(key);
        if (key == "video") reward = std::move(callBack);
    }
    void SetShowBannerAble(const std::string&, bool) override {}
    // Reporting a reward advert as ready lets the offer show its video button.
    bool IsRewardAdAvaliable(const std::string&) const override { return true; }
    void ShowToast(const std::string&) override {}
    void ShowMoreGame() override {}
};

// A null or destroyed object counts as not shown. activeInHierarchy also covers hidden parents,
// which the object's own active flag would miss.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

class SaveMeTest : public game_testing::GameScenarioTest {
protected:
    game::PageMainGame* page() { return game::PageMainGame::Find(); }
    // The runner is looked up on every call instead of being kept, so a replaced or missing main
    // character is noticed.
    game::HeroController* hero() {
        engine::GameObject* r = Modules.mainCharacter.Get();
        return r ? r->GetComponent<game::HeroController>() : nullptr;
    }
    // The page is dereferenced without a check, so this may be called only after ToPlay or another
    // wait has made sure that the page exists.
    game::MessageSaveMe* offer() { return page()->mesSaveMeBox->GetComponent<game::MessageSaveMe>(); }
    game::MessagePauseGame* pause() { return page()->mesPauseGame->GetComponent<game::MessagePauseGame>(); }
    /// Whether the run's result shows and takes taps: the leaderboard page, or the new best's page.
    bool ResultReady() {
        const game::PageAchievement* board = game::PageAchievement::Find();
        const game::PageHighScore* best = game::PageHighScore::Find();
        return (board && board->ready()) || (best && best->ready());
    }
    // Tells only whether a result page is visible. ResultReady also asks the page whether it takes
    // input, which is what a test must wait for before pressing back.
    bool ResultShown() { return Shown(Modules.containAchievement) || Shown(Modules.containHighScore); }
    /// From the result to the menu as a player would: past the new best's page, then home.
    void LeaveResult() {
        // A new best adds one page in front of the leaderboard, so one more back press is needed,
        // and the leaderboard must be ready before it gets its own.
        if (Shown(Modules.containHighScore)) {
            game.PressBack();
            ASSERT_TRUE(game.RunUntil([&] { return game::PageAchievement::Find()->ready(); }, 2));
        }
        game.PressBack();
        game.StepFrames(2);
        ASSERT_EQ(Modules.statusGame, StatusGame::menu);
    }
    float TimeScale() { return game.engine().time().timeScale; }
    // Gives false when the object is missing, has no Button, or the button does not accept the
    // press. Callers can therefore assert on the result instead of checking each step.
    bool Press(const char* name) {
        engine::GameObject* o = game.Find(name);
        auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
        return b && b->Press();
    }

    void ToPlay(bool guided = false) {
        // The save must be written before Boot, so that the game already finds the guide done when
        // it starts. Otherwise a new player's run would begin with the guide.
        if (!guided) game.SaveVerified("SaveGameGuide", "NO");
        game.Boot();
        // The tap is useful only once the menu is visible and the runner exists; loading gets up
        // to 30 seconds for that.
        ASSERT_TRUE(game.RunUntil(
            [&] { return page() && Modules.mainCharacter && Shown(page()->containUIMenu); }, 30));
        game.TapCenter();
        ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
        game.RunSeconds(0.5f);
    }
    /// A fatal crash and the offer that follows it.
    void CrashToOffer() {
        ASSERT_EQ(Modules.statusGame, StatusGame::play);
        // A frontal hit is reported straight to the hero, so no real obstacle has to be placed in
        // its way.
        hero()->ColliderWithBarrier(game::TypeFalling::front);
        // Visibility alone is not enough: mesShow tells that the offer is running, and the buttons
        // are pressed right after this.
        ASSERT_TRUE(game.RunUntil([&] { return Shown(page()->mesSaveMeBox) && offer()->mesShow; }, 4));
    }
    std::string Price() { return offer()->textKey->text(); }
};

// The key price doubles with each revive of the run: 1, then 2, then 4. The test pays the first,
// lacks keys for the second, and sets up the third by hand.
TEST_F(SaveMeTest, KeyRevivesCostOneThenTwoAndARefusalKeepsTheKeys) {
    ToPlay();
    Modules.totalKey = 1;
    CrashToOffer();
    EXPECT_EQ(Price(), "1");
    EXPECT_EQ(offer()->totalTextKey->text(), "1");
    EXPECT_FALSE(Shown(offer()->buttonVideo)) << "no ad network: no advert is offered";
    EXPECT_EQ(offer()->textSaveMe->text(), AllLanguages::playSaveMe[Modules.indexLanguage]);
    ASSERT_TRUE(Press("ButtonSaveMe"));
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_EQ(Modules.totalKey, 0);
    // The spent key is in the save at once, not just in memory, so quitting now would not bring it
    // back.
    EXPECT_EQ(game.LoadVerified("SaveKey"), "0");
    EXPECT_EQ(Modules.timeSaveMe, 1);
    EXPECT_EQ(Modules.distanceEnemy, 2);
    // One second of play shows that the runner does not crash again straight away on whatever
    // ended the run.
    game.RunSeconds(1);
    EXPECT_EQ(Modules.statusGame, StatusGame::play) << "the revived run goes on";
    EXPECT_FALSE(Shown(page()->mesSaveMeBox));

    // The second crash of the run costs 2; without them the title turns red and the ring runs on.
    CrashToOffer();
    EXPECT_EQ(Price(), "2");
    game.RunSeconds(0.2f);
    // Noted before the refused press, to show later that more than 50 further steps were counted
    // in the following 1.1 s. A refusal does not buy the player extra time.
    const int before = offer()->tunTime;
    ASSERT_TRUE(Press("ButtonSaveMe"));
    // The title says that there are not enough keys; about a second later it returns to the usual
    // plea.
    EXPECT_EQ(offer()->textSaveMe->text(), "钥匙不足");
    EXPECT_EQ(offer()->textSaveMe->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    game.RunSeconds(1.1f);
    EXPECT_EQ(offer()->textSaveMe->text(), "救救我！");
    EXPECT_GT(offer()->tunTime, before + 50);
    EXPECT_TRUE(offer()->mesShow);

    // Three keys at the price of four (two revives before): refused, the keys kept.
    Modules.totalKey = 3;
    // Setting the count by hand replaces two real crashes. The offer must then be started again to
    // show the new price, and 3 keys are below 4.
    Modules.timeSaveMe = 2;
    offer()->StartShowMessage();
    EXPECT_EQ(Price(), "4");
    ASSERT_TRUE(Press("ButtonSaveMe"));
    EXPECT_EQ(Modules.totalKey, 3);
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
}

TEST_F(SaveMeTest, AnAdvertReviveRaisesTheKeyPriceAndALateRewardRevivesNothing) {
    ToPlay();
    // The ad network is added before the crash, so that it is in place when the offer opens and
    // decides on its video button.
    auto* ads = game.engine().CreateObject("TavoAdMananger")->AddComponent<FakeAdManager>();
    Modules.totalKey = 0;
    CrashToOffer();
    ASSERT_TRUE(Shown(offer()->buttonVideo));
    ASSERT_TRUE(Press("ButtonVideo"));
    ASSERT_EQ(ads->shown.back(), "video");
    EXPECT_EQ(TimeScale(), 0) << "the run and the ring stop while the advert plays";
    // The five seconds that follow would be enough to empty a running ring, so an unchanged count
    // shows that it really stands still.
    const int counted = offer()->tunTime;
    game.RunSeconds(5);
    EXPECT_EQ(offer()->tunTime, counted);
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    ASSERT_TRUE(ads->reward);
    // A copy is kept because the next video request overwrites the stored callback, and the first
    // advert has to report a second time further down.
    game::TavoAction reward = ads->reward;
    reward();
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_EQ(Modules.timeSaveMe, 1);
    game.RunSeconds(1);

    CrashToOffer();
    EXPECT_EQ(Price(), "2") << "an advert revive counts like a paid one";
    // At this point the run is over again and an offer is open, just the state in which a reward
    // would normally revive. The callback has been used once, so neither the state nor the revive
    // count may change.
    reward(); // the first advert reports again, late
    EXPECT_EQ(Modules.statusGame, StatusGame::over) << "no second revive from one advert";
    EXPECT_EQ(Modules.timeSaveMe, 1);

    // An advert that never reports back: the tap past the card still ends the offer and the time
    // runs again.
    ASSERT_TRUE(Press("ButtonVideo"));
    EXPECT_EQ(TimeScale(), 0);
    // Marking the first-loss bonus as given keeps its dialog away, so declining the offer leads
    // directly to the result.
    Modules.bonusFirst = 1;
    // The box itself is the button around the card. Pressing it must set the time scale back to 1
    // even though the advert never answered; otherwise the game would stay frozen.
    ASSERT_TRUE(Press("MesSaveMeBox"));
    EXPECT_EQ(TimeScale(), 1);
    ASSERT_TRUE(game.RunUntil([&] { return ResultReady(); }, 3));
    // This is the callback of the second advert, never called so far. It comes when the offer has
    // already been declined, so it must have no effect.
    ads->reward();
    EXPECT_EQ(Modules.statusGame, StatusGame::over) << "a reward after the run ended revives nothing";
}

TEST_F(SaveMeTest, TheRingEmptiesIn150StepsAndTheFirstLossGivesTheBonusOnce) {
    ToPlay();
    // The two amounts are followed separately: 40 saved coins become 5040 with the bonus, and the
    // run's 7 are added only when the result comes, giving 5047.
    Modules.totalCoin = 40;
    Modules.coinPlayer = 7;
    ASSERT_EQ(Modules.bonusFirst, 0) << "a new player";
    CrashToOffer();
    ASSERT_EQ(offer()->totalTime, 150);
    EXPECT_EQ(offer()->iconCooldown->fillAmount, 1.0f);
    // The ring drains linearly, one step a physics step.
    game.RunUntil([&] { return offer()->tunTime >= 75; }, 3);
    // Half of the 150 steps leaves half of the ring: 1 - 75 / 150 = 0.5.
    EXPECT_EQ(offer()->tunTime, 75);
    EXPECT_FLOAT_EQ(offer()->iconCooldown->fillAmount, 0.5f);
    ASSERT_TRUE(game.RunUntil([&] { return !offer()->mesShow; }, 2));
    EXPECT_FALSE(Shown(page()->mesSaveMeBox));

    // The first loss: 5,000 coins and the board "002", then the result when the dialog closes.
    ASSERT_TRUE(Shown(page()->bonusFirstBox));
    EXPECT_EQ(Modules.totalCoin, 5040);
    // Only the first two characters are compared, the flag and its separator, so the rest of the
    // saved value is left open.
    EXPECT_EQ(game.LoadVerified("SaveBonusWinFirst").substr(0, 2), "1;") << "given once, saved";
    EXPECT_NE(game.LoadVerified("SaveSkisUnlock").find("002"), std::string::npos);
    // The result has to wait while the bonus dialog is open, so that the two do not cover each
    // other.
    EXPECT_FALSE(ResultShown());
    EXPECT_FALSE(Modules.showScorePlay);
    // The button is tried by its full path first and by its bare name if that fails.
    ASSERT_TRUE(Press("BonusFirstBox/Card/ButtonClose") || Press("ButtonClose"));
    ASSERT_TRUE(game.RunUntil([&] { return ResultReady(); }, 3));
    EXPECT_EQ(Modules.totalCoin, 5047);

    // The next declined offer goes straight to the result.
    LeaveResult();
    game.RunSeconds(2);
    game.TapCenter();
    ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
    game.RunSeconds(0.5f);
    CrashToOffer();
    ASSERT_TRUE(Press("MesSaveMeBox"));
    EXPECT_FALSE(Shown(page()->bonusFirstBox));
    ASSERT_TRUE(game.RunUntil([&] { return ResultReady(); }, 3));
    // The second run's coins are read from the game, since the runner may have collected some.
    // Nothing beyond them may be added, which rules out a second bonus.
    EXPECT_EQ(Modules.totalCoin, 5047 + Modules.coinPlayer);
}

TEST_F(SaveMeTest, ARevivalAtTopSpeedClearsTheWayButKeepsGatesAndTunnelMarkers) {
    ToPlay();
    Modules.totalKey = 5;
    CrashToOffer();
    // The speed is raised after the crash and before the revive. At this speed the cleared stretch
    // ends somewhere between z = 140, where the magnet goes, and z = 160, where the coin stays.
    Modules.speedGame = 1.5f;
    // The kind matters only for items. Barrier rows carry coin as a filler that is not used.
    struct Thing {
        const char* name;
        float z;
        bool barrier;
        TypeItems kind;
        bool stays;
    };
    const Thing things[] = {
        {"NearBlock", 60, true, TypeItems::coin, false},
        {"NearCoin", 80, false, TypeItems::coin, false},
        {"NearMagnet", 140, false, TypeItems::magnet, false},
        {"Gate", 90, false, TypeItems::nextGate, true},
        {"TunnelIn", 100, false, TypeItems::startTunner, true},
        {"TunnelOut", 110, false, TypeItems::endTunner, true},
        {"FarCoin", 160, false, TypeItems::coin, true},
        {"FarBlock", 170, true, TypeItems::coin, true},
    };
    std::vector<engine::GameObject*> made;
    const float y = hero()->transform().position().y + 40; // well above the runner's path
    for (const Thing& t : things) {
        engine::GameObject* o = game.engine().CreateObject(t.name);
        o->transform().SetPosition({0, y, t.z});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = {1, 1, 1};
        if (t.barrier) {
            auto* bi = o->AddComponent<game::BarrierInformation>();
            // The barrier names itself as its parent, so the object whose active flag is checked
            // is also the whole barrier.
            bi->parentBarrier = o;
        } else {
            box->isTrigger = true;
            o->AddComponent<game::ItemInformation>()->typeItem = t.kind;
        }
        made.push_back(o);
    }
    // One frame passes so that the new objects are part of the running world before the revive
    // looks for things to clear.
    game.StepFrames(1);
    ASSERT_TRUE(Press("ButtonSaveMe"));
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->activeSelf(), things[i].stays) << things[i].name;

    // A revive with nothing left to clear is the same revive.
    game.RunSeconds(1);
    CrashToOffer();
    ASSERT_TRUE(Press("ButtonSaveMe"));
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    // Five keys less 1 for the first revive and 2 for the second leave 2.
    EXPECT_EQ(Modules.totalKey, 2);
    EXPECT_EQ(Modules.timeSaveMe, 2);
}

TEST_F(SaveMeTest, APausedRunStandsStillAndGoesOnAfterThreeTwoOne) {
    ToPlay();
    Modules.coinPlayer = 9;
    ASSERT_TRUE(Press("ButtonPause"));
    ASSERT_TRUE(Shown(page()->mesPauseGame));
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(pause()->textGoHome->text(), AllLanguages::playGoHome[Modules.indexLanguage]);
    const float score = Modules.scorePlayer, z = hero()->transform().position().z;
    // The count of physics steps is compared besides score and position, because it covers timers
    // that the test does not look at one by one.
    const int64_t steps = game.engine().time().fixedStepCount;
    game.RunSeconds(10);
    EXPECT_EQ(Modules.scorePlayer, score);
    EXPECT_EQ(Modules.coinPlayer, 9);
    EXPECT_EQ(hero()->transform().position().z, z);
    EXPECT_EQ(game.engine().time().fixedStepCount, steps) << "no physics step, so no timer moves";

    // The back key twice: one countdown. Time stays stopped until it has shown 3, 2, 1.
    game.PressBack();
    // The second press arrives while the countdown is already starting and must neither start
    // another nor cancel it. A second countdown would show up as a third child of the overlay.
    game.PressBack();
    game.StepFrames(1);
    engine::GameObject* overlay = page()->mesCountTime.Get();
    ASSERT_TRUE(overlay->activeInHierarchy());
    EXPECT_EQ(overlay->transform().children().size(), 2u) << "the label and one number";
    std::vector<std::string> seen;
    // The number is sampled every frame but noted only when it changes, so many frames of "3" give
    // one entry. The loop ends as soon as time runs again.
    while (TimeScale() == 0 && seen.size() < 10) {
        if (auto* n = overlay->GetComponentInChildren<game::UpdateCountTime>())
            if (seen.empty() || seen.back() != n->myText->text()) seen.push_back(n->myText->text());
        game.StepFrames(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_FALSE(overlay->activeInHierarchy());
    EXPECT_FALSE(Shown(page()->mesPauseGame));
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    // A rising score shows that the run itself has resumed, not just that the time scale was
    // restored.
    game.RunSeconds(0.5f);
    EXPECT_GT(Modules.scorePlayer, score);
}

// Focus goes while time is already stopped, so there is no running game to pause at that moment.
// The check has to happen when the countdown ends, or the run would go on without its player.
TEST_F(SaveMeTest, FocusLostDuringTheCountdownPausesAgainWhenItEnds) {
    ToPlay();
    game.PressBack();
    game.StepFrames(1);
    ASSERT_EQ(TimeScale(), 0);
    // The first back press paused the run; this one asks to resume and starts the countdown.
    game.PressBack();
    game.StepFrames(1);
    game.driver().SetFocus(false);
    ASSERT_TRUE(game.RunUntil([&] { return !page()->mesCountTime->activeInHierarchy(); }, 5));
    game.StepFrames(2);
    EXPECT_EQ(TimeScale(), 0) << "the player is still away";
    EXPECT_TRUE(Shown(page()->mesPauseGame));
    // Regaining focus does not resume by itself: the player presses back and sits through a new
    // countdown.
    game.driver().SetFocus(true);
    game.PressBack();
    ASSERT_TRUE(game.RunUntil([&] { return TimeScale() == 1; }, 5));
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
}

// Both saves are written before the game starts, so it loads them as its best score and coins. The
// cases then build on each other: 30 + 12 = 42 coins, then 42 + 12 = 54. A score of 120 leaves the
// best at 500, while 620 replaces it.
TEST_F(SaveMeTest, HomeFromPauseKeepsTheCoinsAndABeatenBestButShowsNoResult) {
    game.SaveVerified("SaveScore", "500");
    game.SaveVerified("SaveCoin", "30");
    ToPlay();
    struct Case {
        float score;
        const char *savedBest, *savedCoins;
    };
    // Below the best, then above it.
    for (const Case& c : {Case{120, "500", "42"}, Case{620, "620", "54"}}) {
        SCOPED_TRACE(c.savedBest);
        // The first case is already in play from ToPlay. The second starts from the menu, where
        // going home left the game.
        if (Modules.statusGame != StatusGame::play) {
            game.TapCenter();
            ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
            game.RunSeconds(0.5f);
        }
        // Coins and score are overwritten just before the pause, so whatever the runner picked up
        // earlier does not affect the expected sums.
        Modules.coinPlayer = 12;
        Modules.scorePlayer = c.score;
        ASSERT_TRUE(Press("ButtonPause"));
        ASSERT_TRUE(Press("ButtonHome"));
        EXPECT_EQ(TimeScale(), 1);
        EXPECT_EQ(Modules.statusGame, StatusGame::menu);
        EXPECT_FALSE(ResultShown());
        EXPECT_FALSE(Shown(page()->mesPauseGame));
        EXPECT_EQ(game.LoadVerified("SaveCoin"), c.savedCoins);
        EXPECT_EQ(game.LoadVerified("SaveScore"), c.savedBest);
        // The menu gets two seconds to settle before the next case taps to start a run.
        game.RunSeconds(2);
    }
}

TEST_F(SaveMeTest, TheBannerAnnouncesTheBonusRoadUnlessAWinOrLossShows) {
    ToPlay();
    game::ShowMessageBonusRoad(2);
    engine::GameObject* banner = Modules.panelTextEffectBonus.Get();
    ASSERT_TRUE(banner && banner->activeInHierarchy());
    // The texts are reached by position: the banner's second child holds the two lines, with index
    // 0 for the upper text and 1 for the lower. Reordering those children breaks this lookup.
    auto line = [&](size_t i) {
        return banner->transform().children()[1]->children()[i]->gameObject()->GetComponent<engine::Text>();
    };
    EXPECT_EQ(line(0)->text(), AllLanguages::playBonus[Modules.indexLanguage]);
    EXPECT_EQ(line(1)->text(), AllLanguages::playRoad[Modules.indexLanguage]);
    EXPECT_EQ(line(0)->color, (engine::Color{1, 0.59f, 0, 1}));
    // A win, code 0, may replace the bonus road message, code 2, while that is still showing. The
    // reverse is refused.
    game::ShowMessageBonusRoad(0);
    EXPECT_EQ(line(0)->text(), AllLanguages::playWinTop[Modules.indexLanguage]);
    game::ShowMessageBonusRoad(2); // a win showing is not replaced
    EXPECT_EQ(line(0)->text(), AllLanguages::playWinTop[Modules.indexLanguage]);
    ASSERT_TRUE(game.RunUntil([&] { return !banner->activeInHierarchy(); }, 4)) << "it hides itself";
    // Once the win has hidden itself it no longer blocks anything, so the same call that was
    // refused before now takes effect.
    game::ShowMessageBonusRoad(2);
    EXPECT_EQ(line(1)->text(), AllLanguages::playRoad[Modules.indexLanguage]);
}

} // namespace
