// The main page's run loop on the whole game, headless: the first menu of a fresh install, the tap
// and the intro into `play`, the guided first run, the crash and what the run's end saves, the
// result panel's way back to the menu, the language button, and the attract mode playing run
// after run the same way from the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameScenarioTest.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/FlowAutoplay.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/RivalGapLine.h"
#include "game/flow/RunResultPanel.h"
#include "game/locale/AllLanguages.h"
#include "game/locale/MessageListLanguage.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/runner/RunRecorder.h"
#include "game/scenes/MainGameScene.h"
#include "game/state/Modules.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace {

using game::AllLanguages;
using game::Modules;
using game::StatusGame;

bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

std::string TextOf(const engine::Ref<engine::Text>& label) {
    return label ? label->text() : "<none>";
}

class FlowRunTest : public game_testing::GameScenarioTest {
protected:
    game::PageMainGame* page() { return game::PageMainGame::Find(); }
    game::RunResultPanel* result() {
        engine::GameObject* panel = page() ? page()->panelResult.Get() : nullptr;
        return panel ? panel->GetComponent<game::RunResultPanel>() : nullptr;
    }
    game::HeroController* hero() {
        engine::GameObject* r = Modules.mainCharacter.Get();
        return r ? r->GetComponent<game::HeroController>() : nullptr;
    }
    /// Boots (or restarts) the install and runs until the main page shows its menu.
    void ToMenu(bool restart = false) {
        if (restart)
            game.Restart();
        else
            game.Boot();
        ASSERT_TRUE(game.RunUntil(
            [&] { return page() && Modules.mainCharacter && Shown(page()->containUIMenu); }, 30));
        ASSERT_EQ(Modules.statusGame, StatusGame::menu);
    }
    /// The player's tap, then the camera's swing and the intro walk into the run.
    void TapToPlay() {
        game.TapCenter();
        ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
    }
    /// A fatal crash, the save-me offer turned down with the back key (by a player who has had
    /// the first-loss bonus), then the run's end and its result.
    void CrashToResult() {
        ASSERT_NE(hero(), nullptr);
        ASSERT_EQ(Modules.statusGame, StatusGame::play) << "the run met something on its own";
        hero()->ColliderWithBarrier(game::TypeFalling::front);
        ASSERT_EQ(Modules.statusGame, StatusGame::over);
        Modules.bonusFirst = 1;
        ASSERT_TRUE(game.RunUntil([&] { return Shown(page()->mesSaveMeBox); }, 4));
        game.PressBack();
        ASSERT_TRUE(game.RunUntil([&] { return result() && result()->ready(); }, 5));
    }
    std::string ShownCodes() {
        auto* track = game.FindComponent<game::TerrainController>();
        std::string codes;
        for (size_t i = 0; track && i < track->listShowTerrain.size(); ++i)
            if (const game::TerrainInformation* info = track->ShownInfo(i))
                codes += (codes.empty() ? "" : ";") + info->codeTerrain;
        return codes;
    }
    /// An install whose guided first run is behind it.
    void SkipGuide() { game.SaveVerified("SaveGameGuide", "NO"); }
};

TEST_F(FlowRunTest, FirstBootShowsTheMenuWithTheWalletOfAFreshInstall) {
    ToMenu();
    game::PageMainGame* p = page();
    EXPECT_FALSE(Shown(p->containUIPlay));
    EXPECT_FALSE(Shown(p->panelResult));
    EXPECT_EQ(TextOf(p->textTapToPlay), AllLanguages::menuTapToPlay[9]);
    EXPECT_EQ(p->textTapToPlay->font, AllLanguages::FontLangA(9));
    EXPECT_EQ(TextOf(p->textTotalCoins), "0");
    EXPECT_EQ(TextOf(p->textTotalScore), "100");
    // The runner stands on its board at the track's start with the chaser and the police car.
    const engine::Vec3 at = Modules.mainCharacter->transform().position();
    EXPECT_NEAR(at.x, 0, 1e-3);
    EXPECT_NEAR(at.z, 0, 1e-3);
    EXPECT_TRUE(p->createEnemyLeft && p->carPolice);
    EXPECT_NE(game::ModulesRecord::GetChildObject(Modules.mainCharacter.Get(), "Skis"), nullptr);
    EXPECT_TRUE(p->gameObject()->GetComponent<engine::Animator>()->IsInState("CameraMenu"));

    // The first check of the counters presents the whole stock as a gain, then shows it.
    EXPECT_EQ(TextOf(p->textSkis), "0");
    game.RunSeconds(2.5f);
    EXPECT_EQ(TextOf(p->textSkis), "5");
    EXPECT_EQ(TextOf(p->textKey), "0");

    // The back key on the menu changes nothing.
    game.PressBack();
    game.StepFrames(3);
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    EXPECT_TRUE(Shown(p->containUIMenu));
}

