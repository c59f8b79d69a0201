// The pause dialog, its resume countdown and home from pause.
#include "game/flow/MessagePauseGame.h"

#include <climits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoGlobal.h"
#include "game/flow/DialogAnimation.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/PlayerControls.h"
#include "game/flow/RunFlow.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace game {

//-----------------------------------------------------------------------------
// Countdown
//-----------------------------------------------------------------------------

void MessageTimeCount::StartCount() {
    if (engine::Text* t = textStartIn.Get()) {
        t->font = AllLanguages::FontLangA(Modules.indexLanguage);
        t->SetText(AllLanguages::playStartIn[Modules.indexLanguage]);
    }
    // One number at a time: a second start replaces a count still running.
    if (engine::GameObject* old = number_.Get()) engine::Destroy(old);
    const engine::GameObject* original = effectTimeShow.Get();
    if (!original) return;
    engine::GameObject* number = engine::Engine::Current().Instantiate(*original, &transform());
    number->transform().SetLocalPosition(pointShow);
    number->transform().SetLocalRotation(engine::Quat::Identity());
    number->SetActive(true);
    if (auto* count = number->GetComponent<UpdateCountTime>()) {
        count->parentMe = gameObject();
        count->timeBegin = numberBegin;
    }
    number_ = number;
}

bool MessageTimeCount::Counting() const {
    return number_.Get() != nullptr && gameObject()->activeInHierarchy();
}

void UpdateCountTime::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, UpdateCountTime, UpdateValueCount);
}

void UpdateCountTime::Start() {
    Show();
}

void UpdateCountTime::Show() {
    if (engine::Text* t = myText.Get()) t->SetText(std::to_string(timeBegin));
}

void UpdateCountTime::UpdateValueCount() {
    timeBegin -= 1;
    Show();
    if (timeBegin > 0) return;
    engine::GetTime().timeScale = 1;
    if (engine::GameObject* overlay = parentMe.Get()) overlay->SetActive(false);
    engine::Destroy(gameObject());
    RunFlow::Enter(RunTransition::resume);
}

//-----------------------------------------------------------------------------
// Dialog
//-----------------------------------------------------------------------------

MessagePauseGame::MessagePauseGame() {
    // Before the main page reads the frame's back key.
    executionOrder = -20;
}

void MessagePauseGame::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, MessagePauseGame, ShowMessageBox);
    ENGINE_OP(ops, MessagePauseGame, ButtonCloseClick);
    ENGINE_OP(ops, MessagePauseGame, ButtonHomeClick);
    ENGINE_OP(ops, MessagePauseGame, UpdateLanguages);
    ENGINE_OP(ops, MessagePauseGame, CloseFinished);
}

void MessagePauseGame::UpdateLanguages() {
    // In the player's language: a player who cannot read the dialog cannot find the way home.
    const int language = Modules.indexLanguage;
    const engine::FontRef font = AllLanguages::FontLangA(language);
    auto write = [&font, language](const engine::Ref<engine::Text>& label, const LocalText& text) {
        if (engine::Text* t = label.Get()) {
            t->font = font;
            t->SetText(text[language]);
        }
    };
    write(textSetting, AllLanguages::playSetting);
    write(textGoHome, AllLanguages::playGoHome);
    write(textButUpVideo, AllLanguages::menuUpVideo);
}

void MessagePauseGame::ShowMessageBox() {
    UpdateLanguages();
    openedFrame_ = engine::GetTime().frameCount;
    closing_ = false;
    engine::GetTime().timeScale = 0;
    RunFlow::Enter(RunTransition::pause);
}

bool MessagePauseGame::Open() const {
    return gameObject()->activeSelf() && !closing_;
}

void MessagePauseGame::ButtonCloseClick() {
    // Once: a second press while the dialog shrinks away would start a second countdown.
    if (!Open()) return;
    closing_ = true;
    CloseDialog(gameObject());
    if (engine::GameObject* overlay = countTimeResume.Get()) {
        overlay->SetActive(true);
        if (auto* count = overlay->GetComponent<MessageTimeCount>()) {
            count->effectTimeShow = effectCount;
            count->StartCount();
        }
    } else {
        // Without the overlay there is nothing to count: the run goes on at once.
        engine::GetTime().timeScale = 1;
        RunFlow::Enter(RunTransition::resume);
    }
    Modules.PlayAudioClipFree(Modules.audioButton);
    TavoGlobal::StartAds().CallAds("cpat_");
}

void MessagePauseGame::ButtonHomeClick() {
    if (!Open()) return;
    closing_ = true;
    TavoGlobal::StartAds().CallAds("nat").CallAds("cpat_");
    {
        // The abandoned run's wallet, best and track position reach the disk as one event.
        SaveLoadData::Batch saves;
        Modules.CheckShowAds();
        engine::GetTime().timeScale = 1;
        Modules.UpdateIndexRunTerrain();
        if (Modules.scorePlayer > Modules.totalScore) {
            Modules.totalScore = Modules.scorePlayer;
            Modules.SaveScore();
        }
        const long long coins = static_cast<long long>(Modules.totalCoin) + Modules.coinPlayer;
        Modules.totalCoin = coins > INT_MAX ? INT_MAX : coins < 0 ? 0 : static_cast<int>(coins);
        Modules.SaveCoin();
    }
    gameObject()->SetActive(false);
    Modules.autoTapPlay = false;
    Modules.PlayAudioClipFree(Modules.audioButton);
    if (PageMainGame* page = PageMainGame::Find()) page->ResetGame();
}

void MessagePauseGame::CloseFinished() {
    gameObject()->SetActive(false);
}

void MessagePauseGame::Update() {
    // The press that opened the dialog is not also the one that closes it.
    if (engine::GetTime().frameCount == openedFrame_) return;
    if (Open() && BackDown(engine::GetInput())) ButtonCloseClick();
}

} // namespace game
