// Spins its object about its own z axis at `speedRotate` degrees per second, in physics steps (so
// it stands still while the game is paused).
#pragma once

#include "engine/core/Component.h"

namespace game {

class RotateQuads : public engine::Behaviour<RotateQuads> {
public:
    float speedRotate = 100; ///< degrees per second; = 100

    void FixedUpdate() override;
};

} // namespace game
