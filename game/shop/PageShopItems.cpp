// The shop page.
#include "game/shop/PageShopItems.h"

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoGlobal.h"
#include "game/flow/DialogAnimation.h"
#include "game/flow/EffectUpScore.h"
#include "game/locale/AllLanguages.h"
#include "game/shop/BuyItemController.h"
#include "game/shop/CooldownDialog.h"
#include "game/shop/PageOpenMysteryBox.h"
#include "game/shop/PageSwitch.h"
#include "game/shop/ShopRules.h"
#include "game/shop/UpgradesController.h"
#include "game/state/Modules.h"

namespace game {

namespace {

// Fills the shop page, keeps its wallet numbers in step with `Modules` and sends its buttons on to
// the other pages. `CallStart` does the full refresh on opening; after that `Update` calls
// `FollowWallet`, which compares the totals last shown with the current ones and rewrites the
// labels when they differ. The `shown...` fields link the two: each wallet update records what it
// wrote. Opening the page may lead straight on to the mystery-box page when paid boxes are still
// unopened.
void SetNumber(const engine::Ref<engine::Text>& label, long long value) {
    if (engine::Text* t = label.Get()) t->SetText(std::to_string(value));
}

} // namespace

void PageShopItems::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, PageShopItems, CallStart);
    ENGINE_OP(ops, PageShopItems, ChangeAllLanguage);
    ENGINE_OP(ops, PageShopItems, UpdateCoins);
    ENGINE_OP(ops, PageShopItems, UpdateKeys);
    ENGINE_OP(ops, PageShopItems, UpdateSkis);
    ENGINE_OP(ops, PageShopItems, ButtonBuyItemClick);
    ENGINE_OP(ops, PageShopItems, ButtonUpgradesClick);
    ENGINE_OP(ops, PageShopItems, ButtonPlayClick);
    ENGINE_OP(ops, PageShopItems, ButtonGoHomeClick);
    ENGINE_OP(ops, PageShopItems, ButtonRankClick);
    ENGINE_OP(ops, PageShopItems, ButtonGetKeysClick);
}

void PageShopItems::CallStart() {
    ChangeAllLanguage();
    UpdateCoins();
    UpdateKeys();
    UpdateSkis();
    // The effect component on the label does the writing; a label without one keeps its text.
    if (engine::Text* best = textHighScore.Get())
        if (auto* effect = best->gameObject()->GetComponent<EffectUpScore>())
            effect->StartEffect(Modules.totalScore);
    // Comes last because it hides this page. `GrantReward` takes one off the count and the box
    // page calls `CallStart` again when it leaves, so owed boxes are worked off one at a time
    // until the count is 0 and the shop stays open.
    if (shop::BoxesOwed() > 0) StartMysteryBoxPage(Modules.containShopItem, "ShopItems");
}

