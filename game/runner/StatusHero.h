// The runner's state, shared with the chaser, which replays it a few physics steps later.
#pragma once

#include <cstdint>

namespace game {

enum class StatusHero : int32_t {
    idle = 0, ///< never set during a run
    run = 1,
    jump = 2,  ///< a jump by swipe
    down = 3,  ///< never set: the roll keeps the previous state
    left = 4,  ///< never set
    right = 5, ///< never set
    fall = 6,  ///< the falling pose
    fallA = 7, ///< crashed head-on (front or back)
    fallB = 8, ///< crashed while pushed back, or stopped at the end of a duel
    fallC = 9, ///< caught by the chaser
};

} // namespace game
