// The main page's run loop on the whole game, headless: the first menu of a fresh install, the tap
// and the intro into `play`, the guided first run, the crash and what the run's end saves, the
// result pages (the new best's, then the leaderboard) and their ways back to the menu or into the
// next run, the language button, and the attract mode playing run after run the same way from the
// same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameScenarioTest.h"
#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/FlowAutoplay.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/RivalGapLine.h"
#include "game/locale/AllLanguages.h"
#include "game/locale/MessageListLanguage.h"
#include "game/online/PageAchievement.h"
#include "game/runner/CameraController.h"
#include "game/runner/GameLayers.h"
#include "game/runner/HeroController.h"
#include "game/runner/RunRecorder.h"
#include "game/scenes/MainGameScene.h"
#include "game/shop/PageOpenMysteryBox.h"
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
    game::PageAchievement* board() { return game::PageAchievement::Find(); }
    game::PageHighScore* highScore() { return game::PageHighScore::Find(); }
    /// Whether a run's result page shows and takes its keys: the leaderboard, or the new best's.
    bool ResultReady() { return (board() && board()->ready()) || (highScore() && highScore()->ready()); }
    /// Presses the button `object` of a page where a player would.
    void Press(const engine::Ref<engine::GameObject>& object) {
        ASSERT_TRUE(Shown(object));
        game.Tap(object->GetComponent<engine::RectTransform>()->screenCenter());
        game.StepFrames(2);
    }
    engine::Ref<engine::GameObject> HomeButton() {
        engine::GameObject* home =
            Modules.containAchievement->FindChild("PageCanvas")->FindChild("ButtonHome");
        return engine::Ref<engine::GameObject>(home);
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
        ASSERT_TRUE(game.RunUntil([&] { return ResultReady(); }, 5));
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
    EXPECT_FALSE(Shown(Modules.containAchievement));
    EXPECT_FALSE(Shown(Modules.containHighScore));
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

        // A record opens the new best's page, its score counted up to the new best, the character
        // running; its tap goes on to the leaderboard. Without one the leaderboard comes at once.
        EXPECT_FALSE(Shown(page()->containUIPlay));
        EXPECT_FALSE(Shown(Modules.containMainGame));
        EXPECT_EQ(Shown(Modules.containHighScore), c.beaten);
        if (c.beaten) {
            game.RunSeconds(2);
            EXPECT_EQ(TextOf(highScore()->textTitleHighScore), AllLanguages::otherNewHighScore[9]);
            EXPECT_EQ(TextOf(highScore()->textHighScore), best);
            ASSERT_NE(highScore()->myHero.Get(), nullptr);
            EXPECT_TRUE(highScore()->myHero->activeInHierarchy());
            game.TapCenter();
            game.StepFrames(2);
            EXPECT_FALSE(Shown(Modules.containHighScore));
        }
        ASSERT_TRUE(Shown(Modules.containAchievement));
        game.RunSeconds(2); // the count-ups end
        game::PageAchievement* b = board();
        EXPECT_EQ(TextOf(b->textHighScore), std::to_string(engine::RoundToInt(runScore)));
        EXPECT_EQ(TextOf(b->textHighCoin), "7");
        EXPECT_EQ(TextOf(b->textCoin), "47");
        EXPECT_EQ(TextOf(b->fbScore), best);
        // The chosen character stands on the podium.
        ASSERT_NE(b->mainCharacter.Get(), nullptr);
        EXPECT_EQ(b->mainCharacter->GetComponent<game::HeroController>()->idHero, Modules.codeHeroUse);

        // Asked again for the same run, the end pays nothing twice.
        Modules.HandleGameOver();
        EXPECT_EQ(Modules.totalCoin, 47);
    }
}

