// What a mystery-box reward model stands for: its row of the prize name and description tables
// and the range its amount is drawn from.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ItemBonusInformation : public engine::Behaviour<ItemBonusInformation> {
public:
    int indexInfo = 0;      ///< row of `otherNameItemBonus` / `otherInfoItemBonus`
    engine::Vec2 valueItem; ///< amount range, both bounds included
};

} // namespace game
