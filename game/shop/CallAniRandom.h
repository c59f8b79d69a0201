// Fires an animator trigger at random intervals while the menu is shown: the small idle moves
// that keep the menu alive between taps. Its draws come from a generator of its own, so a
// flourish on the menu never changes the track a run is dealt.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace engine {
class Animator;
}

namespace game {

class CallAniRandom : public engine::Behaviour<CallAniRandom> {
public:
    engine::Ref<engine::Animator> myAnimator;
    std::string nameTrigger = "TriPlay";
    engine::Vec2 timeRandom{1, 5}; ///< seconds between moves, from x (inclusive) to y (exclusive)
    uint64_t seed = 1;             ///< of this component's own generator

    static void DeclareOps(engine::OpTable& ops);
    /// Schedules the first move (the first time the object is shown).
    void Start() override;
    /// Fires the trigger when this object, its parent and the main page are all shown, then
    /// schedules the next move either way.
    void PlayAnimation();
    /// The delay to the next move.
    float NextDelay();

private:
    engine::Random random_;
    bool seeded_ = false;
};

} // namespace game
