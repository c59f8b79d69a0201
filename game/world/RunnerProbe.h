// What the track and its objects read about the runner: its position and the height of the
// ground under it, whether or not a runner is there (the track preview runs without one).
#pragma once

#include "engine/core/Math.h"

namespace game {

/// World position of `Modules.mainCharacter`; the origin when there is none (the runner always
/// stands near the origin, so the track behaves as if it stood in the middle lane).
engine::Vec3 RunnerPosition();

/// Height of the walkable surface under the runner, as the saved track position stores it: the
/// runner's own ground probe, or 0 (the road) without a runner.
float RunnerGroundNear();

} // namespace game
