// Fog that closes in and a background city that fades while the runner rises on a balloon. On the
// main camera; the runner enables it when a balloon flight starts and resets and disables it on
// landing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace game {

class ChangeHeightFog : public engine::Behaviour<ChangeHeightFog> {
public:
    float maxHeight = 50;                               ///< runner height at which the fog is at its closest
    engine::Vec2 fogOrigin{70, 130};                    ///< normal fog start (x) and end (y), units
    engine::Vec2 fogMinValue{0, 30};                    ///< closest fog start and end
    engine::MaterialRef matBGFakeCity;                  ///< the background city's material
    engine::Color colorOrigin = engine::Color::White(); ///< its normal colour

    static void DeclareOps(engine::OpTable& ops);
    /// Normal fog and city colour.
    void ResetValue();
    void FixedUpdate() override;
};

} // namespace game
