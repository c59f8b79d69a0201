// A hoverboard's catalogue entry, on every board template: id, price and description row.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace game {

class SkisController : public engine::Behaviour<SkisController> {
public:
    std::string idSkis = "001"; ///< kept in `codeSkisUse` and `listSkisUnlock`
    float costSkis = 10000;     ///< price in whole coins
    int noteSkis = 0;           ///< row of `heroInfoHoverboard`
    engine::SpriteRef iconSale;
};

} // namespace game