TEST_F(FlowRunTest, ATapStartsTheIntroThenTheGuidedFirstRun) {
    ToMenu();
    // A player without head starts: the run has no head-start button (the guide's last step with
    // one is the shop's test).
    Modules.totalHeadStart = 0;
    game::PageMainGame* p = page();
    game.ClearPlayedSounds();
    game.TapCenter();
    game.StepFrames(2);
    EXPECT_FALSE(Shown(p->containUIMenu));
    const auto played = [&](std::string_view clip) {
        const auto& sounds = game.playedSounds();
        return std::any_of(sounds.begin(), sounds.end(),
                           [&](const engine::PlayedSound& s) { return s.clip == clip; });
    };
    EXPECT_TRUE(played("audioTapPlay"));
    EXPECT_TRUE(played("audioPoStart"));

    // The camera swings behind the runner; its end starts the intro walk.
    ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::start; }, 3));
    EXPECT_TRUE(p->mesAniStart);
    EXPECT_EQ(game::ModulesRecord::GetChildObject(Modules.mainCharacter.Get(), "Skis"), nullptr);
    game.PressBack(); // nothing during the intro
    game.StepFrames(2);
    EXPECT_EQ(Modules.statusGame, StatusGame::start);
    ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 3));
    EXPECT_TRUE(Shown(p->containUIPlay));
    EXPECT_EQ(Modules.mainCharacter->transform().position(), p->pointHeroTarget);

    // A new player's first run is guided: the chaser far, the head start locked, the first hint.
    EXPECT_TRUE(Shown(p->panelGameGuide));
    engine::GameObject* text = p->panelGameGuide->FindChild("TextGuide");
    EXPECT_EQ(text->GetComponent<engine::Text>()->text(), AllLanguages::playSwipeLeft[9]);
    EXPECT_EQ(Modules.distanceEnemy, 2);
    EXPECT_FALSE(Modules.allowUseHoverbike);
    // The back key pauses the guided run too; pressed again, the run goes on after the countdown.
    game.PressBack();
    game.StepFrames(2);
    EXPECT_TRUE(Shown(p->mesPauseGame));
    EXPECT_EQ(game.engine().time().timeScale, 0);
    game.PressBack();
    ASSERT_TRUE(game.RunUntil([&] { return game.engine().time().timeScale == 1; }, 5));
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    EXPECT_EQ(Modules.stepGuide, 0);

    // Each move of the guide, then the double tap for the hoverboard: without a head-start button
    // in the run the guide ends there, is saved as done and leaves the run to its obstacles.
    game.SwipeLeft();
    game.RunSeconds(0.6f);
    game.SwipeRight();
    game.RunSeconds(0.6f);
    game.SwipeUp();
    game.RunSeconds(1.4f);
    game.SwipeDown();
    game.RunSeconds(1.2f);
    ASSERT_EQ(Modules.stepGuide, 4);
    game.TapCenter();
    game.TapCenter();
    game.StepFrames(2);
    EXPECT_EQ(Modules.gameGuide, "NO");
    EXPECT_EQ(game.LoadVerified("SaveGameGuide"), "NO");
    game.RunSeconds(1.2f);
    EXPECT_FALSE(Shown(p->panelGameGuide));
}

