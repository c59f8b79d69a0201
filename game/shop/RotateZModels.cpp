// The board thumbnail's spin.
#include "game/shop/RotateZModels.h"

#include "engine/core/Engine.h"

namespace game {

// The ops are declared under the methods' own names, StartRotate and StopRotate.
void RotateZModels::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, RotateZModels, StartRotate);
    ENGINE_OP(ops, RotateZModels, StopRotate);
}

void RotateZModels::StartRotate() {
    startStatus = true;
}

void RotateZModels::StopRotate() {
    startStatus = false;
    // The rest angles are written outright instead of turning back step by step, so repeated
    // starts and stops leave no drift.
    transform().SetLocalEulerAngles(originAngle);
}

void RotateZModels::FixedUpdate() {
    if (!startStatus) return;
    engine::Transform& t = transform();
    // The step is multiplied on the right, so it turns about the model's own z axis.
    t.SetLocalRotation(t.localRotation() *
                       engine::Quat::Euler({0, 0, speedRotate * engine::GetTime().fixedDeltaTime}));
}

} // namespace game
