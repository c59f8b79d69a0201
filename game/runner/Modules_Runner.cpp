// The record's operations that the runner and the main page's input need: the swipe sensitivity
// (applied by the main page) and the head-start lock.
#include "game/flow/PageMainGame.h"
#include "game/state/Modules.h"

namespace game {

void ModulesRecord::UpdateValueSensitivity() {
    if (PageMainGame* page = pageMainGame.Get()) page->UpdateValueSensitivity();
}

void ModulesRecord::SetAllowHoverbike(bool valueSet) {
    if (allowUseHoverbike == valueSet) return;
    allowUseHoverbike = valueSet;
    if (PageMainGame* page = pageMainGame.Get()) page->ShowHeadStartLock(!valueSet);
}

} // namespace game
