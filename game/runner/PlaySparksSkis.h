// The sparks a hoverboard throws while it rides along a wall, one emitter on either side.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class PlaySparksSkis : public engine::Behaviour<PlaySparksSkis> {
public:
    engine::Ref<engine::ParticleSystem> parLeft, parRight;

    /// Starts the sparks of one side again from the beginning.
    void PlayParticle(bool leftSide);
};

} // namespace game