TEST_F(FlowRunTest, TheLeaderboardsHomeReturnsToAFreshMenuWhereTheRunEnded) {
    SkipGuide();
    ToMenu();
    TapToPlay();
    Modules.coinPlayer = 3;
    game.RunSeconds(2);
    const engine::GameObject* oldRunner = Modules.mainCharacter.Get();
    CrashToResult();
    const std::string endedAt = Modules.listCodeTerrain;
    ASSERT_TRUE(Shown(Modules.containAchievement)) << "a short run, no record: the leaderboard";

    // The back key at once after the page came up (the key that turned the offer down) only
    // counts after the page's short delay.
    board()->minSecondsShown = 1.0f;
    Modules.showScorePlay = true; // the same run's page, opened again
    board()->CallStart();
    game.PressBack();
    game.StepFrames(2);
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    EXPECT_TRUE(Shown(Modules.containAchievement));
    game.RunSeconds(1.1f);
    Press(HomeButton());

    game::PageMainGame* p = page();
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
    EXPECT_TRUE(Shown(p->containUIMenu));
    EXPECT_TRUE(Shown(Modules.containMainGame));
    EXPECT_FALSE(Shown(Modules.containAchievement));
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

// At a keyboard: Enter or Space plays from the menu; on the leaderboard they play again (the next
// run starts without a tap) and the back key goes home.
TEST_F(FlowRunTest, KeysPlayFromTheMenuAndLeaveTheLeaderboard) {
    SkipGuide();
    ToMenu();
    game.PressKey(engine::Key::enter);
    ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
    for (const engine::Key leave : {engine::Key::escape, engine::Key::space, engine::Key::enter}) {
        SCOPED_TRACE(static_cast<int>(leave));
        if (Modules.statusGame == StatusGame::menu) {
            game.PressKey(engine::Key::space);
            ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
        }
        Modules.totalScore = 1.0e9f; // no record: the leaderboard at once
        CrashToResult();
        ASSERT_TRUE(Shown(Modules.containAchievement));
        game.PressKey(leave);
        game.StepFrames(2);
        EXPECT_FALSE(Shown(Modules.containAchievement));
        EXPECT_TRUE(Shown(Modules.containMainGame));
        if (leave == engine::Key::escape) {
            EXPECT_EQ(Modules.statusGame, StatusGame::menu);
            EXPECT_TRUE(Shown(page()->containUIMenu));
        } else {
            EXPECT_FALSE(Shown(page()->containUIMenu)) << "the next run starts without a tap";
            ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
        }
        game.RunSeconds(0.5f);
    }
}

// Where a run's end leads: a record first to the new best's page even with boxes won, boxes
// without a record to the box page, else the leaderboard; the new best's tap goes on to the boxes
// while any are owned, else to the leaderboard, and the box page's end to the leaderboard too.
TEST_F(FlowRunTest, TheRunsEndOpensItsResultPagesInOrder) {
    SkipGuide();
    ToMenu();
    enum class Page { highScore, box, leaderboard };
    struct Case {
        bool record;
        int boxes;
        Page first, afterHighScore;
    };
    const auto shownPage = [] {
        if (Shown(Modules.containHighScore)) return Page::highScore;
        if (Shown(Modules.containOpenBox)) return Page::box;
        return Shown(Modules.containAchievement) ? Page::leaderboard : Page(-1);
    };
    for (const Case c :
         {Case{true, 2, Page::highScore, Page::box}, Case{true, 0, Page::highScore, Page::leaderboard},
          Case{false, 1, Page::box, Page::box}, Case{false, 0, Page::leaderboard, Page::leaderboard}}) {
        SCOPED_TRACE(testing::Message() << "record " << c.record << ", boxes " << c.boxes);
        page()->ResetGame();
        game.StepFrames(2);
        ASSERT_EQ(Modules.statusGame, StatusGame::menu);
        Modules.statusGame = StatusGame::over; // as the crash leaves it
        Modules.totalScore = 500;
        Modules.scorePlayer = c.record ? 501 : 500; // the best equalled is no record
        Modules.totalMysteryBox = c.boxes;
        Modules.HandleGameOver();
        game.StepFrames(1);
        EXPECT_FALSE(Shown(Modules.containMainGame));
        EXPECT_FALSE(Shown(page()->containUIPlay));
        ASSERT_EQ(shownPage(), c.first);
        if (c.first == Page::highScore) {
            game.TapCenter();
            game.StepFrames(2);
            EXPECT_EQ(shownPage(), Page::highScore) << "a tap at once is the crash's swipe, not the player's";
            game.RunSeconds(0.7f);
            game.TapCenter();
            game.StepFrames(2);
            ASSERT_EQ(shownPage(), c.afterHighScore);
        }
        if (shownPage() == Page::box) {
            EXPECT_EQ(Modules.nextPageOpenBox, "ShowAchievement");
            game.engine().FindObjectOfType<game::PageOpenMysteryBox>(true)->CallStart();
            for (int i = 0; i < 4 * c.boxes + 4 && shownPage() == Page::box; ++i) {
                game.TapCenter();
                game.RunSeconds(1.1f);
            }
        }
        ASSERT_EQ(shownPage(), Page::leaderboard);
        EXPECT_EQ(Modules.totalMysteryBox, 0);
        EXPECT_FALSE(Modules.showScorePlay) << "the leaderboard page took the run's result";
    }
}

// The leaderboard's podium shows the chosen character, one model at a time: after a run and from
// the menu; a chosen id that no character has leaves it empty.
TEST_F(FlowRunTest, TheLeaderboardsPodiumShowsTheChosenCharacter) {
    SkipGuide();
    ToMenu();
    ASSERT_GE(Modules.listHeroUse.size(), 2u);
    game::PageAchievement* b = board();
    struct Case {
        std::string id;
        bool fromRun;
        bool shown;
    };
    const std::string second = Modules.listHeroUse[1]->GetComponent<game::HeroController>()->idHero;
    for (const Case& c : {Case{"001", false, true}, Case{second, true, true}, Case{"999", false, false}}) {
        SCOPED_TRACE(c.id);
        Modules.codeHeroUse = c.id;
        Modules.showScorePlay = c.fromRun;
        game::PageAchievement::Open();
        game.StepFrames(2);
        ASSERT_TRUE(Shown(Modules.containAchievement));
        EXPECT_FALSE(Shown(Modules.containMainGame));
        std::vector<game::HeroController*> models;
        Modules.containAchievement->GetComponentsInChildren(models, true);
        ASSERT_EQ(models.size(), c.shown ? 1u : 0u) << "the last visit's model is gone";
        EXPECT_EQ(b->mainCharacter.Get(), c.shown ? models[0]->gameObject() : nullptr);
        if (!c.shown) continue;
        EXPECT_EQ(models[0]->idHero, c.id);
        EXPECT_GE(models[0]->onlyShowMenu, 2) << "a display model: it neither falls nor runs";
        // It stands on the page's stage, where the page's camera looks and no track is.
        const engine::Vec3 at = models[0]->transform().position();
        EXPECT_NEAR(at.x, b->pointShowHero.x, 0.01f);
        EXPECT_NEAR(at.y, b->pointShowHero.y, 0.01f);
        EXPECT_NEAR(at.z, b->pointShowHero.z, 0.01f);
        EXPECT_GT(at.y, 500);
        EXPECT_TRUE(models[0]->gameObject()->layer() == engine::Layers::NameToLayer(game::GameLayers::kHero));
        b->ButtonGoHomeClick();
        game.StepFrames(2);
        EXPECT_TRUE(Shown(page()->containUIMenu));
    }
    Modules.codeHeroUse = "001";
}

// The podium keeps its place beside the run's card whatever the screen's shape: the character's
// feet are drawn on the layout's podium spot, and on a phone narrower than the reference (where the
// canvas follows the width) the models shrink with the canvas.
TEST_F(FlowRunTest, TheLeaderboardsPodiumStaysBesideTheCardOnEveryScreenShape) {
    SkipGuide();
    ToMenu();
    game::PageAchievement* b = board();
    const auto* camera = b->gameObject()->GetComponent<engine::Camera>();
    ASSERT_TRUE(camera && b->podiumSpot && b->podium);
    struct Case {
        int width, height;
        bool shrinks;
    };
    for (const Case c : {Case{720, 1280, false}, Case{390, 844, true}, Case{1280, 720, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        game.engine().screen().width = c.width;
        game.engine().screen().height = c.height;
        game::PageAchievement::Open();
        game.StepFrames(3);
        ASSERT_NE(b->mainCharacter.Get(), nullptr);
        const engine::Vec3 feet = b->mainCharacter->transform().position();
        const engine::Vec3 drawn = camera->WorldToScreenPoint(feet, c.width, c.height);
        const engine::Vec2 spot = b->podiumSpot->screenCenter();
        EXPECT_NEAR(drawn.x, spot.x, 1.0f);
        EXPECT_NEAR(drawn.y, spot.y, 1.0f);
        EXPECT_NEAR(drawn.z, b->podiumDepth, 0.01f);
        EXPECT_EQ(b->podium->transform().position(), feet) << "the character stands on the podium";
        const float scale = b->mainCharacter->transform().localScale().x;
        if (c.shrinks)
            EXPECT_LT(scale, b->scaleShowHero.x * 0.95f);
        else
            EXPECT_NEAR(scale, b->scaleShowHero.x, 1e-4f);
        b->ButtonGoHomeClick();
        game.StepFrames(2);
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
// game is closed and started again. The main page's and the leaderboard's fixed labels stay in
// language 9 throughout.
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
        Modules.totalScore = 1.0e9f; // no record: the leaderboard at once
        CrashToResult();
        ASSERT_TRUE(Shown(Modules.containAchievement));
        game::PageAchievement* b = board();
        EXPECT_EQ(TextOf(b->textPlay), AllLanguages::menuPlay[9]);
        EXPECT_EQ(b->textPlay->font, AllLanguages::FontLangA(9));
        EXPECT_EQ(TextOf(b->textScore), AllLanguages::topScore[9]);
        EXPECT_EQ(Modules.indexLanguage, 0) << "the page's fixed labels leave the choice alone";
        game.PressBack();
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
// with its result pages, whose way home leads to the menu and its tap to the next run.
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
    EXPECT_TRUE(Shown(Modules.containAchievement) || Shown(Modules.containHighScore));
    if (Shown(Modules.containHighScore)) {
        game.PressKey(engine::Key::enter);
        game.StepFrames(2);
        ASSERT_TRUE(game.RunUntil([&] { return board()->ready(); }, 2));
    }
    game.PressKey(engine::Key::escape);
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
