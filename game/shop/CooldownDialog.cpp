// The free-reward dialogs.
#include "game/shop/CooldownDialog.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoGlobal.h"
#include "game/flow/RunRewards.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace game {

namespace {

// The methods live in the abstract base, so each concrete dialog registers the same list under its
// own type T; an operation added here reaches both dialogs.
template <class T>
void DeclareCooldownOps(engine::OpTable& ops) {
    ENGINE_OP(ops, T, ShowMessageBox);
    ENGINE_OP(ops, T, UpdateTime);
    ENGINE_OP(ops, T, ButtonViewAdsClick);
    ENGINE_OP(ops, T, ButtonCloseClick);
    ENGINE_OP(ops, T, CloseFinished);
}

void SetText(const engine::Ref<engine::Text>& label, const engine::FontRef& font, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->font = font;
        t->SetText(text);
    }
}

// Whole seconds on the device clock. Without a platform the time is 0, which UpdateTime sees as a
// clock behind any later stamp.
int64_t Now() {
    engine::Platform* platform = engine::Platform::TryCurrent();
    return platform ? platform->device().Now().ToSeconds() : 0;
}

} // namespace

void CooldownKey::DeclareOps(engine::OpTable& ops) {
    DeclareCooldownOps<CooldownKey>(ops);
}
void CooldownSkis::DeclareOps(engine::OpTable& ops) {
    DeclareCooldownOps<CooldownSkis>(ops);
}

void CooldownDialog::ShowMessageBox() {
    const int language = Modules.indexLanguage;
    const bool keys = ForKeys();
    SetText(textTitle, AllLanguages::FontLangA(language),
            (keys ? AllLanguages::menuGetKeys : AllLanguages::menuGetHoverboard)[language]);
    SetText(textInfo, AllLanguages::FontLangB(language),
            (keys ? AllLanguages::menuNoteKeys : AllLanguages::menuNoteHoverboard)[language]);
    const engine::Image* fill = runProgress.Get();
    // The first status line goes by the fill left from the last update; the UpdateTime scheduled
    // below with no delay then puts it right from the saved stamp.
    const bool full = fill && fill->fillAmount >= 1;
    SetText(textStatus, AllLanguages::FontLangA(language),
            (full ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait)[language]);
    // Cancelled first, so opening the dialog again does not leave two timers running.
    CancelInvoke(&CooldownDialog::UpdateTime);
    InvokeRepeating(&CooldownDialog::UpdateTime, 0, 1);
}

void CooldownDialog::UpdateTime() {
    const int64_t stamp = ModulesRecord::LoadOldDateTime(StampName()).ToSeconds();
    const int64_t elapsed = Now() - stamp;
    const int language = Modules.indexLanguage;
    // With a stamp of 1000 and a clock at 940, elapsed is -60 and the fill would be negative until
    // the clock caught up. Stamping the present time makes the next wait a full one, and the
    // return skips the progress code.
    if (elapsed < 0) {
        if (engine::Text* count = textNumMenu.Get())
            count->SetText(std::to_string(ForKeys() ? Modules.totalKey : Modules.totalSkis));
        ModulesRecord::SaveNewDateTime(StampName());
        ButtonCloseClick();
        return;
    }
    // Six seconds into a wait of 15 gives 0.4; whole-number division would stay at 0 until the
    // end. A cooldown of zero or less counts as complete, which also avoids dividing by it.
    const float p =
        secondsCooldown > 0 ? static_cast<float>(elapsed) / static_cast<float>(secondsCooldown) : 1.0f;
    engine::Image* fill = runProgress.Get();
    if (p < 1) {
        allowClick = false;
        if (engine::Text* t = textStatus.Get()) t->SetText(AllLanguages::menuPleaseWait[language]);
        if (fill) fill->fillAmount = p;
    } else {
        allowClick = true;
        if (engine::Text* t = textStatus.Get()) t->SetText(AllLanguages::menuClickView[language]);
        if (fill) fill->fillAmount = 1;
    }
}

void CooldownDialog::Grant() {
    // The stamp's flush carries the reward's saves with it: both reach the disk or neither.
    SaveLoadData::Batch claim;
    // RewardKeysSkis takes no argument, so the kind of reward must be set in the record before the
    // call.
    Modules.itemBonusViewAds = ForKeys() ? "Key" : "Skis";
    RewardKeysSkis();
    ModulesRecord::SaveNewDateTime(StampName());
    if (engine::Text* count = textNumMenu.Get())
        count->SetText(std::to_string(ForKeys() ? Modules.totalKey : Modules.totalSkis));
}

void CooldownDialog::ButtonViewAdsClick() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    if (!allowClick) return;
    if (!ForKeys()) {
        Grant();
        // The claim has just moved the stamp, so this empties the fill and clears allowClick at
        // once; waiting for the next tick would leave the button open to a second claim.
        UpdateTime();
        return;
    }
    // The reward arrives frames later (or never, when the advert is closed early): by then the
    // dialog may be gone, so the callback holds a weak reference.
    engine::Ref<CooldownDialog> self = this;
    allowClick = false;
    TavoGlobal::StartAds().CallAds("video", [self] {
        if (CooldownDialog* dialog = self.Get()) {
            dialog->Grant();
            dialog->UpdateTime();
        }
    });
}

void CooldownDialog::ButtonCloseClick() {
    if (ForKeys()) TavoGlobal::StartAds().CallAds("cpat").CallAds("cpat_");
    Modules.PlayAudioClipFree(Modules.audioButton);
    // UpdateTime reaches this too when the clock has gone back, so a tick may cancel its own
    // repetition.
    CancelInvoke(&CooldownDialog::UpdateTime);
    if (engine::GameObject* box = messageBox.Get()) {
        auto* animator = box->GetComponent<engine::Animator>();
        // With a controller the box stays active until CloseFinished hides it after the animation;
        // without one no animation would end, so it is hidden directly.
        if (animator && animator->controller)
            animator->SetTrigger("TriClose");
        else
            box->SetActive(false);
    }
}

void CooldownDialog::CloseFinished() {
    if (engine::GameObject* box = messageBox.Get()) box->SetActive(false);
}

void CooldownDialog::Update() {
    const engine::Input& input = engine::GetInput();
    if (!input.GetKeyDown(engine::Key::escape) && !input.GetPadButtonDown(engine::PadButton::b)) return;
    const engine::GameObject* box = messageBox.Get();
    // The check keeps the back key from playing the button sound and running the close steps,
    // adverts included, when the dialog is not on screen.
    if (box && box->activeInHierarchy()) ButtonCloseClick();
}

} // namespace game
