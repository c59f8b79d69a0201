// A sky tile of the bonus road. Landed on, it sags, springs back, and a moment later drops away
// into the clouds; while it drops the runner's ground probe no longer counts it as ground, so a
// runner still standing on it falls (and the fall ends the bonus road).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
struct Collision;
} // namespace engine

namespace game {

class BonusRoadDown : public engine::Behaviour<BonusRoadDown> {
public:
    engine::Ref<engine::GameObject> parentTran;      ///< what moves (the tile; its own object when empty)
    engine::Vec2 timeFall{0.1f, 0.5f};               ///< the random wait before the drop, seconds
    float timeDownStart = 0.2f, speedDownStart = 16; ///< the sag: seconds, units per second down
    float timeDownEnd = 0.4f, speedDownEnd = 8;      ///< the spring back: seconds, units per second up
    float timeDownTrap = 2, speedDownTrap = 70;      ///< the drop: seconds, units per second down
    int percentPlay = 100;                           ///< chance in percent that a landing sets it off
    bool statusRun = false;                          ///< set off
    float runStart = 0, runEnd = 0, runTrap = 0;
    bool startRunStart = false, startRunEnd = false, startRunTrap = false;

    static void DeclareOps(engine::OpTable& ops);
    /// Timed: the drop begins.
    void StartTrap();
    /// True while the tile drops away.
    bool GetStatusTrap() const { return startRunTrap; }

    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Move(float dy);
};

} // namespace game