// Writes every text in `kDefaultLanguage`, not in `Modules.indexLanguage`, so the player's choice
// of language does not change this page. It also reloads the prices and totals of the entries,
// which makes it more than a text pass.
void PageShopItems::ChangeAllLanguage() {
    constexpr int kFixed = kDefaultLanguage;
    // Skips a label that is not set, so a scene may leave some out. `body` selects the font:
    // `FontLangB` for descriptions, `FontLangA` for titles and buttons.
    auto set = [](const engine::Ref<engine::Text>& label, const std::string& text, bool body) {
        engine::Text* t = label.Get();
        if (!t) return;
        t->font = body ? AllLanguages::FontLangB(kFixed) : AllLanguages::FontLangA(kFixed);
        t->SetText(text);
    };
    set(textBuyItemA, AllLanguages::shopBuyItem[kFixed], false);
    set(textBuyItemB, AllLanguages::shopBuyItem[kFixed], false);
    set(textUpgradeA, AllLanguages::shopUpgrades[kFixed], false);
    set(textUpgradeB, AllLanguages::shopUpgrades[kFixed], false);
    set(textBuyCoins, AllLanguages::shopBuyCoin[kFixed], false);
    set(textBuyKeys, AllLanguages::shopBuyKey[kFixed], false);
    set(textSingleUse, AllLanguages::shopSingleUse[kFixed], false);
    set(textEarnCoins, AllLanguages::playCoins[kFixed], false);
    set(textEarnCoinsNote, AllLanguages::otherInfoItemBonus[0][kFixed], true);
    set(textButEarnCoins, AllLanguages::menuPlay[kFixed], false);
    set(textGetKeys, AllLanguages::menuGetKeys[kFixed], false);
    set(textGetKeysNote, AllLanguages::menuNoteKeys[kFixed], true);
    set(textButGetKeys, AllLanguages::menuClickView[kFixed], false);
    set(textPlay, AllLanguages::menuPlay[kFixed], false);
    // Every buy button shares one caption, so a new entry only needs its label added to `textBuy`.
    for (const auto& label : textBuy) set(label, AllLanguages::shopButtonBuy[kFixed], false);
    set(textHoverboard, AllLanguages::shopHoverboard[kFixed], false);
    set(textHoverboardNote, AllLanguages::shopDetailHoverboard[kFixed], true);
    set(textChestBox, AllLanguages::shopChestBox[kFixed], false);
    set(textChestBoxNote, AllLanguages::shopDetailChestbox[kFixed], true);
    set(textHeadStart, AllLanguages::shopHeadStart[kFixed], false);
    set(textHeadStartNote, AllLanguages::shopDetailHeadstart[kFixed], true);
    set(textScoreBooster, AllLanguages::shopScoreBooster[kFixed], false);
    set(textScoreBoosterNote, AllLanguages::shopDetailScoreBooster[kFixed], true);
    // Member pointers let one loop fill both labels of each upgrade; a further upgrade needs one
    // more row in the table, not more code.
    struct Upgrade {
        engine::Ref<engine::Text> PageShopItems::*name;
        engine::Ref<engine::Text> PageShopItems::*note;
        const LocalText* text;
    };
    const Upgrade upgrades[] = {
        {&PageShopItems::textJetpack, &PageShopItems::textJetpackNote, &AllLanguages::shopJetpack},
        {&PageShopItems::textSuperSneaker, &PageShopItems::textSuperSneakerNote, &AllLanguages::shopSneaker},
        {&PageShopItems::textMagnet, &PageShopItems::textMagnetNote, &AllLanguages::shopCoinMagnet},
        {&PageShopItems::textMultiplier, &PageShopItems::textMultiplierNote, &AllLanguages::shop2xMultiplier},
        {&PageShopItems::textHoverbike, &PageShopItems::textHoverbikeNote, &AllLanguages::shopHoverbike},
        {&PageShopItems::textHoverboardU, &PageShopItems::textHoverboardUNote, &AllLanguages::shopHoverboard},
    };
    for (const Upgrade& u : upgrades) {
        // The name is used twice: alone as the title, and in front of the detail text that all
        // upgrades share, joined by a space.
        const std::string& name = (*u.text)[kFixed];
        set(this->*u.name, name, false);
        set(this->*u.note, name + " " + AllLanguages::shopDetailUpgrades[kFixed], true);
    }
    // Every upgrade entry shows its price now, shown or not: a price label read before its
    // entry was first shown would otherwise still hold the scene's placeholder.
    std::vector<UpgradesController*> entries;
    // The `true` includes inactive children, needed because this panel is switched off while the
    // buy tab shows. Without a panel the list stays empty and the loop below does nothing.
    if (engine::GameObject* panel = panelUpgrades.Get()) panel->GetComponentsInChildren(entries, true);
    for (UpgradesController* entry : entries) entry->LoadDataNow();
    // Covers both lists, whereas `FollowWallet` later refreshes `listWalletItems` alone; the
    // single items get their refresh here.
    for (const auto* list : {&listWalletItems, &listSingleItems})
        for (const auto& entry : *list)
            if (engine::GameObject* e = entry.Get())
                if (auto* total = e->GetComponentInChildren<BuyItemController>(true)) total->LoadDataNow();
}

