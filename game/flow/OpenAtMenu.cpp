// Opening a dialog at the first menu.
#include "game/flow/OpenAtMenu.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ads/TavoAdManager.h"
#include "game/ads/TavoSimulator.h"
#include "game/flow/MessagePauseGame.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/locale/MessageListLanguage.h"
#include "game/missions/DailyGoalDialog.h"
#include "game/missions/DailyGoals.h"
#include "game/online/PageAchievement.h"
#include "game/runner/HeroController.h"
#include "game/runner/ItemInformation.h"
#include "game/shop/ButtonItemBuy.h"
#include "game/shop/HeroLineup.h"
#include "game/shop/PageConstructHero.h"
#include "game/shop/PageOpenMysteryBox.h"
#include "game/shop/PageShopItems.h"
#include "game/shop/PageSwitch.h"
#include "game/state/Modules.h"
#include "game/world/SegmentBuilder.h"
#include "game/world/TerrainController.h"
#include "game/world/TrackAssets.h"

namespace game {

namespace {

/// The online pages, the letter panel and the daily goals' dialogs, opened at the menu.
bool OnlinePage(std::string_view name) {
    return name == "leaderboard" || name == "highscore" || name == "result" || name == "challenge" ||
           name == "rooms" || name == "missions" || name == "challengebox";
}

/// A race against one rival of 300 that the run passes, as the 10th win after the 3-win bonus:
/// its result dialog with the milestone.
void StartWonRace(PageMainGame& page) {
    Modules.fbHighScore = {300};
    Modules.fbNameEnemy = {"Ann"};
    Modules.fbAvatarEnemy = {"Null"};
    Modules.totalWin = 9;
    Modules.bonusWin = 1;
    Modules.gameGuide = "NO";
    Modules.startViewOnline = true;
    page.ClickPlayGame(false);
}

/// A goal's dialog as its menu button opens it; with nothing from the server, an example offer
/// (shown, not taken on) so the picture has content.
template <class Controller>
void OpenGoalDialog(PageMainGame& page, const std::string& example) {
    auto* dialog = page.gameObject()->GetComponent<Controller>();
    if (!dialog) return;
    const bool missions = std::is_same_v<Controller, MissionsController>;
    if (missions ? page.missionsBox && Modules.dataMissionsUse.empty()
                 : page.challengeBox && Modules.dataChallengeUse.empty()) {
        Modules.autoGetMissions = Modules.autoGetChallenge = false;
        dialog->ShowOffer(example);
    }
    if (missions)
        page.ButtonMissionsClick();
    else
        page.ButtonChallengeClick();
}

void OpenHighScore() {
    PageHighScore* page = PageHighScore::Find();
    if (!page || !Modules.containHighScore) return;
    // As a record run's end shows it: the page on its own stage in place of the main page.
    SwitchPage(Modules.containHighScore, Modules.containMainGame);
    page->CallStart();
}

/// The run's letter panel as a run shows it after the first two letters of the active challenge
/// (the word of the day's when the server gave one, else "RUN").
void ShowChallengeProgress(PageMainGame& page) {
    if (Modules.dataChallengeUse.empty()) Modules.dataChallengeUse = "run;0;RUN;0;200,400";
    Modules.ResetChallenge();
    for (size_t i = 0; i < 2 && i < Modules.listTextRequire.size(); ++i)
        Modules.listTextColect.push_back(Modules.listTextRequire[i]);
    Modules.UpdateValueChallenge();
    // The panel belongs to the run display; the picture shows that over the menu.
    if (engine::GameObject* play = page.containUIPlay.Get()) play->SetActive(true);
    if (engine::GameObject* panel = page.panelChallenge.Get()) panel->SetActive(true);
}

/// The first two letters of the challenge taken as the runner takes them (the panel lights them),
/// and the next one laid in the runner's lane ahead, where the picture sees it coming.
void CollectTwoLetters(HeroController& hero) {
    for (int i = 0; i < 2; ++i) DailyGoals::CollectLetter(DailyGoals::NextLetter(), i);
    auto* track = engine::Engine::Current().FindObjectOfType<TerrainController>(true);
    if (!track) return;
    constexpr float kAhead = 26;
    engine::Transform* segment = nullptr;
    float gap = 1e9f;
    for (const auto& ref : track->listShowTerrain)
        if (engine::GameObject* s = ref.Get(); s && std::fabs(s->transform().position().z - kAhead) < gap)
            gap = std::fabs(s->transform().position().z - kAhead), segment = &s->transform();
    if (!segment) return;
    TrackAssets assets;
    engine::GameObject* item = BuildAirborneItem(TypeItems::challenge, assets, LookSpec{}, segment);
    item->transform().SetPosition({hero.transform().position().x, 0, kAhead});
    if (auto* letter = item->GetComponent<ItemInformation>()) {
        letter->heightItem = false;
        item->SetActive(true);
        letter->CallStart();
    }
}

/// The ad layer's moments: its privacy panel, and the simulator's adverts after a run.
bool AdMoment(std::string_view name) {
    return name == "privacy" || OpenAtMenu::NeedsAdSimulator(name);
}

/// The leaderboard page as the end of a run leaves it: its score, its coins, the double-coins offer.
void OpenLeaderboardAfterARun() {
    Modules.scorePlayer = 1860;
    Modules.coinPlayer = 74;
    Modules.showScorePlay = true;
    PageAchievement::Open();
}

/// The shop's pages and dialogs, opened from the menu (the others play a run into a moment).
bool ShopPage(std::string_view name) {
    return name == "shop" || name == "upgrades" || name == "box" || name == "boxopen" || name == "freekey" ||
           name == "freeboard" || name == "heroes" || name == "boards" || name == "lineup";
}

} // namespace

bool OpenAtMenu::KnownDialog(std::string_view name) {
    return name == "settings" || name == "rate" || name == "pause" || name == "countdown" ||
           name == "usebuttons" || name == "letters" || name == "saveme" || name == "balloon" ||
           name == "bonusroad" || name == "catch" || name == "race" || ShopPage(name) || OnlinePage(name) ||
           AdMoment(name);
}

bool OpenAtMenu::NeedsAdSimulator(std::string_view name) {
    return name == "adresult" || name == "advideo";
}

void OpenAtMenu::AdVideoMoment() {
    if (momentDone_) return;
    AdSimulator* sim = TavoSimulator::Find();
    PageAchievement* board = PageAchievement::Find();
    if (!sim || !board) {
        momentDone_ = true;
        return;
    }
    // The interstitials in front (the page's, then those the offer asks for first) are closed as
    // a player would; the video is left playing.
    if (!sim->showing.empty()) {
        if (sim->showing.front().kind == AdSimulator::Showing::interstitial)
            sim->Finish(true);
        else
            momentDone_ = true;
        return;
    }
    const auto* ads = engine::Engine::Current().FindObjectOfType<TavoAdManager>(true);
    if (videoAsked_ || (ads && ads->holdingPause())) return;
    videoAsked_ = true;
    board->DoubleCoins();
}

void OpenAtMenu::RunMoment() {
    if (momentDone_ || Modules.statusGame != StatusGame::play) return;
    playedSeconds_ += engine::GetTime().deltaTime;
    // The letters wait for the run start's own look at the letter panel to end (2 s).
    if (playedSeconds_ < (dialog == "letters" ? 2.2f : 1.0f)) return;
    PageMainGame* page = PageMainGame::Find();
    engine::GameObject* runner = Modules.mainCharacter.Get();
    HeroController* hero = runner ? runner->GetComponent<HeroController>() : nullptr;
    if (dialog == "usebuttons") {
        // Both buttons a while, then the head start spent as soon as it unlocks: the booster
        // falls into its place.
        if (playedSeconds_ < 2.0f || !Modules.allowUseHoverbike) return;
        momentDone_ = true;
        if (engine::GameObject* buttons = Modules.containButtonBuy.Get())
            for (engine::Transform* child : buttons->transform().children())
                if (auto* use = child->gameObject()->GetComponent<ButtonItemBuy>();
                    use && use->codeItem == "headStart")
                    use->ClickButton();
        return;
    }
    if (dialog == "catch" && hero) {
        // Swipes left as a player would, lane change after lane change, until the outer lane's
        // wall is met: with the chaser still close behind from the start, that side hit is the
        // catch. A swipe is only given once the last move and bounce are over, as a swipe made
        // during one is held for its end and dropped at the outer lane.
        if (hero->runStumbles > 0)
            momentDone_ = true;
        else if (hero->doneMoveLeftRight && hero->doneBackHero)
            hero->MoveLeft(false);
        return;
    }
    momentDone_ = true;
    if (!page || !hero) return;
    if (dialog == "pause" || dialog == "countdown") {
        page->ButtonPauseGameClick();
        if (dialog == "countdown")
            if (engine::GameObject* box = page->mesPauseGame.Get())
                if (auto* pause = box->GetComponent<MessagePauseGame>()) pause->ButtonCloseClick();
    } else if (dialog == "saveme") {
        Modules.totalKey = std::max(Modules.totalKey, 1);
        hero->ColliderWithBarrier(TypeFalling::front);
    } else if (dialog == "balloon") {
        hero->RunFunctionItem(TypeItems::balloon, 0, false);
    } else if (dialog == "bonusroad") {
        hero->RunFunctionItem(TypeItems::roadBonus, 0, false);
    } else if (dialog == "race") {
        Modules.scorePlayer = 301; // past the rival: the duel panel ends the race
    } else if (dialog == "letters") {
        CollectTwoLetters(*hero);
    }
}

void OpenAtMenu::Update() {
    if (done_ && dialog == "boxopen") {
        // The box page, tapped open a second after it shows: the opening and its reward.
        if (momentDone_) return;
        playedSeconds_ += engine::GetTime().deltaTime;
        if (playedSeconds_ < 1.0f) return;
        momentDone_ = true;
        if (auto* box = PageOn<PageOpenMysteryBox>(Modules.containOpenBox)) box->TapScene();
        return;
    }
    if (done_) {
        if (dialog == "advideo")
            AdVideoMoment();
        else
            RunMoment();
        return;
    }
    if (Modules.statusGame != StatusGame::menu) return;
    PageMainGame* page = PageMainGame::Find();
    if (!page || !Modules.mainCharacter) return;
    const engine::GameObject* menu = page->containUIMenu.Get();
    if (!menu || !menu->activeInHierarchy()) return;
    // A goal's dialog shows what the day's request brought, so it waits for the answer.
    if (dialog == "missions" || dialog == "challengebox") {
        const DailyGoalDialog* goal = dialog == "missions"
                                          ? static_cast<DailyGoalDialog*>(MissionsController::Find())
                                          : static_cast<DailyGoalDialog*>(ChallengeController::Find());
        if (goal && goal->requesting()) return;
    }
    done_ = true;
    if (const int index = AllLanguages::IndexOfLangShort(language); index >= 0) {
        Modules.indexLanguage = index;
        page->ChangeAllLanguage();
    }
    if (dialog == "settings")
        page->ButtonSettingClick();
    else if (dialog == "rate")
        page->ButtonRateClick();
    else if (dialog == "leaderboard")
        page->ButtonTopRunClick();
    else if (dialog == "highscore")
        OpenHighScore();
    else if (dialog == "result") {
        // The end of a run of 80 points and 120 coins, below the best: straight to the leaderboard.
        Modules.scorePlayer = std::min(80.0f, Modules.totalScore);
        Modules.coinPlayer = 120;
        Modules.HandleGameOver();
    } else if (dialog == "challenge")
        ShowChallengeProgress(*page);
    else if (dialog == "rooms")
        page->ButtonOnlineClick();
    else if (dialog == "race")
        StartWonRace(*page);
    else if (dialog == "missions")
        OpenGoalDialog<MissionsController>(*page, "pic;0;0;12;0;500");
    else if (dialog == "challengebox")
        OpenGoalDialog<ChallengeController>(*page, "pic;0;DASH;1;3,5");
    else if (dialog == "shop" || dialog == "upgrades") {
        page->ButtonShopClick();
        if (auto* shop = PageOn<PageShopItems>(Modules.containShopItem); shop && dialog == "upgrades")
            shop->ButtonUpgradesClick();
    } else if (dialog == "heroes" || dialog == "boards" || dialog == "lineup") {
        page->ButtonHeroClick();
        if (auto* heroes = PageOn<PageConstructHero>(Modules.containHeroConstruct)) {
            if (dialog == "boards") heroes->ButtonBuySkisClick(false);
            if (dialog == "lineup") ShowHeroLineup(*heroes);
        }
    } else if (dialog == "box" || dialog == "boxopen") {
        // The page as a run that won one box leaves it (pictures of the page; a tap opens it).
        Modules.totalMysteryBox = 1;
        StartMysteryBoxPage(Modules.containMainGame, "ShowAchievement");
    } else if (dialog == "privacy") {
        // The menu's "i", pressed.
        engine::GameObject* button = engine::Engine::Current().Find("ButtonPrivacy");
        if (auto* b = button ? button->GetComponent<engine::Button>() : nullptr) b->Press();
    } else if (NeedsAdSimulator(dialog)) {
        OpenLeaderboardAfterARun();
    } else if (dialog == "freekey")
        page->ButtonKeyMenuClick();
    else if (dialog == "freeboard")
        page->ButtonSkisMenuClick();
    else if (KnownDialog(dialog) && !ShopPage(dialog) && !OnlinePage(dialog) && !AdMoment(dialog)) {
        // The balloon, the bonus road and the catch belong to ordinary runs: the guided first run
        // lays neither item, repeats its first segments and forgives side hits, so the picture
        // skips it (without saving that).
        if (dialog == "balloon" || dialog == "bonusroad" || dialog == "catch" || dialog == "letters")
            Modules.gameGuide = "NO";
        // The letters' run has a challenge: the day's when the server gave one, else "RUN".
        if (dialog == "letters" && Modules.dataChallengeUse.empty()) {
            Modules.dataChallengeUse = "run;0;RUN;0;200,400";
            Modules.ResetChallenge();
        }
        if (dialog == "usebuttons") {
            // A run outside the guide with one head start and two boosters: the two buttons.
            Modules.gameGuide = "NO";
            Modules.totalHeadStart = 1;
            Modules.totalScoreBooster = 2;
        }
        page->ClickPlayGame(false);
    }
}

} // namespace game
