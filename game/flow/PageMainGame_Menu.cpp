// The main page's labels and totals, the menu counters' "+n" effects, the score-to-beat panel, the
// dialogs it opens, the end of the run and the hand-over to the result pages.
#include <climits>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoGlobal.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/RunFlow.h"
#include "game/locale/AllLanguages.h"
#include "game/online/PageAchievement.h"
#include "game/online/RunEffectViewEnemy.h"
#include "game/shop/PageOpenMysteryBox.h"
#include "game/shop/PageSwitch.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/world/TerrainController.h"

namespace game {

namespace {

// Takes a long long so that int counts and rounded scores share one path. The longest value, with
// its sign and the closing zero, needs 21 characters and fits the 24. A label the scene did not
// set is skipped.
void SetNumber(const engine::Ref<engine::Text>& label, long long value) {
    engine::Text* text = label.Get();
    if (!text) return;
    char line[24];
    std::snprintf(line, sizeof line, "%lld", value);
    text->SetText(line);
}

// Only the ASCII letters a to z change. Accented letters stored as several bytes pass through
// untouched, so a UTF-8 "José" becomes "JOSé".
std::string Upper(std::string text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return text;
}

// Tests the whole chain of parents: an object whose own flag is on but whose parent is inactive
// counts as hidden, and so does a null one. `CheckNoMessageShow` reads the dialog's own flag
// instead.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

// The dialog must not be null; callers check it first. One without an animator or a controller is
// simply shown, with no opening animation.
void Open(engine::GameObject* dialog) {
    dialog->SetActive(true);
    if (auto* animator = dialog->GetComponent<engine::Animator>(); animator && animator->controller)
        animator->SetTrigger("TriOpen");
}

} // namespace

//-----------------------------------------------------------------------------
// Labels and totals
//-----------------------------------------------------------------------------

void PageMainGame::ChangeAllLanguage() {
    // The page's fixed labels read language 9 whatever the chosen language is; the body texts
    // take the body font.
    constexpr int kFixed = kDefaultLanguage;
    struct Row {
        engine::Ref<engine::Text> PageMainGame::*label;
        const LocalText* text;
        bool body;
    };
    // Each row ties a label, by pointer to member, to its text, so one loop serves them all. A
    // further fixed label needs only a row here; the last value picks the body font.
    const Row rows[] = {
        {&PageMainGame::textTapToPlay, &AllLanguages::menuTapToPlay, false},
        {&PageMainGame::textButMission, &AllLanguages::menuMissions, false},
        {&PageMainGame::textButChallenge, &AllLanguages::menuChallenge, false},
        {&PageMainGame::textButUpVideo, &AllLanguages::menuUpVideo, false},
        {&PageMainGame::textButTopRun, &AllLanguages::menuTopRun, false},
        {&PageMainGame::textButHero, &AllLanguages::menuHero, false},
        {&PageMainGame::textButShop, &AllLanguages::menuShop, false},
        {&PageMainGame::textButOnline, &AllLanguages::menuOnline, false},
        {&PageMainGame::textButApply, &AllLanguages::menuApply, false},
        {&PageMainGame::textButCancel, &AllLanguages::menuCancel, false},
        {&PageMainGame::textFindOpponents, &AllLanguages::menuFindOpponents, false},
        {&PageMainGame::textTitleBonusFirst, &AllLanguages::playBonusTitle, false},
        {&PageMainGame::textContentBonusFirst, &AllLanguages::playBonusContent, true},
        {&PageMainGame::textButtonBonusFirst, &AllLanguages::playBonusButton, false},
        {&PageMainGame::textNoteGetFree, &AllLanguages::menuGetFree, true},
    };
    for (const Row& row : rows) {
        engine::Text* label = (this->*row.label).Get();
        if (!label) continue;
        label->font = row.body ? AllLanguages::FontLangB(kFixed) : AllLanguages::FontLangA(kFixed);
        label->SetText((*row.text)[kFixed]);
    }
    // Only the font is set here, and it follows the chosen language, unlike the rows above.
    if (engine::Text* keys = textNeedKeys.Get()) keys->font = AllLanguages::FontLangA(Modules.indexLanguage);
    ShowLanguageFlag();
    // This font lasts until a guided run starts: `EndIntroWalk` then sets both font and text again
    // in the chosen language.
    if (engine::GameObject* panel = panelGameGuide.Get())
        if (engine::GameObject* guide = panel->FindChild("TextGuide"))
            if (auto* label = guide->GetComponent<engine::Text>())
                label->font = AllLanguages::FontLangA(kFixed);
}

// Runs at every menu reset and from `ChangeAllLanguage`. `indexLanguage` must be a valid index of
// the language tables, since it is used here as it stands.
void PageMainGame::ShowLanguageFlag() {
    const int language = Modules.indexLanguage;
    if (engine::Image* flag = imageLanguage.Get()) flag->sprite = AllLanguages::IconLang(language);
    if (engine::Text* best = textBestLabel.Get()) {
        best->font = AllLanguages::FontLangA(language);
        best->SetText(AllLanguages::playHighScore[language]);
    }
}

void PageMainGame::WriteTotals() {
    SetNumber(textTotalSkis, Modules.totalSkis);
    SetNumber(textTotalKeys, Modules.totalKey);
    SetNumber(textTotalCoins, Modules.totalCoin);
    // The best score is rounded for the label only; `totalScore` keeps its value for the
    // comparison in `HandleGameOver`.
    SetNumber(textTotalScore, engine::RoundToInt(Modules.totalScore));
}

void PageMainGame::EffectAddSkisKeys() {
    if (Modules.statusGame != StatusGame::menu) return;
    // A change either way shows: a gain as "+n", a spend as "-n".
    if (Modules.totalSkis != oldValueSkis) {
        // The difference is taken from the count shown last, which starts at 0. With a stock of 5
        // the first check passes 5; if two are then spent, the next passes 3 - 5 = -2.
        Modules.ShowPanelEffectAddPoint(Modules.totalSkis - oldValueSkis, engine::Vec3::Zero(),
                                        parentSkis.Get(), 0.3f);
        // The label waits the same 0.3 s that the effect is given. The old value moves on at once,
        // so the next check does not show the same change again.
        Invoke(&PageMainGame::UpdateNewTotalSkis, 0.3f);
        oldValueSkis = Modules.totalSkis;
    }
    if (Modules.totalKey != oldValueKeys) {
        Modules.ShowPanelEffectAddPoint(Modules.totalKey - oldValueKeys, engine::Vec3::Zero(),
                                        parentKey.Get(), 0.3f);
        Invoke(&PageMainGame::UpdateNewTotalKey, 0.3f);
        oldValueKeys = Modules.totalKey;
    }
}

// Reads the total when the timer fires, not the difference, so a change made during the 0.3 s is
// already in the number.
void PageMainGame::UpdateNewTotalSkis() {
    SetNumber(textSkis, Modules.totalSkis);
}
void PageMainGame::UpdateNewTotalKey() {
    SetNumber(textKey, Modules.totalKey);
}

//-----------------------------------------------------------------------------
// Score-to-beat panel
//-----------------------------------------------------------------------------

void PageMainGame::CheckAvatarEnemy() {
    if (Modules.statusGame != StatusGame::play) return; // the run ended meanwhile
    if (!Modules.fbHighScore.empty()) {
        Runtime = 0;
        UpdateAvatarEnemy();
        return;
    }
    // The first check comes 1 s after the intro walk. With `maxTime` at 5 and a list that stays
    // empty, checks one to five each book another; the sixth counts 6, which is over 5, and shows
    // the panel without a rival about 6 s into the run.
    ++Runtime;
    if (Runtime <= maxTime) {
        Invoke(&PageMainGame::CheckAvatarEnemy, 1.0f);
        return;
    }
    Runtime = 0;
    UpdateAvatarEnemy();
}

void PageMainGame::UpdateAvatarEnemy() {
    engine::GameObject* panel = Modules.panelHighScoreNow.Get();
    if (!panel) return;
    // A race shows its duel panel instead; the score-to-beat panel below still learns the rival.
    engine::GameObject* duel = Modules.startViewOnline ? Modules.panelViewEnemy.Get() : nullptr;
    if (duel) {
        duel->SetActive(true);
        if (auto* view = duel->GetComponent<RunEffectViewEnemy>()) view->ResetView();
    } else {
        panel->SetActive(true);
    }
    // The player's own best is the score to beat by default; only a rival's score replaces it
    // below.
    Modules.totalScoreNow = Modules.totalScore;
    engine::GameObject* avatarObject = panel->FindChild("Avatar");
    engine::GameObject* nameObject = panel->FindChild("TextHighScore");
    engine::Image* avatar = avatarObject ? avatarObject->GetComponent<engine::Image>() : nullptr;
    engine::Text* name = nameObject ? nameObject->GetComponent<engine::Text>() : nullptr;
    // The rival is the last entry of the lists. Picture and name have lists of their own, each
    // tested before `back()`, which must not be called on an empty list. A rival with a score but
    // no name still sets the score to beat.
    if (!Modules.fbHighScore.empty()) {
        if (!Modules.fbAvatarEnemy.empty())
            if (auto* track = gameObject()->GetComponent<TerrainController>())
                track->StartRoutine(track->LoadImage(Modules.fbAvatarEnemy.back()));
        if (name && !Modules.fbNameEnemy.empty()) name->SetText(Upper(Modules.fbNameEnemy.back()));
        Modules.totalScoreNow = Modules.fbHighScore.back();
        return;
    }
    // Without a rival the panel shows the player's own picture and name, and the score to beat
    // stays the own best.
    if (Modules.fbMyAvatar) {
        if (avatar) avatar->sprite = Modules.fbMyAvatar;
        if (name) name->SetText(Upper(Modules.fbName));
        return;
    }
    if (avatar) avatar->sprite = Modules.iconAvatarNull;
    if (name) {
        name->font = AllLanguages::FontLangA(Modules.indexLanguage);
        name->SetText(AllLanguages::playHighScore[Modules.indexLanguage]);
    }
}

//-----------------------------------------------------------------------------
// Dialogs and the run's end
//-----------------------------------------------------------------------------

bool PageMainGame::CheckNoMessageShow() const {
    // A dialog the scene did not set counts as closed. This list is what keeps dialogs from
    // opening over each other and the menu's tap from starting a run behind one, so a new dialog
    // has to join it.
    for (const engine::Ref<engine::GameObject>* dialog :
         {&mesSetting, &mesPauseGame, &mesSaveMeBox, &mesNotEnoughKey, &getSkisBox, &getKeysBox, &missionsBox,
          &challengeBox, &listLanguageBox, &mesCountTime, &networkBox, &roomBox, &findOpponentsBox,
          &bonusFirstBox, &resultOnlineBox, &mesRate})
        if (const engine::GameObject* d = dialog->Get(); d && d->activeSelf()) return false;
    return true;
}

void PageMainGame::ShowRateBox() {
    // `CheckTapNow` books this call 1 s ahead, so the menu is tested again here. The overlay test
    // matters because a tap hides it at once, while `statusGame` remains `menu` until the camera's
    // swing ends.
    if (Modules.statusGame != StatusGame::menu || !Shown(containMainGame) || !Shown(containUIMenu)) return;
    if (!CheckNoMessageShow()) return;
    ButtonRateClick();
}

void PageMainGame::ButtonRateClick() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    engine::GameObject* rate = mesRate.Get();
    if (!rate) return;
    Open(rate);
    rate->SendMessage("StartShowMessage");
}

