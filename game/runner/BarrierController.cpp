// Obstacle arming and the obstacle's physics step (driving, hiding behind the runner, horn).
#include "game/runner/BarrierController.h"

#include "engine/core/Engine.h"
#include "game/runner/ItemInformation.h"
#include "game/state/Modules.h"
#include "game/world/RunnerProbe.h"

namespace game {

void BarrierController::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, BarrierController, CallStart);
    ENGINE_OP(ops, BarrierController, ResetBarrier);
}

bool BarrierController::StateAllowsArming(float zNear) {
    if (Modules.gameGuide == "YES") return false;
    switch (Modules.statusGame) {
    case StatusGame::play:
        return true;
    // With `useBonus` set, objects arm at any distance. Without it this state shares the rule
    // below, which arms only what lies beyond `rangeTakeOff`.
    case StatusGame::bonusEffect:
        if (Modules.useBonus) return true;
        [[fallthrough]];
    case StatusGame::flyScene:
    case StatusGame::menu:
    case StatusGame::start:
        return zNear > Modules.rangeTakeOff;
    default:
        return false;
    }
}

// Activation comes before `CallStart`, which may still hide the object again: an alternative
// obstacle repeats the state check and its own chance roll, and can hand over to its own
// `objectOther` in turn.
void BarrierController::ArmAlternative(engine::GameObject* other) {
    if (!other) return;
    other->SetActive(true);
    if (auto* barrier = other->GetComponent<BarrierController>()) {
        barrier->CallStart();
    } else if (auto* item = other->GetComponent<ItemInformation>()) {
        item->CallStart();
    } else {
        for (engine::Transform* child : other->transform().children()) {
            child->gameObject()->SetActive(true);
            if (auto* childItem = child->gameObject()->GetComponent<ItemInformation>())
                childItem->CallStart();
        }
    }
}

void BarrierController::CallStart() {
    engine::GameObject* self = gameObject();
    const float zNear = transform().position().z - lengthBarrier * 0.5f;
    // A refusal by the game state hides the obstacle without trying `objectOther`; only a lost
    // chance roll brings in the alternative.
    if (!StateAllowsArming(zNear)) {
        self->SetActive(false);
        return;
    }
    // A jetpack or hoverbike flies over everything short; leave it out rather than draw it below.
    if ((Modules.useRocket || Modules.useCable) && lengthBarrier <= 3.0f) {
        self->SetActive(false);
        return;
    }
    if (engine::GetRandom().Range(0, 100) < percentShow) {
        self->SetActive(true);
        if (listLights) listLights->SetActive(false);
        statusPlay = false;
        startNow = true;
        return;
    }
    ArmAlternative(objectOther.Get());
    self->SetActive(false);
}

// Only the flag changes: the object stays visible where it is, and `FixedUpdate` neither drives,
// sounds nor hides it until `CallStart` arms it again.
void BarrierController::ResetBarrier() {
    startNow = false;
}

void BarrierController::FixedUpdate() {
    if (!startNow || Modules.statusGame != StatusGame::play) return;
    engine::Transform& t = transform();
    engine::Vec3 local = t.localPosition();
    const float z = t.position().z;
    const float zNear = z - lengthBarrier * 0.5f;
    if (zNear <= Modules.rangeRunObj && speedMove != 0) {
        // `speedMove` is already a distance per physics step, so no delta time is applied.
        local.z += speedMove * Modules.speedGame;
        t.SetLocalPosition(local);
    }
    // True once the far end is `rangeHireBack + farMoreHide` behind z = 0. With length 10 and a
    // sum of 25, that is `zNear` at -35 and the far end at -25.
    if (zNear <= -lengthBarrier - Modules.rangeHireBack - farMoreHide) {
        gameObject()->SetActive(false);
        return;
    }
    if (statusPlay || t.position().z > distancePlay) return;
    // Set before the position and chance tests, so a failed check is not retried on later steps of
    // this pass.
    statusPlay = true;
    const engine::Vec3 runner = RunnerPosition();
    const engine::Vec3 self = t.position();
    if (std::fabs(runner.y - self.y) < 7 && std::fabs(runner.x - self.x) < 5 &&
        engine::GetRandom().Range(0, 100) < percentPlay) {
        Modules.PlayAudioClipFree(audioHorn);
        if (listLights) listLights->SetActive(true);
    }
}

} // namespace game
