// Spins a board thumbnail about its own z axis while its list entry is highlighted, in physics
// steps (so it stands still while the game is paused), and puts it back at rest when stopped.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class RotateZModels : public engine::Behaviour<RotateZModels> {
public:
    float speedRotate = 100;  ///< degrees per second; = 100
    bool startStatus = false; ///< spinning now
    engine::Vec3 originAngle; ///< rest orientation, local Euler angles in degrees; = 0

    static void DeclareOps(engine::OpTable& ops);
    void StartRotate();
    /// Stops and snaps back to `originAngle`.
    void StopRotate();

    void FixedUpdate() override;
};

} // namespace game
