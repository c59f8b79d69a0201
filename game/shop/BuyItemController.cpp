// The total line of a single-use entry.
#include "game/shop/BuyItemController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/locale/AllLanguages.h"
#include "game/shop/ShopRules.h"
#include "game/state/Modules.h"

namespace game {

// Builds the status text of an entry from the live stock and the chosen language. TotalLine is
// static and needs no component, so the buy button can use it for its own note after a purchase or
// a message.
void BuyItemController::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, BuyItemController, LoadDataNow);
}

std::string BuyItemController::TotalLine(int codeItem) {
    const int language = Modules.indexLanguage;
    if (codeItem == shop::kMysteryBox) return AllLanguages::shopUseRight[language];
    const int* total = shop::StockOf(Modules, codeItem);
    // A code without a stock counter reads as 0 instead of following a null pointer.
    return AllLanguages::shopTotal[language] + " " + std::to_string(total ? *total : 0);
}

void BuyItemController::LoadDataNow() {
    engine::Text* text = textTotal.Get();
    if (!text) return;
    text->font = AllLanguages::FontLangB(Modules.indexLanguage);
    text->SetText(TotalLine(codeItem));
}

} // namespace game
