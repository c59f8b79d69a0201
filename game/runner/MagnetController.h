// Pulls coins in: on the magnet model it draws every coin in range to itself; on the shoes and on
// the board it only takes the coins the runner passes over, and gives way to the magnet.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

enum class TypeMagnet : int32_t {
    magnet = 0,     ///< every coin within reach flies to it
    sneaker = 1,    ///< coins passed over; idle while the magnet is on
    hoverboard = 2, ///< coins passed over; idle while the magnet or the shoes are on
};

class MagnetController : public engine::Behaviour<MagnetController> {
public:
    float radiusMagnet = 10; ///< reach, units
    float speedMove = 0.1f;  ///< a pulled coin's speed, units per physics step
    float radiusEnd = 0.1f;  ///< a coin this close has arrived
    TypeMagnet typeMagnet = TypeMagnet::magnet;
    float oldTime = -1; ///< game time of the last search

    void FixedUpdate() override;

private:
    std::vector<engine::Collider*> found_;
};

} // namespace game
