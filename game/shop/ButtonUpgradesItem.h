// The buy button of one upgrade: pays the price on its label for the next level, saves coins and
// level in one flush and refreshes its entry (the `UpgradesController` on its grandparent). Not
// enough coins or the top level show a red note over the level bar for a second.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

class ButtonUpgradesItem : public engine::Behaviour<ButtonUpgradesItem> {
public:
    int codeItem = 0;                            ///< an upgrade code, 0..5
    engine::Ref<engine::GameObject> progressBox; ///< the level bar's object
    engine::Ref<engine::Text> textCost;
    engine::Ref<engine::Text> textNote; ///< the error note
    engine::Ref<engine::Text> textCoin; ///< the page's coin label
    engine::Color colorError{1, 0, 0, 1};
    engine::Color originColorNote = engine::Color::White();

    static void DeclareOps(engine::OpTable& ops);
    void ButtonClick();
    /// The note in red instead of the level bar, for a second.
    void ShowError(const std::string& text);
    /// Timed: the bar again, the note hidden and cleared.
    void ReturnValueTotal();
};

} // namespace game
