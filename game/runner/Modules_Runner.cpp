// The record's operations that the runner and the main page's input need: the swipe sensitivity
// and the head-start lock.
#include <cmath>

#include "engine/core/Engine.h"
#include "game/flow/PageMainGame.h"
#include "game/state/Modules.h"

namespace game {

void ModulesRecord::UpdateValueSensitivity() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (!engine) return;
    std::vector<PageMainGame*> pages;
    engine->FindObjectsOfType<PageMainGame>(pages, true);
    // Rounded like the slider that stores the value: to the nearest whole number, halves to even.
    const int k = engine::RoundToInt((50.0f - static_cast<float>(valueSensitivity)) / 10.0f * 2.0f);
    for (PageMainGame* page : pages) {
        page->minSwipeDistX = page->originSwipeDistX + static_cast<float>(k);
        page->minSwipeDistY = page->originSwipeDistY + static_cast<float>(k);
    }
}

void ModulesRecord::SetAllowHoverbike(bool valueSet) {
    if (allowUseHoverbike == valueSet) return;
    allowUseHoverbike = valueSet;
}

} // namespace game