// Records the total even when the label is missing. Otherwise `FollowWallet` would see a
// difference in every frame and reload the entries without end.
void PageShopItems::UpdateCoins() {
    SetNumber(textCoin, Modules.totalCoin);
    shownCoins_ = Modules.totalCoin;
}
void PageShopItems::UpdateKeys() {
    SetNumber(textKey, Modules.totalKey);
    shownKeys_ = Modules.totalKey;
}
void PageShopItems::UpdateSkis() {
    SetNumber(textSkis, Modules.totalSkis);
    shownSkis_ = Modules.totalSkis;
}

// Picks up changes made elsewhere without being told of them. If 500 coins are shown and a
// purchase leaves 300, the first comparison fails, the labels and entries are rewritten, and the
// next frame finds them equal and returns at once. Being called every frame, it has to stay cheap
// when nothing changed.
void PageShopItems::FollowWallet() {
    if (shownCoins_ == Modules.totalCoin && shownKeys_ == Modules.totalKey && shownSkis_ == Modules.totalSkis)
        return;
    UpdateCoins();
    UpdateKeys();
    UpdateSkis();
    // These entries show totals of their own, so they are reloaded along with the labels at the
    // top. The search includes inactive children, which keeps entries on a hidden tab up to date.
    for (const auto& entry : listWalletItems)
        if (engine::GameObject* e = entry.Get())
            if (auto* total = e->GetComponentInChildren<BuyItemController>(true)) total->LoadDataNow();
}

// Mirror of `ButtonUpgradesClick`: each sets both panels, so the result does not depend on which
// tab was showing before.
void PageShopItems::ButtonBuyItemClick() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    if (engine::GameObject* p = panelBuyItem.Get()) p->SetActive(true);
    if (engine::GameObject* p = panelUpgrades.Get()) p->SetActive(false);
}

void PageShopItems::ButtonUpgradesClick() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    if (engine::GameObject* p = panelBuyItem.Get()) p->SetActive(false);
    if (engine::GameObject* p = panelUpgrades.Get()) p->SetActive(true);
}

void PageShopItems::ButtonPlayClick() {
    TavoGlobal::StartAds().CallAds("pause_");
    Modules.PlayAudioClipFree(Modules.audioTapPlay);
    // Same call as in `ButtonGoHomeClick`; only the flag tells playing from going home.
    ReturnToMainPage(Modules.containShopItem, true);
}

void PageShopItems::ButtonGoHomeClick() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    ReturnToMainPage(Modules.containShopItem, false);
    TavoGlobal::StartAds().CallAds("nat");
}

void PageShopItems::ButtonRankClick() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    OpenLeaderboardPage(Modules.containShopItem);
}

void PageShopItems::ButtonGetKeysClick() {
    engine::GameObject* box = getKeysBox.Get();
    // Ignores clicks while the dialog is up, so neither the ad call nor the dialog's start runs a
    // second time.
    if (!box || box->activeSelf()) return;
    TavoGlobal::StartAds().CallAds("pat2");
    Modules.PlayAudioClipFree(Modules.audioButton);
    // The dialog is opened before its `CooldownKey` is asked to show its message; a box without
    // that component still opens.
    OpenDialog(box);
    if (auto* dialog = box->GetComponent<CooldownKey>()) dialog->ShowMessageBox();
}

void PageShopItems::Update() {
    // Runs before the dialog check below, so the wallet keeps following its totals while the free
    // keys dialog is open.
    FollowWallet();
    // While the free keys dialog is shown the back key is its own: it closes the dialog only.
    if (const engine::GameObject* box = getKeysBox.Get(); box && box->activeSelf()) return;
    // The back key takes the same path as the Home button, with its sound and its ad call.
    if (engine::GetInput().GetKeyDown(engine::Key::escape) ||
        engine::GetInput().GetPadButtonDown(engine::PadButton::b))
        ButtonGoHomeClick();
}

} // namespace game
