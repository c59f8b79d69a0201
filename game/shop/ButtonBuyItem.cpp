// The buy button of a single-use entry.
#include "game/shop/ButtonBuyItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoGlobal.h"
#include "game/locale/AllLanguages.h"
#include "game/shop/BuyItemController.h"
#include "game/shop/PageOpenMysteryBox.h"
#include "game/shop/PageSwitch.h"
#include "game/shop/ShopRules.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace game {

// Turns a tap into a purchase in fixed stages: code range, price, coins and stock limit are
// checked first, then come the ad call, the saved payment and the refreshed labels. A refusal
// leaves before anything is spent and borrows the status line, which a timer hands back through
// ReturnValueTotal. The total's wording comes from BuyItemController, so button and entry agree.
// The note's own colour has to be read before the first message paints over it.
void ButtonBuyItem::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, ButtonBuyItem, ButtonClick);
    ENGINE_OP(ops, ButtonBuyItem, ReturnValueTotal);
}

void ButtonBuyItem::OnEnable() {
    // Taken once: if the page were reopened while a message is still showing, a second reading
    // would keep the message colour as the note's own.
    if (colourTaken_) return;
    colourTaken_ = true;
    if (engine::Text* note = textNote.Get()) originColorNote = note->color;
}

void ButtonBuyItem::ShowMessage(const std::string& text) {
    if (engine::Text* note = textNote.Get()) {
        note->SetText(text);
        note->color = colorNotCoin;
    }
    // Restarts the second for each message; otherwise the timer of an earlier one would wipe this
    // one too soon.
    CancelInvoke(&ButtonBuyItem::ReturnValueTotal);
    Invoke(&ButtonBuyItem::ReturnValueTotal, 1.0f);
}

void ButtonBuyItem::ButtonClick() {
    const int language = Modules.indexLanguage;
    if (engine::Text* note = textNote.Get()) note->font = AllLanguages::FontLangB(language);
    Modules.PlayAudioClipFree(Modules.audioButton);
    if (codeItem < shop::kHoverboard || codeItem > shop::kScoreBooster) return;
    const engine::Text* cost = textCost.Get();
    const int price = shop::ReadPrice(cost ? cost->text() : std::string_view{});
    if (!shop::CanPay(Modules.totalCoin, price)) {
        ShowMessage(AllLanguages::shopNotEnough[language]);
        return;
    }
    int* stock = shop::StockOf(Modules, codeItem);
    // A code without a stock counter gives null here and has no limit to reach.
    if (stock && *stock >= shop::LimitOf(Modules, codeItem)) {
        ShowMessage(AllLanguages::shopMaxNumber[language]);
        return;
    }
    TavoGlobal::StartAds().CallAds("nat");
    {
        // Coins and stock reach the disk together: a crash between the two cannot take the
        // coins without the item, or give the item for nothing.
        SaveLoadData::Batch purchase;
        if (stock) *stock = shop::AddCapped(*stock, 1, shop::LimitOf(Modules, codeItem));
        Modules.totalCoin -= price;
        Modules.SaveCoin();
        if (stock) shop::SaveStock(Modules, codeItem);
        // A bought box is owed until its page grants the reward (game/shop/PageOpenMysteryBox).
        if (codeItem == shop::kMysteryBox) {
            // Adds to the count instead of setting it to 1, so a box still owed from before is not
            // lost.
            shop::SaveBoxesOwed(shop::BoxesOwed() + 1);
        }
    }
    if (engine::Text* coin = textCoin.Get()) coin->SetText(std::to_string(Modules.totalCoin));
    if (engine::Text* note = textNote.Get()) note->SetText(BuyItemController::TotalLine(codeItem));
    if (codeItem == shop::kMysteryBox) StartMysteryBoxPage(Modules.containShopItem, "ShopItems");
}

void ButtonBuyItem::ReturnValueTotal() {
    engine::Text* note = textNote.Get();
    if (!note) return;
    note->SetText(BuyItemController::TotalLine(codeItem));
    note->color = originColorNote;
}

} // namespace game
