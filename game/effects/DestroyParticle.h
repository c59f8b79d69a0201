// A one-shot effect that sounds once and goes away by itself: when first enabled it plays `sound`
// (or one drawn from `listSound`), then destroys its object after `timeMore` seconds plus the main
// duration of its particle system. A negative `timeMore` keeps the object.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace game {

class DestroyParticle : public engine::Behaviour<DestroyParticle> {
public:
    engine::AudioClipRef sound;                  ///< played when `listSound` is empty
    std::vector<engine::AudioClipRef> listSound; ///< one is drawn uniformly when not empty; = empty
    float timeMore = 0;                          ///< seconds beyond the particles' duration; < 0 keeps; = 0

    void OnEnable() override;

private:
    bool enabledOnce_ = false;
};

} // namespace game