// The game status is not tested here; `Update` checks for the menu itself before it calls this for
// the controller's Back button.
void PageMainGame::ButtonSettingClick() {
    engine::GameObject* setting = mesSetting.Get();
    if (!setting || !CheckNoMessageShow()) return;
    TavoGlobal::StartAds().CallAds("pat2");
    Modules.PlayAudioClipFree(Modules.audioButton);
    // The dialog is activated and filled before `Open` triggers its animation; the second
    // `SetActive(true)` inside `Open` changes nothing.
    setting->SetActive(true);
    setting->SendMessage("StartShowMessage");
    Open(setting);
}

void PageMainGame::ButtonSetting_Game_Click() {
    ButtonSettingClick();
}

void PageMainGame::ButtonPauseGameClick() {
    // A multiplayer race cannot be paused, by the button or by the back key.
    if (Modules.startViewOnline) return;
    engine::GameObject* pause = mesPauseGame.Get();
    if (!pause) return;
    // Only a running run pauses, once: not over the save-me offer, nor again while its time stands
    // still (the dialog or its countdown).
    const StatusGame status = Modules.statusGame;
    // `Update` calls this only in `play`, so the other two states matter for the button.
    if (status != StatusGame::play && status != StatusGame::flyScene && status != StatusGame::bonusEffect)
        return;
    if (engine::GetTime().timeScale == 0 || pause->activeSelf()) return;
    if (const engine::GameObject* count = mesCountTime.Get(); count && count->activeSelf()) return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    Open(pause);
    pause->SendMessage("ShowMessageBox");
    TavoGlobal::StartAds().CallAds("nat").CallAds("pat2");
}