// The run's end with a best score it beats and one it does not.
TEST_F(FlowRunTest, ACrashEndsTheRunAndSavesWhatItEarned) {
    struct Case {
        const char* savedBest;
        bool beaten;
    };
    for (const Case c : {Case{"20", true}, Case{"100000", false}}) {
        SCOPED_TRACE(c.savedBest);
        if (game.booted()) game.Shutdown();
        game.EditSavedData([](engine::Prefs& prefs) { prefs.DeleteAll(); });
        SkipGuide();
        game.SaveVerified("SaveCoin", "40");
        game.SaveVerified("SaveScore", c.savedBest);
        ToMenu();
        TapToPlay();
        // Far enough to beat the low best, and no further: nobody steers, and the track's first
        // obstacles are not far off.
        ASSERT_TRUE(game.RunUntil([] { return Modules.scorePlayer > 30; }, 5));
        Modules.coinPlayer = 7; // what the run picked up
        const float runScore = Modules.scorePlayer;
        CrashToResult();

        EXPECT_EQ(Modules.totalCoin, 47);
        EXPECT_EQ(game.LoadVerified("SaveCoin"), "47");
        const std::string best = c.beaten ? std::to_string(engine::RoundToInt(runScore)) : c.savedBest;
        EXPECT_EQ(game.LoadVerified("SaveScore"), best);
        EXPECT_EQ(std::to_string(engine::RoundToInt(Modules.totalScore)), best);
        EXPECT_EQ(Modules.runTimeShowInterstitial, 1);
        // Where the run ended is saved for the next menu.
        EXPECT_FALSE(Modules.listCodeTerrain.empty());
        EXPECT_EQ(game.LoadVerified("SaveCodeRunTerrain"), Modules.listCodeTerrain);
        EXPECT_EQ(game.LoadVerified("SaveIndexRunTerrain"), std::to_string(Modules.indexRunTerrain));

        game::RunResultPanel* r = result();
        EXPECT_FALSE(Shown(page()->containUIPlay));
        EXPECT_EQ(TextOf(r->textTitle),
                  c.beaten ? AllLanguages::otherNewHighScore[9] : AllLanguages::topScore[9]);
        EXPECT_EQ(Shown(r->badgeNewHighScore), c.beaten);
        EXPECT_EQ(TextOf(r->textScore), std::to_string(engine::RoundToInt(runScore)));
        EXPECT_EQ(TextOf(r->textCoins), "7");
        EXPECT_EQ(TextOf(r->textBest), best);

        // Asked again for the same run, the end pays nothing twice.
        Modules.HandleGameOver();
        EXPECT_EQ(Modules.totalCoin, 47);
    }
}

TEST_F(FlowRunTest, TheResultTapReturnsToAFreshMenuWhereTheRunEnded) {
    SkipGuide();
    ToMenu();
    TapToPlay();
    Modules.coinPlayer = 3;
    game.RunSeconds(2);
    const engine::GameObject* oldRunner = Modules.mainCharacter.Get();
    CrashToResult();
    const std::string endedAt = Modules.listCodeTerrain;

    // A tap at once after the panel came up only counts after its short delay.
    result()->minSecondsShown = 1.0f;
    result()->CallStart(false);
    game.TapCenter();
    game.StepFrames(2);
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    game.RunSeconds(1.1f);
    game.TapCenter();
    game.StepFrames(2);

    game::PageMainGame* p = page();
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    EXPECT_TRUE(Shown(p->containUIMenu));
    EXPECT_FALSE(Shown(p->panelResult));
    EXPECT_FALSE(Shown(p->containUIPlay));
    EXPECT_EQ(Modules.scorePlayer, 0);
    EXPECT_EQ(Modules.coinPlayer, 0);
    EXPECT_EQ(Modules.speedGame, 0.78f);
    EXPECT_EQ(Modules.distanceEnemy, 1);
    EXPECT_FALSE(Modules.showScorePlay);
    EXPECT_EQ(TextOf(p->textCoinPlay), "0");
    EXPECT_EQ(TextOf(p->textXPointPlay), "x1");
    EXPECT_EQ(TextOf(p->textTotalCoins), "3");
    EXPECT_NE(Modules.mainCharacter.Get(), nullptr);
    EXPECT_NE(Modules.mainCharacter.Get(), oldRunner);
    // The menu stands on the stretch of track where the run ended, now and after a restart.
    EXPECT_EQ(ShownCodes().substr(0, endedAt.size()), endedAt);
    ToMenu(true);
    EXPECT_EQ(ShownCodes().substr(0, endedAt.size()), endedAt);

    // And the next run starts as the first did.
    TapToPlay();
    EXPECT_TRUE(Shown(page()->containUIPlay));
}

