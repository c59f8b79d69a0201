// The buy button of an upgrade.
#include "game/shop/ButtonUpgradesItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoGlobal.h"
#include "game/locale/AllLanguages.h"
#include "game/shop/ShopRules.h"
#include "game/shop/UpgradesController.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace game {

// Sells the next level of an upgrade. A click finds the level counter, checks coins and then the
// top level, pays and saves, and has the entry redraw itself from the new state. A refusal swaps
// the level bar for the note, and a timed ReturnValueTotal swaps them back.
void ButtonUpgradesItem::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, ButtonUpgradesItem, ButtonClick);
    ENGINE_OP(ops, ButtonUpgradesItem, ShowError);
    ENGINE_OP(ops, ButtonUpgradesItem, ReturnValueTotal);
}

void ButtonUpgradesItem::ButtonClick() {
    const int language = Modules.indexLanguage;
    if (engine::Text* note = textNote.Get()) note->font = AllLanguages::FontLangB(language);
    Modules.PlayAudioClipFree(Modules.audioButton);
    int* level = shop::LevelOf(Modules, codeItem);
    // A code without a level counter ends here, after the click sound but before any price is
    // read.
    if (!level) return;
    const engine::Text* cost = textCost.Get();
    const int price = shop::ReadPrice(cost ? cost->text() : std::string_view{});
    if (!shop::CanPay(Modules.totalCoin, price)) {
        ShowError(AllLanguages::shopNotEnough[language]);
        return;
    }
    // Coins are checked first, so at the top level a player short of coins sees the coin message.
    if (*level >= Modules.maxLevelItem) {
        ShowError(AllLanguages::shopMaxLevel[language]);
        return;
    }
    TavoGlobal::StartAds().CallAds("nat");
    {
        SaveLoadData::Batch purchase; // coins and level together, or neither
        *level += 1;
        Modules.totalCoin -= price;
        Modules.SaveCoin();
        shop::SaveLevel(Modules, codeItem);
    }
    if (engine::Text* coin = textCoin.Get()) coin->SetText(std::to_string(Modules.totalCoin));
    engine::Transform* parent = transform().parent();
    engine::Transform* entry = parent ? parent->parent() : nullptr;
    // Reloads after the purchase is complete, so the entry reads the raised level. If the button
    // is moved to another depth in the hierarchy, this lookup finds nothing and the entry is not
    // refreshed.
    if (auto* upgrade = entry ? entry->gameObject()->GetComponent<UpgradesController>() : nullptr)
        upgrade->LoadDataNow();
}

void ButtonUpgradesItem::ShowError(const std::string& text) {
    if (engine::GameObject* bar = progressBox.Get()) bar->SetActive(false);
    if (engine::Text* note = textNote.Get()) {
        note->gameObject()->SetActive(true);
        note->SetText(text);
        note->color = colorError;
    }
    // Drops the timer of an earlier error, which would otherwise bring the bar back before this
    // note had its full second.
    CancelInvoke(&ButtonUpgradesItem::ReturnValueTotal);
    Invoke(&ButtonUpgradesItem::ReturnValueTotal, 1.0f);
}

void ButtonUpgradesItem::ReturnValueTotal() {
    if (engine::GameObject* bar = progressBox.Get()) bar->SetActive(true);
    if (engine::Text* note = textNote.Get()) {
        note->gameObject()->SetActive(false);
        note->SetText("");
        note->color = originColorNote;
    }
}

} // namespace game
