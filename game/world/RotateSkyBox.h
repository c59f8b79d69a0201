// Turns the sky with game time, unless the player asked for reduced effects.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

class RotateSkyBox : public engine::Behaviour<RotateSkyBox> {
public:
    engine::MaterialRef myMatSky; ///< the sky material ("_Rotation" in degrees)
    float speed = 1.0f;           ///< degrees per second of game time

    void Update() override;
};

} // namespace game
