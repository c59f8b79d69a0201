// Moving between the page containers.
#include "game/shop/PageSwitch.h"

#include "game/flow/PageMainGame.h"
#include "game/state/Modules.h"

namespace game {

void SwitchPage(const engine::Ref<engine::GameObject>& show, const engine::Ref<engine::GameObject>& hide) {
    if (engine::GameObject* s = show.Get()) s->SetActive(true);
    if (engine::GameObject* h = hide.Get(); h && h != show.Get()) h->SetActive(false);
}

void ReturnToMainPage(const engine::Ref<engine::GameObject>& from, bool play) {
    if (play) Modules.autoTapPlay = true;
    SwitchPage(Modules.containMainGame, from);
    PageMainGame* page = PageMainGame::Find();
    if (!page) return;
    if (Modules.statusGame == StatusGame::over)
        page->ResetGame();
    else if (play)
        page->CheckTapNow();
}

void OpenLeaderboardPage(const engine::Ref<engine::GameObject>& from) {
    engine::GameObject* board = Modules.containAchievement.Get();
    engine::GameObject* camera = board ? board->FindChild("MainCamera") : nullptr;
    if (camera) {
        SwitchPage(Modules.containAchievement, from);
        camera->SendMessage("CallStart");
        return;
    }
    // A scene without the leaderboard page: the way home, so a run's end never leaves a blank screen.
    ReturnToMainPage(from, false);
}

} // namespace game
