// The run's result panel.
#include "game/flow/RunResultPanel.h"

#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/online/PageAchievement.h"
#include "game/state/Modules.h"

namespace game {

namespace {

// Looking up `text` builds the language table if nothing has used it yet. An empty label reference
// is skipped, so a panel made without one of its texts still opens.
void SetLabel(const engine::Ref<engine::Text>& label, const LocalText& text) {
    // The panel is filled when it is shown, as a dialog is, so it speaks the chosen language.
    if (engine::Text* t = label.Get()) {
        t->font = AllLanguages::FontLangA(Modules.indexLanguage);
        t->SetText(text[Modules.indexLanguage]);
    }
}

// The longest `long long` takes 20 characters with its sign, so 24 bytes hold any value and its
// terminator.
void SetNumber(const engine::Ref<engine::Text>& label, long long value) {
    engine::Text* t = label.Get();
    if (!t) return;
    char line[24];
    std::snprintf(line, sizeof line, "%lld", value);
    t->SetText(line);
}

} // namespace

void RunResultPanel::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, RunResultPanel, CallStart);
    ENGINE_OP(ops, RunResultPanel, ButtonContinueClick);
    ENGINE_OP(ops, RunResultPanel, ButtonLeaderboardClick);
}

// After an ordinary run the title and the score label show the same text. Scores are rounded to
// whole numbers for display and the stored values stay as they are.
void RunResultPanel::CallStart(bool newHighScore) {
    SetLabel(textTitle, newHighScore ? AllLanguages::otherNewHighScore : AllLanguages::topScore);
    SetLabel(textScoreLabel, AllLanguages::topScore);
    SetLabel(textCoinsLabel, AllLanguages::playCoins);
    SetLabel(textBestLabel, AllLanguages::playHighScore);
    SetLabel(textTapContinue, AllLanguages::otherTapContinue);
    SetNumber(textScore, engine::RoundToInt(Modules.scorePlayer));
    SetNumber(textCoins, Modules.coinPlayer);
    SetNumber(textBest, engine::RoundToInt(Modules.totalScore));
    if (engine::GameObject* badge = badgeNewHighScore.Get()) badge->SetActive(newHighScore);
    gameObject()->SetActive(true);
    // The opening animation is optional: with no animator, or one without a controller, the panel
    // simply appears.
    if (auto* animator = gameObject()->GetComponent<engine::Animator>(); animator && animator->controller)
        animator->SetTrigger("TriOpen");
    Modules.PlayAudioClipFree(Modules.audioShowMessage);
    // Starts the delay that `ready()` measures: a panel shown at 12.0 takes taps from 12.8 with
    // the default `minSecondsShown`.
    shownAt_ = engine::GetTime().time;
    newHighScore_ = newHighScore;
}

bool RunResultPanel::ready() const {
    return gameObject()->activeInHierarchy() && engine::GetTime().time - shownAt_ >= minSecondsShown;
}

// Hiding the panel makes `ready()` false, so a second press in the same frame does nothing and the
// game is reset once.
void RunResultPanel::ButtonContinueClick() {
    if (!ready()) return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    gameObject()->SetActive(false);
    Modules.autoTapPlay = false;
    if (PageMainGame* page = PageMainGame::Find()) page->ResetGame();
}

void RunResultPanel::ButtonLeaderboardClick() {
    if (!ready()) return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    gameObject()->SetActive(false);
    // The high-score page is looked up only after a record run. If it or its container is absent,
    // control falls through to the achievement page, as after an ordinary run.
    PageHighScore* highScore = newHighScore_ ? PageHighScore::Find() : nullptr;
    if (highScore && Modules.containHighScore) {
        Modules.containHighScore->SetActive(true);
        highScore->CallStart();
        return;
    }
    PageAchievement::Open();
}

void RunResultPanel::Update() {
    // The back key goes home as the tap does; at a keyboard, Enter or Space is the tap.
    const engine::Input& input = engine::GetInput();
    // A key pressed before `ready()` is dropped, not remembered, so the player has to press again.
    if (input.GetKeyDown(engine::Key::escape) || input.GetKeyDown(engine::Key::enter) ||
        input.GetKeyDown(engine::Key::space) || input.GetPadButtonDown(engine::PadButton::a) ||
        input.GetPadButtonDown(engine::PadButton::b) || input.GetPadButtonDown(engine::PadButton::start))
        ButtonContinueClick();
}

} // namespace game
