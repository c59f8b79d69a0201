// The buy button of one single-use entry of the shop (hoverboard, mystery box, head start, score
// booster): the price is the text of its price label; not enough coins or a full stock show a red
// message for a second; a purchase pays, adds one and saves coins and stock in one flush. The
// mystery box is opened at once on its page, which comes back to the shop.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class ButtonBuyItem : public engine::Behaviour<ButtonBuyItem> {
public:
    int codeItem = 0;                   ///< a stock code (game/shop/ShopRules.h)
    engine::Ref<engine::Text> textCost; ///< the price label; its text is the price
    engine::Ref<engine::Text> textNote; ///< the status line
    engine::Ref<engine::Text> textCoin; ///< the page's coin label
    engine::Color colorNotCoin{1, 0, 0, 1};
    engine::Color originColorNote = engine::Color::White(); ///< the note's colour, taken when first enabled

    static void DeclareOps(engine::OpTable& ops);
    /// The button: buy, or say why not.
    void ButtonClick();
    /// Timed, 1 s after a message: the status line shows the total again in its own colour.
    void ReturnValueTotal();

    void OnEnable() override;

private:
    void ShowMessage(const std::string& text);
    bool colourTaken_ = false;
};

} // namespace game
