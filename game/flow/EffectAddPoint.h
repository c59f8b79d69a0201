// The "+n" pop-up of the counters. A pop-up that has risen is hidden and shown again for the next
// gain under the same parent, so a pick-up makes nothing once a parent has had its pop-ups.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class EffectAddPoint : public engine::Behaviour<EffectAddPoint> {
public:
    float timeLeft = 0; ///< game seconds until the pop-up is put away

    /// Shows "+n" (or "-n") from `original` under `parent` at `location` for `seconds`: an idle
    /// pop-up of `parent` is reused, else a copy is made. Returns the pop-up, or null without a
    /// template.
    static engine::GameObject* Show(const engine::GameObject* original, int pointAdd, engine::Vec3 location,
                                    engine::GameObject* parent, float seconds);

    /// Ready-made idle pop-ups under `parent`, so the first gains of a run make nothing either.
    static void Prewarm(const engine::GameObject* original, engine::GameObject* parent, int count);

    void Update() override;
};

} // namespace game
