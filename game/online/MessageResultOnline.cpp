// The race's commit: the same end of run as a game over, taken by the OK button instead.
#include "game/online/MessageResultOnline.h"

#include <climits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/PlayerControls.h"
#include "game/locale/AllLanguages.h"
#include "game/online/OnlineSession.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace game {

void MessageResultOnline::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, MessageResultOnline, ShowMessageBox);
    ENGINE_OP(ops, MessageResultOnline, UpdateLanguages);
    ENGINE_OP(ops, MessageResultOnline, ButtonOkayClick);
}

void MessageResultOnline::ShowMessageBox() {
    committed_ = false;
    UpdateLanguages();
    if (engine::Text* text = textScore.Get())
        text->SetText(std::to_string(engine::RoundToInt(Modules.scorePlayer)));
}

void MessageResultOnline::UpdateLanguages() {
    if (engine::Text* text = textButOkay.Get()) {
        text->font = AllLanguages::FontLangA(Modules.indexLanguage);
        text->SetText(AllLanguages::playBonusButton[Modules.indexLanguage]);
    }
}

void MessageResultOnline::ShowResult(int typeMessage, const std::string& title, int coins) {
    const int language = Modules.indexLanguage;
    if (engine::Text* text = textResult.Get()) {
        text->font = AllLanguages::FontLangA(language);
        text->SetText(typeMessage == 0 ? AllLanguages::playYouWin[language]
                                       : AllLanguages::playYouLose[language]);
    }
    if (engine::Text* text = textTitle.Get()) {
        text->font = AllLanguages::FontLangA(language);
        text->SetText(title);
    }
    if (engine::Text* text = textBonus.Get()) {
        // The coins' word is the language's: its font, not the numerals' alone.
        text->font = AllLanguages::FontLangA(language);
        text->SetText(coins > 0 ? "+" + std::to_string(coins) + " " + AllLanguages::playCoins[language] : "");
    }
}

void MessageResultOnline::Update() {
    if (!committed_ && BackDown(engine::GetInput())) ButtonOkayClick();
}

void MessageResultOnline::ButtonOkayClick() {
    // A second tap (or a tap on a dialog with no result) must not pay the run twice.
    if (committed_) return;
    committed_ = true;
    ++commits;
    Modules.PlayAudioClipFree(Modules.audioButton);
    {
        SaveLoadData::Batch saves;
        Modules.CheckShowAds();
        Modules.UpdateIndexRunTerrain();
        // Only a better score is a new best: an equal one changes nothing on disk.
        if (Modules.scorePlayer > Modules.totalScore) {
            Modules.totalScore = Modules.scorePlayer;
            Modules.SaveScore();
        }
        const long long coins = static_cast<long long>(Modules.totalCoin) + Modules.coinPlayer;
        Modules.totalCoin = coins > INT_MAX ? INT_MAX : coins < 0 ? 0 : static_cast<int>(coins);
        Modules.SaveCoin();
    }
    gameObject()->SetActive(false);
    // The race is over: its rivals are not the next ordinary run's.
    Modules.fbHighScore.clear();
    Modules.fbAvatarEnemy.clear();
    Modules.fbNameEnemy.clear();
    Modules.autoTapPlay = false;
    if (PageMainGame* page = PageMainGame::Find()) page->ResetGame();
    // The race's count goes to the server with the best score (kept until it is stored).
    if (OnlineSession* session = OnlineSession::Find()) session->PostBest();
}

void ModulesRecord::ShowMessageWinLose(int typeMessage, const std::string& title, int coins) {
    engine::GameObject* box = resultOnlineBox.Get();
    if (auto* dialog = box ? box->GetComponent<MessageResultOnline>() : nullptr)
        dialog->ShowResult(typeMessage, title, coins);
}

} // namespace game
