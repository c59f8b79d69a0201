// The main page's doors to the shop's pages and dialogs, and the run's use buttons for stock.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoGlobal.h"
#include "game/flow/DialogAnimation.h"
#include "game/flow/PageMainGame.h"
#include "game/shop/ButtonItemBuy.h"
#include "game/shop/CooldownDialog.h"
#include "game/shop/PageConstructHero.h"
#include "game/shop/PageShopItems.h"
#include "game/shop/PageSwitch.h"
#include "game/state/Modules.h"

namespace game {

// Menu clicks and the run's stock buttons both start here. Each click handler first checks its
// target, the menu state and that no message is showing, then plays the click sound, opens the
// page or dialog and starts it last. The use buttons are copies of one template under a shared
// container, built from the stock counts. Rebuilding them removes the old copies first and carries
// the hoverbike permission across, because building resets it.
void PageMainGame::DeclareShopOps(engine::OpTable& ops) {
    ENGINE_OP(ops, PageMainGame, ButtonShopClick);
    ENGINE_OP(ops, PageMainGame, ButtonHeroClick);
    ENGINE_OP(ops, PageMainGame, ButtonSkisMenuClick);
    ENGINE_OP(ops, PageMainGame, ButtonKeyMenuClick);
    ENGINE_OP(ops, PageMainGame, CreateButtonItemBuys);
    ENGINE_OP(ops, PageMainGame, ReCreateButtonItemBuys);
}

// All three checks come before any effect, so a refused click makes no sound, no ad calls and no
// page change.
void PageMainGame::ButtonShopClick() {
    if (!Modules.containShopItem || Modules.statusGame != StatusGame::menu || !CheckNoMessageShow()) return;
    TavoGlobal::StartAds().CallAds("cpat").CallAds("cpat_");
    Modules.PlayAudioClipFree(Modules.audioButton);
    SwitchPage(Modules.containShopItem, Modules.containMainGame);
    // The page starts only after the switch. If the container has no such page component, the
    // switch still stands and only the start is skipped.
    if (auto* shop = PageOn<PageShopItems>(Modules.containShopItem)) shop->CallStart();
}

void PageMainGame::ButtonHeroClick() {
    if (!Modules.containHeroConstruct || Modules.statusGame != StatusGame::menu || !CheckNoMessageShow())
        return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    SwitchPage(Modules.containHeroConstruct, Modules.containMainGame);
    if (auto* heroes = PageOn<PageConstructHero>(Modules.containHeroConstruct)) heroes->CallStart();
}

// The box is resolved once at the top, and a reference that no longer resolves makes the click do
// nothing. Unlike the key dialog, this one makes no ad calls.
void PageMainGame::ButtonSkisMenuClick() {
    engine::GameObject* box = getSkisBox.Get();
    if (!box || Modules.statusGame != StatusGame::menu || !CheckNoMessageShow()) return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    OpenDialog(box);
    if (auto* dialog = box->GetComponent<CooldownSkis>()) dialog->ShowMessageBox();
}

void PageMainGame::ButtonKeyMenuClick() {
    engine::GameObject* box = getKeysBox.Get();
    if (!box || Modules.statusGame != StatusGame::menu || !CheckNoMessageShow()) return;
    TavoGlobal::StartAds().CallAds("pat2");
    Modules.PlayAudioClipFree(Modules.audioButton);
    OpenDialog(box);
    // The box is already open here, so one without this component still shows but gets no
    // ShowMessageBox call.
    if (auto* dialog = box->GetComponent<CooldownKey>()) dialog->ShowMessageBox();
}

void PageMainGame::CreateButtonItemBuys() {
    EnsureUseButtonFloor(Modules.containButtonBuy.Get());
    // The booster moves up one pitch only when a head start button sits below it. With 2 head
    // starts and 3 boosters they stand at 0 and kUseButtonPitch; with no head starts the booster
    // takes 0 itself.
    const float headStartY = 0, boosterY = Modules.totalHeadStart > 0 ? kUseButtonPitch : 0.0f;
    if (Modules.totalHeadStart >= 1)
        CallButtonItemBuy(0, headStartY, Modules.iconHeadStart, Modules.totalHeadStart, "headStart");
    if (Modules.totalScoreBooster >= 1)
        CallButtonItemBuy(0, boosterY, Modules.iconScoreBooster, Modules.totalScoreBooster, "scoreBooster");
    // Locked until the runner's roof probe sees open sky (within half a second).
    Modules.allowUseHoverbike = true;
    Modules.SetAllowHoverbike(false);
}

// Needs both the template and the container, otherwise no button is made. The parts of the copy
// are optional: a missing icon, number or animator is skipped and the rest is still filled in.
void PageMainGame::CallButtonItemBuy(float pointX, float pointY, const engine::SpriteRef& iconButton,
                                     int totalTime, const std::string& codeItem) {
    const engine::GameObject* original = panelShowBuyItems.Get();
    engine::GameObject* parent = Modules.containButtonBuy.Get();
    if (!original || !parent) return;
    engine::GameObject* button = engine::Engine::Current().Instantiate(*original, &parent->transform());
    // A copy with a RectTransform is placed by its anchored position; a plain transform takes the
    // same numbers as a local position.
    if (auto* rect = button->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({pointX, pointY});
    else
        button->transform().SetLocalPosition({pointX, pointY, 0});
    // Switched on explicitly, so the button shows even if the template is kept inactive.
    button->SetActive(true);
    // ShowHeadStartLock later finds the head start button by this text, so the two spellings must
    // stay the same.
    if (auto* use = button->GetComponent<ButtonItemBuy>()) use->codeItem = codeItem;
    if (engine::GameObject* icon = button->FindChild("Icon"))
        if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = iconButton;
    // The number is the stock at the moment of creation; nothing here updates it afterwards.
    if (engine::GameObject* number = button->FindChild("Number"))
        if (auto* label = number->GetComponent<engine::Text>()) label->SetText(std::to_string(totalTime));
    if (auto* animator = button->GetComponent<engine::Animator>(); animator && animator->controller)
        animator->SetTrigger("TriOpen");
}

void PageMainGame::ShowHeadStartLock(bool locked) {
    const engine::GameObject* buttons = Modules.containButtonBuy.Get();
    if (!buttons) return;
    for (engine::Transform* child : buttons->transform().children()) {
        const auto* use = child->gameObject()->GetComponent<ButtonItemBuy>();
        if (!use || use->codeItem != "headStart") continue;
        engine::GameObject* lock = child->gameObject()->FindChild("IconLock");
        if (!lock) continue;
        // The lock object itself keeps its active state: its own image is enabled or disabled, and
        // its children are switched on or off.
        if (auto* image = lock->GetComponent<engine::Image>()) image->SetEnabled(locked);
        for (engine::Transform* part : lock->transform().children()) part->gameObject()->SetActive(locked);
    }
}

void PageMainGame::ReCreateButtonItemBuys() {
    // Only children that carry ButtonItemBuy are removed; anything else in the container stays.
    if (engine::GameObject* parent = Modules.containButtonBuy.Get())
        for (engine::Transform* child : parent->transform().children())
            if (child->gameObject()->GetComponent<ButtonItemBuy>()) engine::Destroy(child->gameObject());
    // Read before CreateButtonItemBuys, which overwrites the flag. Read later, it would lose a
    // permission the run had already given.
    const bool allowed = Modules.allowUseHoverbike;
    CreateButtonItemBuys();
    Modules.SetAllowHoverbike(allowed);
}

} // namespace game
