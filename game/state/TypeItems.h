// The kinds of item on the track; also the code of the run's timer panels and of the shop's stock.
#pragma once

#include <cstdint>

namespace game {

/// The numbers are stored and sent (panel codes, stock codes), so they never change.
enum class TypeItems : int32_t {
    coin = 0,
    key = 1,
    sneaker = 2,
    magnet = 3,
    jetpack = 4,
    trampoline = 5,
    xpoint = 6,
    hoverboard = 7,
    scoreBooster = 8,
    headStart = 9,
    mysteryBox = 10,
    hoverbike = 11,
    balloon = 12,
    missions = 13,
    challenge = 14,
    nextGate = 15,
    roadBonus = 16,
    boxBonus = 17,
    startTunner = 18,
    endTunner = 19,
};

} // namespace game
