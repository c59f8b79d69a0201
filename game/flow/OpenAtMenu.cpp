// Opening a dialog at the first menu.
#include "game/flow/OpenAtMenu.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/flow/MessagePauseGame.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/locale/MessageListLanguage.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"

namespace game {

bool OpenAtMenu::KnownDialog(std::string_view name) {
    return name == "settings" || name == "rate" || name == "pause" || name == "countdown" ||
           name == "saveme" || name == "balloon" || name == "bonusroad";
}

void OpenAtMenu::RunMoment() {
    if (momentDone_ || Modules.statusGame != StatusGame::play) return;
    playedSeconds_ += engine::GetTime().deltaTime;
    if (playedSeconds_ < 1.0f) return;
    momentDone_ = true;
    PageMainGame* page = PageMainGame::Find();
    engine::GameObject* runner = Modules.mainCharacter.Get();
    HeroController* hero = runner ? runner->GetComponent<HeroController>() : nullptr;
    if (!page || !hero) return;
    if (dialog == "pause" || dialog == "countdown") {
        page->ButtonPauseGameClick();
        if (dialog == "countdown")
            if (engine::GameObject* box = page->mesPauseGame.Get())
                if (auto* pause = box->GetComponent<MessagePauseGame>()) pause->ButtonCloseClick();
    } else if (dialog == "saveme") {
        Modules.totalKey = std::max(Modules.totalKey, 1);
        hero->ColliderWithBarrier(TypeFalling::front);
    } else if (dialog == "balloon") {
        hero->RunFunctionItem(TypeItems::balloon, 0, false);
    } else if (dialog == "bonusroad") {
        hero->RunFunctionItem(TypeItems::roadBonus, 0, false);
    }
}

void OpenAtMenu::Update() {
    if (done_) {
        RunMoment();
        return;
    }
    if (Modules.statusGame != StatusGame::menu) return;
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
    else if (KnownDialog(dialog))
        page->ClickPlayGame(false);
}

} // namespace game
