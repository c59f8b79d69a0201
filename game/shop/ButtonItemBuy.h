// A run's use button for stock: the head start (a hoverbike flight, only while nothing is overhead
// and, in the guided first run, only at its last step, which it ends) and the score booster (the
// multiplier one higher, not during the guide). Each use is saved at once; the button closes when
// the last one is spent.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

/// The run's use buttons stand in a column, this far apart (canvas units).
constexpr float kUseButtonPitch = 120;

/// The floor under the column of use buttons in `container` (made when missing: the menu reset
/// clears the container), so that a button pushed down comes to rest in the lowest place.
void EnsureUseButtonFloor(engine::GameObject* container);

class ButtonItemBuy : public engine::Behaviour<ButtonItemBuy> {
public:
    std::string codeItem; ///< "headStart" or "scoreBooster"

    static void DeclareOps(engine::OpTable& ops);
    void ClickButton();
    /// Timed, 1 s after the guide ends: its panel hides and the mission panels show.
    void RemoveGuide();
    /// Pushes the other use buttons down with a 2D force; they fall into the place freed below
    /// them and stop on the button or the floor under it.
    void AddForeDown();
    /// The end of the closing animation: the button hides.
    void CloseFinished();
};

} // namespace game
