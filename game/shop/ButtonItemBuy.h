// A run's use button for stock: the head start (a hoverbike flight, only while nothing is overhead
// and, in the guided first run, only at its last step, which it ends) and the score booster (the
// multiplier one higher, not during the guide). Each use is saved at once; the button closes when
// the last one is spent.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class ButtonItemBuy : public engine::Behaviour<ButtonItemBuy> {
public:
    std::string codeItem; ///< "headStart" or "scoreBooster"

    static void DeclareOps(engine::OpTable& ops);
    void ClickButton();
    /// Timed, 1 s after the guide ends: its panel hides and the mission panels show.
    void RemoveGuide();
    /// The other use buttons drop down into the place of this one.
    void AddForeDown();
    /// The end of the closing animation: the button hides.
    void CloseFinished();
};

} // namespace game
