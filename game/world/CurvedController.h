// The world bend's slow wander: each of its four channels (bend x, bend y, bias x, bias y) drifts
// at a speed proportional to the game speed in a random direction until it meets a bound, rests
// there for one physics step and draws a new direction. On the object carrying the world bend.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class WorldBend;
}

namespace game {

class CurvedController : public engine::Behaviour<CurvedController> {
public:
    engine::Ref<engine::WorldBend> myCurved; ///< found on this object when first enabled
    float maxXBend = 0, minXBend = 0, maxYBend = 0, minYBend = 0;
    float maxXBias = 0, minXBias = 0, maxYBias = 0, minYBias = 0;
    engine::Vec2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f}; ///< step range per physics step
    engine::Vec2 speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};
    bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
    float valueXBend = 0, valueYBend = 0, valueXBias = 0, valueYBias = 0;

    void OnEnable() override;
    void FixedUpdate() override;

private:
    bool enabledOnce_ = false;
};

} // namespace game
