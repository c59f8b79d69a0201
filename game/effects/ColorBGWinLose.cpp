// The win/lose colours.
#include "game/effects/ColorBGWinLose.h"

#include "engine/render/Material.h"

namespace game {

void ColorBGWinLose::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, ColorBGWinLose, SetColor);
}

void ColorBGWinLose::SetColor(bool winStatus) {
    // Each material is checked on its own, and the colour goes into the shared material, so other
    // holders of it change too.
    if (matBackground) matBackground->color = winStatus ? winBackground : loseBackground;
    if (matGlow) matGlow->color = winStatus ? winGlow : loseGlow;
}

} // namespace game
