// The background and glow colours of the duel's result: a win and a loss each have their own.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
}

namespace game {

class ColorBGWinLose : public engine::Behaviour<ColorBGWinLose> {
public:
    std::shared_ptr<engine::Material> matBackground, matGlow;
    engine::Color winBackground, loseBackground, winGlow, loseGlow;

    static void DeclareOps(engine::OpTable& ops);
    /// Colours both materials for a win (true) or a loss; a missing material is left alone.
    void SetColor(bool winStatus);
};

} // namespace game