void PageMainGame::ButtonStopRecord() {
    // A screen recording of the run would stop here; the game records nothing.
}

void PageMainGame::ShowMissionsChallenge() {
    if (!Modules.dataMissionsUse.empty()) {
        // The values are brought up to date before the panel shows. `EndIntroWalk` hides both
        // panels first, so an empty list leaves its panel hidden.
        Modules.UpdateValueMissions();
        if (engine::GameObject* panel = panelMissions.Get()) panel->SetActive(true);
    }
    if (!Modules.dataChallengeUse.empty()) {
        Modules.UpdateValueChallenge();
        if (engine::GameObject* panel = panelChallenge.Get()) panel->SetActive(true);
        // Only the challenge panel is taken away by a timer; the missions panel is left showing
        // here.
        Invoke(&PageMainGame::AudoHideChallenge, 2.0f);
    }
}

void PageMainGame::AudoHideChallenge() {
    if (engine::GameObject* panel = Modules.panelChallenge.Get()) panel->SetActive(false);
}

void PageMainGame::ButtonLanguageClick() {
    engine::GameObject* list = listLanguageBox.Get();
    if (!list || Modules.statusGame != StatusGame::menu || !CheckNoMessageShow()) return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    Open(list);
    list->SendMessage("StartShowMessage");
}

