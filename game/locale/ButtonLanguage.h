// One row of the language list: clicking it asks the list to switch to its language.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class ButtonLanguage : public engine::Behaviour<ButtonLanguage> {
public:
    int indexLang = 0;
    engine::Ref<engine::GameObject> listLanguageBox; ///< the list dialog

    static void DeclareOps(engine::OpTable& ops);
    /// Sends "ChangeLanguage" with `indexLang` to the list dialog.
    void ClickButton();
};

} // namespace game
