// The lamp's colour cycle.
#include "game/world/ChangeLightFence.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// Runs a lamp as a small state machine on a self-renewing timer: two flags record the colour
// showing, and each UpdateNewLight picks the next material and schedules the following change.
void ChangeLightFence::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, ChangeLightFence, UpdateNewLight);
}

void ChangeLightFence::OnEnable() {
    // Enabling again must not reset the colour state or schedule a further change beside the
    // first.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    lightRedNow = true;
    myMesh = gameObject()->GetComponent<engine::MeshRenderer>();
    Invoke(&ChangeLightFence::UpdateNewLight, engine::GetRandom().Range(timeChange.x, timeChange.y));
}

void ChangeLightFence::SetMaterial(const engine::MaterialRef& material) {
    if (engine::MeshRenderer* mesh = myMesh.Get()) mesh->material = material;
}

void ChangeLightFence::UpdateNewLight() {
    if (lightRedNow) {
        SetMaterial(lightGreen);
        lightRedNow = false;
        // Cleared on green, so the next change shows yellow before red.
        lightYellowNow = false;
    } else if (lightYellow) {
        if (lightYellowNow) {
            SetMaterial(lightRed);
            lightRedNow = true;
        } else {
            SetMaterial(lightYellow);
            lightYellowNow = true;
        }
    } else {
        SetMaterial(lightRed);
        lightRedNow = true;
    }
    Invoke(&ChangeLightFence::UpdateNewLight, engine::GetRandom().Range(timeChange.x, timeChange.y));
}

} // namespace game
