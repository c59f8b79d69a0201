// The kinds of the runner's clips. The value ranges carry meaning: 2-10 are running loops, 12-19
// jumps, 20-26 falls, and 12-26 together the airborne clips.
#pragma once

#include <cstdint>

namespace game {

// Numbers the clip kinds in one unbroken sequence, so that the helpers below can sort a clip by
// comparing it with the first and last kind of a group. The order is therefore part of the
// meaning: a kind inserted inside or before a group shifts the numbers after it.
enum class TypeAniRun : int32_t {
    none = 0,
    idleMenu,
    runNormal,
    runMagnet,
    runSkis,
    runSkisMagnet,
    runRocket,
    runRocketMagnet,
    runCable,
    runCableMagnet,
    runJumper,
    runBonus,
    jumpNormal,
    jumpPower,
    jumpMagnet,
    jumpMagnetPower,
    jumpSkis,
    jumpSkisPower,
    jumpSkisMagnet,
    jumpSkisMagnetPower,
    fallNormal,
    fallMagnet,
    fallSkis,
    fallSkisMagnet,
    fallRocket,
    fallCable,
    fallJumper,
    moveNormalLeft,
    moveMagnetLeft,
    moveSkisLeft,
    moveSkisMagnetLeft,
    moveRocketLeft,
    moveRocketMagnetLeft,
    moveCableLeft,
    moveCableMagnetLeft,
    moveNormalRight,
    moveMagnetRight,
    moveSkisRight,
    moveSkisMagnetRight,
    moveRocketRight,
    moveRocketMagnetRight,
    moveCableRight,
    moveCableMagnetRight,
    downNormal,
    downMagnet,
    downSkis,
    downSkisMagnet,
    callSkis,
    balloonUp,
    balloonDown,
    balloonDriver,
    seeSideLeft,
    seeSideRight,
    wallLeftSkis,
    wallRightSkis,
    wallLeftSkisMagnet,
    wallRightSkisMagnet,
    dieFront,
    dieBack,
    dieBackScene,
    dieCatch,
};
// Stops the build when a kind is added or removed before dieCatch, but does not notice two kinds
// changing places.
static_assert(static_cast<int>(TypeAniRun::dieCatch) == 60, "61 clip kinds, numbered as stored");

// runBonus is 11, just past runJumper at 10, so it does not count as a running loop.
inline bool IsRunLoop(TypeAniRun t) {
    return t >= TypeAniRun::runNormal && t <= TypeAniRun::runJumper;
}
inline bool IsJumpClip(TypeAniRun t) {
    return t >= TypeAniRun::jumpNormal && t <= TypeAniRun::jumpSkisMagnetPower;
}
// Relies on the falls following the jumps directly, 19 then 20.
inline bool IsAirborneClip(TypeAniRun t) {
    return t >= TypeAniRun::jumpNormal && t <= TypeAniRun::fallJumper;
}

} // namespace game