// At a keyboard: Enter or Space plays from the menu; on the result they, and the back key, go home.
TEST_F(FlowRunTest, KeysPlayFromTheMenuAndLeaveTheResult) {
    SkipGuide();
    ToMenu();
    for (const engine::Key leave : {engine::Key::escape, engine::Key::space, engine::Key::enter}) {
        SCOPED_TRACE(static_cast<int>(leave));
        game.PressKey(leave == engine::Key::enter ? engine::Key::space : engine::Key::enter);
        ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
        CrashToResult();
        game.PressKey(leave);
        game.StepFrames(2);
        EXPECT_EQ(Modules.statusGame, StatusGame::menu);
        EXPECT_TRUE(Shown(page()->containUIMenu));
        EXPECT_FALSE(Shown(page()->panelResult));
        game.RunSeconds(0.5f);
    }
}

TEST_F(FlowRunTest, TheFlagOpensTheLanguageListAndAChoiceKeepsTheFixedLabels) {
    ToMenu();
    game::PageMainGame* p = page();
    EXPECT_EQ(p->imageLanguage->sprite, AllLanguages::IconLang(9));
    engine::GameObject* flag = p->imageLanguage->transform().parent()->gameObject();
    game.Tap(flag->GetComponent<engine::RectTransform>()->screenCenter());
    game.StepFrames(2);
    ASSERT_TRUE(Shown(p->listLanguageBox));
    EXPECT_EQ(Modules.statusGame, StatusGame::menu) << "the flag's tap is not a tap to play";
    EXPECT_FALSE(p->CheckNoMessageShow());

    p->listLanguageBox->SendMessage("ChangeLanguage", 0);
    game.RunSeconds(1);
    EXPECT_EQ(Modules.indexLanguage, 0);
    EXPECT_EQ(p->imageLanguage->sprite, AllLanguages::IconLang(0));
    EXPECT_EQ(TextOf(p->textTapToPlay), AllLanguages::menuTapToPlay[9]);
    EXPECT_FALSE(Shown(p->listLanguageBox));
}

