// The language list's row button.
#include "game/locale/ButtonLanguage.h"

#include "engine/core/GameObject.h"

namespace game {

// Passes a click on a language row to the list dialog by message name; a row with no dialog set
// ignores clicks.
void ButtonLanguage::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, ButtonLanguage, ClickButton);
}

void ButtonLanguage::ClickButton() {
    if (engine::GameObject* box = listLanguageBox.Get()) box->SendMessage("ChangeLanguage", indexLang);
}

} // namespace game
