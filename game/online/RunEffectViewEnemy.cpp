// The duel's decision, result and milestones.
#include "game/online/RunEffectViewEnemy.h"

#include <climits>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/effects/ColorBGWinLose.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/online/Leaderboard.h"
#include "game/online/MessageResultOnline.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace game {

namespace {

// Only the first '?' is replaced, and a text without one stays as it is, so a translation lacking
// the mark simply shows no number.
void ReplaceMark(std::string& text, const std::string& value) {
    if (const auto mark = text.find('?'); mark != std::string::npos) text.replace(mark, 1, value);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

} // namespace

void RunEffectViewEnemy::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, RunEffectViewEnemy, ResetView);
    ENGINE_OP(ops, RunEffectViewEnemy, StartView);
    ENGINE_OP(ops, RunEffectViewEnemy, HideEffect);
}

// Finds the highest milestone reached but not yet paid and adds up what is owed up to it; it
// changes no state, so the caller stores the new level. With 12 wins and level 0 the result is
// 6000 coins (1000 + 5000), level 2, milestone 10. When nothing is due, the level comes back
// unchanged.
RunEffectViewEnemy::WinBonus RunEffectViewEnemy::WinMilestone(int newTotalWin, int bonusWinBefore) {
    WinBonus bonus;
    bonus.bonusWinAfter = bonusWinBefore;
    // What each milestone still owes: reaching a later one pays the earlier ones not yet paid.
    if (newTotalWin >= 30 && bonusWinBefore <= 2) {
        // Indexed by the level already paid: 0 owes 1000 + 5000 + 10000, 1 owes 15000, 2 owes
        // 10000. The condition above keeps the index at 2 or less, and the max keeps a negative
        // level at 0.
        static constexpr int kOwed[] = {16000, 15000, 10000};
        bonus = {kOwed[std::max(0, bonusWinBefore)], 3, 30};
    } else if (newTotalWin >= 10 && bonusWinBefore <= 1) {
        bonus = {bonusWinBefore <= 0 ? 6000 : 5000, 2, 10};
    } else if (newTotalWin >= 3 && bonusWinBefore <= 0) {
        bonus = {1000, 1, 3};
    }
    return bonus;
}

// Puts the panel back to undecided and arms `Update`. The rival lists must be filled before this,
// because the name and the score to pass are read here from their last entries.
void RunEffectViewEnemy::ResetView() {
    if (engine::Image* avatar = avatarEnemy.Get())
        avatar->sprite = Modules.fbEnemyAvatar ? Modules.fbEnemyAvatar : Modules.iconAvatarNull;
    if (engine::Animator* animator = myAni.Get()) {
        // Clears an earlier duel's result triggers first, so that none is left pending beside the
        // close.
        animator->ResetTrigger("TriWin");
        animator->ResetTrigger("TriLose");
        animator->SetTrigger("TriClose");
    }
    if (engine::Image* check = imageCheck.Get()) {
        check->sprite = nullptr;
        check->gameObject()->SetActive(false);
    }
    if (engine::Text* name = textNameEnemy.Get()) {
        std::string upper = Modules.fbNameEnemy.empty() ? std::string() : Modules.fbNameEnemy.back();
        // Only the ASCII letters change; the bytes of accented or non-Latin UTF-8 letters pass
        // through intact.
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        name->SetText(upper);
    }
    SetShown(imageLoading, true);
    if (engine::Text* text = textMessage.Get()) text->SetText("");
    statusRun = false;
    mesWin = false;
    bonusCoins = 0;
    stringTitle.clear();
    // The score to pass is fixed here for the whole duel; with no rival listed, `totalScore` takes
    // its place.
    rivalScore = Modules.fbHighScore.empty() ? Modules.totalScore : Modules.fbHighScore.back();
    armed_ = true;
}

void RunEffectViewEnemy::Update() {
    if (!armed_ || statusRun || !Modules.startViewOnline) return;
    const StatusGame status = Modules.statusGame;
    // Only passing counts: a run that merely reaches the rival's score has not beaten it.
    const bool running =
        status == StatusGame::play || status == StatusGame::flyScene || status == StatusGame::bonusEffect;
    // The score counts only in the running states. Once the status is over, an undecided duel is
    // lost, whatever the score.
    if (running && Modules.scorePlayer > rivalScore) {
        StartView(true);
    } else if (status == StatusGame::over) {
        StartView(false);
    } else {
        return;
    }
    // Reached once per duel: `StartView` has set `statusRun`, so the next frames return at the
    // top. Calling `StartView` directly does not schedule the hiding.
    Invoke(&RunEffectViewEnemy::HideEffect, timeShowResult);
}