// A player who picks English keeps it: over a run, its result and the menu after it, and after the
// game is closed and started again. The main page's fixed labels stay in language 9 throughout.
TEST_F(FlowRunTest, AChosenLanguageStaysOverRunsAndRestarts) {
    SkipGuide();
    ToMenu();
    game::PageMainGame* p = page();
    const auto openList = [&] {
        engine::GameObject* flag = page()->imageLanguage->transform().parent()->gameObject();
        game.Tap(flag->GetComponent<engine::RectTransform>()->screenCenter());
        game.StepFrames(2);
        ASSERT_TRUE(Shown(page()->listLanguageBox));
    };
    openList();
    // The list's first row is English; the player taps it.
    engine::GameObject* english = p->listLanguageBox->FindChild("Item");
    ASSERT_NE(english, nullptr);
    game.Tap(english->GetComponent<engine::RectTransform>()->screenCenter());
    game.RunSeconds(1);
    ASSERT_EQ(Modules.indexLanguage, 0);
    ASSERT_FALSE(Shown(p->listLanguageBox));

    const auto expectEnglishMenu = [&](const char* when) {
        SCOPED_TRACE(when);
        game::PageMainGame* m = page();
        EXPECT_EQ(Modules.indexLanguage, 0);
        EXPECT_EQ(m->imageLanguage->sprite, AllLanguages::IconLang(0));
        EXPECT_EQ(TextOf(m->textBestLabel), AllLanguages::playHighScore[0]);
        EXPECT_EQ(m->textBestLabel->font, AllLanguages::FontLangA(0));
        EXPECT_EQ(TextOf(m->textTapToPlay), AllLanguages::menuTapToPlay[9]);
        EXPECT_EQ(m->textTapToPlay->font, AllLanguages::FontLangA(9));
    };
    const auto playToEnglishResult = [&](const char* when) {
        SCOPED_TRACE(when);
        TapToPlay();
        game.RunSeconds(1);
        CrashToResult();
        game::RunResultPanel* r = result();
        EXPECT_EQ(TextOf(r->textTapContinue), AllLanguages::otherTapContinue[0]);
        EXPECT_EQ(TextOf(r->textCoinsLabel), AllLanguages::playCoins[0]);
        EXPECT_EQ(r->textCoinsLabel->font, AllLanguages::FontLangA(0));
        game.PressKey(engine::Key::enter);
        game.StepFrames(2);
        ASSERT_EQ(Modules.statusGame, StatusGame::menu);
    };
    expectEnglishMenu("chosen");
    playToEnglishResult("first run");
    expectEnglishMenu("after a run");
    EXPECT_EQ(game.LoadVerified("SaveSetLanguage"), "EN");

    ToMenu(true);
    expectEnglishMenu("after a restart");
    openList();
    auto* list = page()->listLanguageBox->GetComponent<game::MessageListLanguage>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(TextOf(list->textTitle), AllLanguages::menuLanguage[0]);
    game.PressBack();
    game.RunSeconds(1);
    ASSERT_FALSE(Shown(page()->listLanguageBox));
    playToEnglishResult("a run after the restart");
}

// The window's --run: the first menu starts its run at once; the run still ends as any run does,
// with its result, and the result's tap leads to the menu and its tap to the next run.
TEST_F(FlowRunTest, ARunStartedAtOnceEndsWithItsResultAndTheMenuFollows) {
    game.AddScene(game::kMainGameScene, [](engine::Scene& scene) {
        game::MainGameOptions options;
        options.startAtOnce = true;
        game::BuildMainGame(scene, options);
    });
    SkipGuide();
    game.Boot();
    ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 30))
        << "nobody tapped, yet the run started";
    game.RunSeconds(1);
    CrashToResult();
    EXPECT_TRUE(Shown(page()->panelResult));
    game.PressKey(engine::Key::enter);
    game.StepFrames(2);
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    EXPECT_TRUE(Shown(page()->containUIMenu));
    // Only the first menu starts by itself: this one waits for the player.
    game.RunSeconds(3);
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    TapToPlay();
    EXPECT_TRUE(Shown(page()->containUIPlay));
}

// The pictures' catch (`--open catch`): swipes from the menu's run into the outer lane's wall while
// the chaser is still close behind from the start, a fresh install's guided run skipped unsaved.
TEST_F(FlowRunTest, TheCatchMomentRunsIntoTheWallAndTheChaserCatchesTheRunner) {
    game.AddScene(game::kMainGameScene, [](engine::Scene& scene) {
        game::BuildMainGame(scene, {}, game::MenuOpening{"catch", ""});
    });
    game.Boot();
    ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 30));
    ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame != StatusGame::play; }, 4))
        << "no catch in the run's first seconds";
    ASSERT_NE(hero(), nullptr);
    EXPECT_EQ(hero()->runStumbles, 1) << "one side hit, and it was the catch";
    EXPECT_EQ(hero()->numberLaneOld, -1) << "caught at the wall of the outer lane";
    EXPECT_EQ(Modules.distanceEnemy, 0);
    EXPECT_EQ(hero()->statusHero, game::StatusHero::fallC);
    EXPECT_NE(game.LoadVerified("SaveGameGuide"), "NO") << "the guided run is still to come";
}

// The attract mode: the headless game's default, and the window's --autopilot.
game_testing::HarnessOptions Seeded(uint64_t seed) {
    game_testing::HarnessOptions o;
    o.seed = seed;
    return o;
}

