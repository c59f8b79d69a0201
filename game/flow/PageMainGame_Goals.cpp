// The main page's doors to the daily mission and challenge dialogs.
#include "engine/core/Engine.h"
#include "game/ads/TavoGlobal.h"
#include "game/flow/DialogAnimation.h"
#include "game/flow/PageMainGame.h"
#include "game/missions/DailyGoalDialog.h"
#include "game/state/Modules.h"

namespace game {

namespace {

// Both goal buttons pass through here. A missing box, a status other than the menu, another shown
// dialog or a page without the `Controller` component ends the call before the sound, so a refused
// press changes nothing.
template <class Controller>
void OpenGoalDialog(PageMainGame& page, engine::GameObject* box) {
    if (!box || Modules.statusGame != StatusGame::menu || !page.CheckNoMessageShow()) return;
    auto* dialog = page.gameObject()->GetComponent<Controller>();
    if (!dialog) return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    // The language goes first, while the box is still inactive, so the dialog appears with its
    // texts already updated.
    dialog->UpdateLanguage();
    box->SetActive(true);
    TavoGlobal::StartAds().CallAds("pat2");
    OpenDialog(box);
}

} // namespace

void PageMainGame::DeclareGoalsOps(engine::OpTable& ops) {
    ENGINE_OP(ops, PageMainGame, ButtonMissionsClick);
    ENGINE_OP(ops, PageMainGame, ButtonChallengeClick);
}

void PageMainGame::ButtonMissionsClick() {
    OpenGoalDialog<MissionsController>(*this, missionsBox.Get());
}

void PageMainGame::ButtonChallengeClick() {
    OpenGoalDialog<ChallengeController>(*this, challengeBox.Get());
}

} // namespace game
