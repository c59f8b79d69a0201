// One upgrade entry of the shop: its level bar (the fill is level / maxLevelItem) and the price of
// its next level (doubling from 500, at most `maxCost`).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class UpgradesController : public engine::Behaviour<UpgradesController> {
public:
    int codeItem = 0;                         ///< an upgrade code, 0..5 (game/shop/ShopRules.h)
    engine::Ref<engine::Image> progressBox;   ///< the level bar, filled by level
    engine::Ref<engine::Text> textCost;       ///< the price label
    engine::Ref<engine::GameObject> textNote; ///< the error note, hidden when first enabled
    float maxCost = 256000;

    static void DeclareOps(engine::OpTable& ops);
    /// Price and bar from the saved level.
    void LoadDataNow();

    void OnEnable() override;

private:
    bool firstEnable_ = true;
};

} // namespace game