std::string PlayAttract(uint64_t seed, float seconds) {
    game_testing::GameHarness game(Seeded(seed));
    game.AddScene(game::kMainGameScene, [](engine::Scene& scene) { game::BuildMainGame(scene, {true, 4}); });
    game.Boot();
    game.RunSeconds(seconds);
    auto* r = game.FindComponent<game::RunRecorder>();
    if (!r) return "<no recorder>";
    EXPECT_GE(r->runs, 3);
    EXPECT_GE(r->totalCrashes(), 2);
    EXPECT_GT(r->distance, 200);
    EXPECT_GE(game.FindComponent<game::FlowAutoplay>()->guideGestures, 5) << "it walked the guided first run";
    EXPECT_EQ(game.LoadVerified("SaveGameGuide"), "NO");
    return r->Describe();
}

TEST(FlowAttractMode, PlaysRunAfterRunTheSameWayFromTheSameSeed) {
    const std::string first = PlayAttract(3, 70);
    const std::string second = PlayAttract(3, 70);
    EXPECT_EQ(first, second);
}

} // namespace

namespace {

/// The left and right ends of a left-aligned label's text, in its parent's frame.
std::pair<float, float> TextSpan(const engine::Text* label) {
    const auto* rect = label->gameObject()->GetComponent<engine::RectTransform>();
    const float scale = label->transform().localScale().x;
    const float left = rect->anchoredPosition().x - rect->sizeDelta.x * 0.5f * scale;
    return {left, left + (label->text().empty() ? 0 : label->preferredWidth() * scale)};
}

} // namespace

TEST_F(FlowRunTest, TheScoreToBeatPillSaysTheGapInEveryLanguageWithinThePill) {
    SkipGuide();
    ToMenu();
    TapToPlay();
    engine::GameObject* pill = Modules.panelHighScoreNow.Get();
    ASSERT_NE(pill, nullptr);
    auto* line = pill->GetComponent<game::RivalGapLine>();
    ASSERT_NE(line, nullptr);
    pill->SetActive(true);
    ASSERT_TRUE(pill->activeInHierarchy());
    engine::Text* heading = line->textHeading.Get();
    engine::Text* number = line->textNumber.Get();
    ASSERT_TRUE(heading && number && line->textBefore && line->textAfter);
    const float pillRight = line->left + line->room + 1;
    for (const int gap : {83, 1234567})
        for (int language = 0; language < game::kLanguageCount; ++language) {
            Modules.indexLanguage = language;
            heading->font = AllLanguages::FontLangA(language);
            heading->SetText(AllLanguages::playHighScore[language]);
            // The track writes the gap to the score to beat every frame.
            Modules.totalScoreNow = Modules.scorePlayer + static_cast<float>(gap);
            game.StepFrames(2);
            ASSERT_TRUE(pill->activeInHierarchy());
            std::string before, after;
            game::RivalGapLine::Split(AllLanguages::playScoreToGo[language], before, after);
            EXPECT_EQ(line->textBefore->text(), before);
            EXPECT_EQ(line->textAfter->text(), after);
            const auto [b0, b1] = TextSpan(line->textBefore.Get());
            const auto [n0, n1] = TextSpan(number);
            const auto [a0, a1] = TextSpan(line->textAfter.Get());
            const auto [h0, h1] = TextSpan(heading);
            const std::string what = AllLanguages::listLangShort[language] + " " + number->text();
            EXPECT_GE(std::min(b0, n0), line->left - 1) << what;
            if (!before.empty()) {
                EXPECT_LE(b1, n0 + 1) << what;
            }
            if (!after.empty()) {
                EXPECT_LE(n1, a0 + 1) << what;
            }
            EXPECT_LE(after.empty() ? n1 : a1, pillRight) << what;
            EXPECT_LE(h1, pillRight) << what;
            EXPECT_GE(h0, line->left - 1) << what;
            if (gap == 83 && language == 0) {
                EXPECT_EQ(number->transform().localScale().x, 1.0f) << "a short line keeps its size";
            }
        }
}
