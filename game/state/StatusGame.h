// The game's top-level state, held in `Modules.statusGame`.
#pragma once

#include <cstdint>

namespace game {

/// Who sets each value: `menu` the menu reset; `start` the tap that begins the intro walk; `play` the
/// end of the intro walk, a revive and the return from a balloon or bonus-road transition; `pause`
/// nobody (pausing stops time instead); `flyScene` boarding a balloon; `over` a fatal crash or a fall
/// out of the world; `bonusEffect` entering or leaving the bonus road; `stop` the end of a
/// multiplayer race.
enum class StatusGame : int32_t {
    menu = 0,
    start = 1,
    play = 2,
    pause = 3,
    flyScene = 4,
    over = 5,
    bonusEffect = 6,
    stop = 7,
};

} // namespace game