// Settles the duel: the first call decides, and later ones do nothing until `ResetView` clears
// `statusRun`.
void RunEffectViewEnemy::StartView(bool gameWin) {
    if (statusRun) return;
    statusRun = true;
    SetShown(imageLoading, false);
    // Without a sprite for this outcome the mark stays hidden, as `ResetView` left it.
    if (engine::Image* check = imageCheck.Get(); check && (gameWin ? spriteWin : spriteLose)) {
        check->sprite = gameWin ? spriteWin : spriteLose;
        check->color = gameWin ? colorWin : colorLose;
        check->gameObject()->SetActive(true);
    }
    engine::Animator* animator = myAni.Get();
    engine::Text* text = textMessage.Get();
    // The count, the milestone and its coins go to disk together: nothing earned is lost and
    // no milestone is paid twice.
    SaveLoadData::Batch saves;
    if (!gameWin) {
        if (animator) {
            animator->ResetTrigger("TriWin");
            animator->ResetTrigger("TriClose");
            animator->SetTrigger("TriLose");
        }
        if (text) {
            text->SetText("YOU\nLOSE");
            text->color = colorLose;
        }
        // Stops at the largest int, since signed overflow is undefined.
        if (Modules.loseNow < INT_MAX) ++Modules.loseNow;
        mesWin = false;
    } else {
        if (animator) {
            animator->ResetTrigger("TriLose");
            animator->ResetTrigger("TriClose");
            animator->SetTrigger("TriWin");
        }
        if (text) {
            text->SetText("YOU\nWIN");
            text->color = colorWin;
        }
        if (Modules.winNow < INT_MAX) ++Modules.winNow;
        mesWin = true;
        bonusCoins = 0;
        stringTitle.clear();
        // `totalWin` stops at 100, and from then on no milestone is looked up; `winNow` keeps
        // counting.
        if (Modules.totalWin < 100) {
            ++Modules.totalWin;
            // The win just made is already counted, so the third win itself pays the milestone of
            // 3.
            const WinBonus bonus = WinMilestone(Modules.totalWin, Modules.bonusWin);
            if (bonus.milestone > 0) {
                bonusCoins = bonus.coins;
                Modules.bonusWin = bonus.bonusWinAfter;
                stringTitle = AllLanguages::playWinXTimes[Modules.indexLanguage];
                ReplaceMark(stringTitle, std::to_string(bonus.milestone));
                // Added in 64 bits so that the clamp sees the true sum; an int addition could
                // overflow before the test.
                const long long coins = static_cast<long long>(Modules.totalCoin) + bonusCoins;
                Modules.totalCoin = coins > INT_MAX ? INT_MAX : static_cast<int>(coins);
                Modules.SaveCoin();
            }
            Modules.SaveBonusWinFirst();
        }
    }
    Leaderboard::SaveCounters();
    Modules.PlayAudioClipFree(audioEffect);
}

// Swaps the duel panel for the result box, using the `mesWin`, `stringTitle` and `bonusCoins` that
// `StartView` left.
void RunEffectViewEnemy::HideEffect() {
    armed_ = false;
    gameObject()->SetActive(false);
    SetShown(Modules.panelHighScoreNow, true);
    HeroController* hero = nullptr;
    if (engine::GameObject* runner = Modules.mainCharacter.Get())
        hero = runner->GetComponent<HeroController>();
    // A win is decided in mid-run, so the runner has to be stopped here. If the run ended during
    // the delay, the win still stands and no stop is needed.
    if (mesWin && hero && Modules.statusGame != StatusGame::over) hero->SetStopGame();
    if (PageMainGame* page = PageMainGame::Find()) SetShown(page->containUIPlay, false);
    if (mesWin)
        Modules.ShowMessageWinLose(0, stringTitle, bonusCoins);
    else
        Modules.ShowMessageWinLose(1, "", 0);
    if (engine::GameObject* old = modelResultOnline.Get()) engine::Destroy(old);
    // Cleared at once, because the steps below may make no new model and the field would keep
    // naming the destroyed one.
    modelResultOnline = nullptr;
    engine::GameObject* parent = Modules.parentResultOnline.Get();
    const engine::GameObject* model = nullptr;
    if (hero) model = mesWin ? hero->modelIdelWin.Get() : hero->modelIdelLose.Get();
    if (model && parent) {
        // A copy is shown, so the hero's own model is not moved or switched on. Its local
        // transform is then reset to stand exactly at the parent.
        engine::GameObject* copy = engine::Engine::Current().Instantiate(*model, &parent->transform());
        copy->transform().SetLocalPosition(engine::Vec3::Zero());
        copy->transform().SetLocalRotation(engine::Quat::Identity());
        copy->transform().SetLocalScale({1, 1, 1});
        copy->SetActive(true);
        modelResultOnline = copy;
    }
    if (auto* background = engine::Engine::Current().FindObjectOfType<ColorBGWinLose>(true))
        background->SetColor(mesWin);
    SetShown(Modules.parentResultOnline, true);
    if (engine::GameObject* box = Modules.resultOnlineBox.Get()) {
        box->SetActive(true);
        if (auto* dialog = box->GetComponent<MessageResultOnline>()) dialog->ShowMessageBox();
    }
    // Ends the duel for the other code too: a rival picture that arrives after this is dropped by
    // `RivalAvatarRoutine`.
    Modules.startViewOnline = false;
}

} // namespace game
