// Opening a dialog at the first menu.
#include "game/flow/OpenAtMenu.h"

#include "engine/core/GameObject.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/locale/MessageListLanguage.h"
#include "game/state/Modules.h"

namespace game {

bool OpenAtMenu::KnownDialog(std::string_view name) {
    return name == "settings" || name == "rate";
}

void OpenAtMenu::Update() {
    if (done_ || Modules.statusGame != StatusGame::menu) return;
    PageMainGame* page = PageMainGame::Find();
    if (!page || !Modules.mainCharacter) return;
    const engine::GameObject* menu = page->containUIMenu.Get();
    if (!menu || !menu->activeInHierarchy()) return;
    done_ = true;
    if (const int index = AllLanguages::IndexOfLangShort(language); index >= 0) {
        Modules.indexLanguage = index;
        page->ChangeAllLanguage();
    }
    if (dialog == "settings")
        page->ButtonSettingClick();
    else if (dialog == "rate")
        page->ButtonRateClick();
}

} // namespace game
