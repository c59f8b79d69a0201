// The runner's position and ground height as the track sees them.
#include "game/world/RunnerProbe.h"

#include "engine/core/GameObject.h"
#include "game/state/Modules.h"

namespace game {

engine::Vec3 RunnerPosition() {
    if (const engine::GameObject* runner = Modules.mainCharacter.Get()) return runner->transform().position();
    return engine::Vec3::Zero();
}

float RunnerGroundNear() { return 0.0f; }

}  // namespace game
