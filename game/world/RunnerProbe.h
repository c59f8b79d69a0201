// What the track and its objects read about the runner before the runner's own components exist:
// its position and the height of the ground under it. The runner's controller takes these over.
#pragma once

#include "engine/core/Math.h"

namespace game {

/// World position of `Modules.mainCharacter`; the origin when there is none (the runner always
/// stands near the origin, so the track behaves as if it stood in the middle lane).
engine::Vec3 RunnerPosition();

/// Height of the walkable surface under the runner, as the saved track position stores it.
/// Until the runner's own ground probe exists this is 0: the menu then stands the runner on the
/// road, which is where every menu segment's road is.
float RunnerGroundNear();

}  // namespace game
