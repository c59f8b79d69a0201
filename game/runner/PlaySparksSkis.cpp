// Wall-ride sparks.
#include "game/runner/PlaySparksSkis.h"

#include "engine/render/ParticleSystem.h"

namespace game {

// Stops the chosen side's emitter before playing it, so sparks already running restart; an unset
// emitter is skipped.
void PlaySparksSkis::PlayParticle(bool leftSide) {
    engine::ParticleSystem* sparks = (leftSide ? parLeft : parRight).Get();
    if (!sparks) return;
    sparks->Stop(true);
    sparks->Play();
}

} // namespace game
