// One upgrade entry.
#include "game/shop/UpgradesController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/ShopRules.h"
#include "game/state/Modules.h"

namespace game {

void UpgradesController::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, UpgradesController, LoadDataNow);
}

void UpgradesController::OnEnable() {
    // Later enables refresh nothing, so whoever changes the level must call LoadDataNow.
    if (!firstEnable_) return;
    firstEnable_ = false;
    LoadDataNow();
    if (engine::GameObject* note = textNote.Get()) note->SetActive(false);
}

void UpgradesController::LoadDataNow() {
    const int* levelField = shop::LevelOf(Modules, codeItem);
    // A code outside 0..5 shows as level 0: an empty bar and the first price.
    const int level = levelField ? *levelField : 0;
    if (engine::Text* cost = textCost.Get())
        cost->SetText(std::to_string(shop::UpgradePrice(level, maxCost)));
    if (engine::Image* bar = progressBox.Get()) {
        // At least 1, so the division below is never by zero. Level 3 of 10 fills 0.3, and a level
        // above the top stays at a full bar.
        const int top = std::max(Modules.maxLevelItem, 1);
        bar->fillAmount = std::clamp(static_cast<float>(level) / static_cast<float>(top), 0.0f, 1.0f);
    }
}

} // namespace game
