// What one contact of the runner's collider means, as the contact sorting reads it.
#pragma once

#include <cstdint>

namespace game {

enum class TypeCollider : int32_t {
    top = 0,    ///< never produced by the sorting
    bottom = 1, ///< standing on the object (a landing)
    right = 2,  ///< the object touched the runner's right side
    left = 3,   ///< the object touched the runner's left side
    front = 4,  ///< head-on
    slower = 5, ///< the object only slows the runner
};

} // namespace game
