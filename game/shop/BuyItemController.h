// The total line of one single-use entry of the shop: "Total: n" (the mystery box says it is
// opened at once instead).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class BuyItemController : public engine::Behaviour<BuyItemController> {
public:
    int codeItem = 0; ///< a stock code (game/shop/ShopRules.h)
    engine::Ref<engine::Text> textTotal;

    static void DeclareOps(engine::OpTable& ops);
    /// Writes the line in the chosen language.
    void LoadDataNow();
    /// The line of a stock code: `shopTotal`, a space and the total (code 3: `shopUseRight`).
    static std::string TotalLine(int codeItem);
};

} // namespace game
