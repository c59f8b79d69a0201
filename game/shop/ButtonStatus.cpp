// A button's enabled and disabled looks.
#include "game/shop/ButtonStatus.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Switches a button between its two looks by setting the interactable flag and the colours
// together, so look and behaviour stay in step. The Button is found on the same object, while
// background, text and icon are references; a part that is not there is skipped. Both methods can
// be repeated without harm, as they set fixed values.
void ButtonStatus::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, ButtonStatus, Enable);
    ENGINE_OP(ops, ButtonStatus, Disable);
}

void ButtonStatus::Enable() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->interactable = true;
    if (engine::Image* back = myBackground.Get()) back->color = enableColorBackground;
    if (engine::Text* text = myText.Get()) text->color = enableColorText;
    if (engine::Image* icon = myIcon.Get()) icon->color = enableColorText;
}

void ButtonStatus::Disable() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->interactable = false;
    if (engine::Image* back = myBackground.Get()) back->color = disableColorBackground;
    if (engine::Text* text = myText.Get()) text->color = disableColorBackground;
    if (engine::Image* icon = myIcon.Get()) icon->color = disableColorBackground;
}

} // namespace game