void PageMainGame::HandleGameOver() {
    // A run ends once: whatever asks again before the next menu reset (a second offer ending, a
    // fall after the crash) must not pay the run's coins twice.
    if (Modules.runEnded) return;
    // The run's end is one event on disk: the track position, the wallet and the best together.
    SaveLoadData::Batch saves;
    Modules.CheckShowAds();
    Modules.UpdateIndexRunTerrain();
    Modules.showScorePlay = true;
    // Set before any coin is paid, so a repeated call returns at the guard above.
    Modules.runEnded = true;
    // A wallet at the top of the integer range stays there rather than wrapping to a debt.
    const long long coins = static_cast<long long>(Modules.totalCoin) + Modules.coinPlayer;
    // The sum is made in long long, where it cannot overflow. A wallet of 2147483600 plus 100
    // coins gives 2147483700, over the int limit of 2147483647, and is stored as that limit. A
    // negative sum becomes 0.
    Modules.totalCoin = coins > INT_MAX ? INT_MAX : coins < 0 ? 0 : static_cast<int>(coins);
    Modules.SaveCoin();
    // Strictly greater: a run that equals the best is no record. The answer is kept in a variable
    // because `totalScore` is overwritten just below, while the choice of page still needs it.
    const bool newHighScore = Modules.scorePlayer > Modules.totalScore;
    if (newHighScore) {
        Modules.totalScore = Modules.scorePlayer;
        Modules.SaveScore();
    }
    // The run display goes (it would show again over the next menu otherwise); the run's result
    // pages follow: the new best first, else the boxes won, else the leaderboard.
    if (engine::GameObject* play = containUIPlay.Get()) play->SetActive(false);
    // If the container holds no such page, a record falls through to the box or leaderboard page;
    // the new best has been saved by then.
    PageHighScore* highScore = newHighScore ? PageOn<PageHighScore>(Modules.containHighScore) : nullptr;
    if (highScore) {
        SwitchPage(Modules.containHighScore, Modules.containMainGame);
        highScore->CallStart();
    } else if (Modules.totalMysteryBox >= 1 && Modules.containOpenBox) {
        StartMysteryBoxPage(Modules.containMainGame, "ShowAchievement");
    } else {
        OpenLeaderboardPage(Modules.containMainGame);
    }
    // The status changes last, after the run display is gone and a result page has been chosen.
    RunFlow::Enter(RunTransition::over);
}

} // namespace game

namespace game {

void PageMainGame::ButtonTopRunClick() {
    if (Modules.statusGame != StatusGame::menu || !CheckNoMessageShow()) return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    PageAchievement::Open();
}

// Unlike the settings and language dialogs, this one is only opened; no message is sent to fill
// it.
void PageMainGame::ButtonOnlineClick() {
    engine::GameObject* box = findOpponentsBox.Get();
    if (!box || Modules.statusGame != StatusGame::menu || !CheckNoMessageShow()) return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    Open(box);
}

} // namespace game
