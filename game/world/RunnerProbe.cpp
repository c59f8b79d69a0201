// The runner's position and ground height as the track sees them.
#include "game/world/RunnerProbe.h"

#include "engine/core/GameObject.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"

namespace game {

engine::Vec3 RunnerPosition() {
    if (const engine::GameObject* runner = Modules.mainCharacter.Get()) return runner->transform().position();
    return engine::Vec3::Zero();
}

float RunnerGroundNear() {
    engine::GameObject* runner = Modules.mainCharacter.Get();
    HeroController* hero = runner ? runner->GetComponent<HeroController>() : nullptr;
    return hero ? hero->GetGroundNear() : 0.0f;
}

} // namespace game
