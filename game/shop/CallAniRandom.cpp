// Random idle moves.
#include "game/shop/CallAniRandom.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/state/Modules.h"

namespace game {

void CallAniRandom::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, CallAniRandom, PlayAnimation);
}

void CallAniRandom::Start() {
    Invoke(&CallAniRandom::PlayAnimation, NextDelay());
}

float CallAniRandom::NextDelay() {
    if (!seeded_) {
        random_.InitState(seed);
        seeded_ = true;
    }
    // The upper end is left out: a draw landing on it takes the lower end instead. A range given
    // the wrong way round, or a negative time, still waits a little rather than firing every step.
    const float lo = std::max(0.1f, std::min(timeRandom.x, timeRandom.y));
    const float hi = std::max(lo, std::max(timeRandom.x, timeRandom.y));
    const float t = random_.Range(lo, hi);
    return t >= hi && hi > lo ? lo : t;
}

void CallAniRandom::PlayAnimation() {
    const engine::Transform* parent = transform().parent();
    const engine::GameObject* menu = Modules.containMainGame.Get();
    if (gameObject()->activeInHierarchy() && parent && parent->gameObject()->activeInHierarchy() && menu &&
        menu->activeInHierarchy())
        if (engine::Animator* a = myAnimator.Get()) a->SetTrigger(nameTrigger);
    Invoke(&CallAniRandom::PlayAnimation, NextDelay());
}

} // namespace game
