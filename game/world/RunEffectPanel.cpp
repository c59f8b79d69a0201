// The transition panel's open and close.
#include "game/world/RunEffectPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

// Drives the panel through animator triggers, skipping any step whose component is absent. Start
// opens the panel and schedules its destruction only when startOpen is set, so a panel activated
// just for CallClose needs startOpen false, or it would be told to open and then be destroyed.
void RunEffectPanel::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, RunEffectPanel, CallClose);
    ENGINE_OP(ops, RunEffectPanel, SetFade);
}

void RunEffectPanel::Start() {
    if (!startOpen) return;
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
    engine::Destroy(gameObject(), timeRun);
}

void RunEffectPanel::CallClose() {
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) animator->SetTrigger("TriClose");
}

void RunEffectPanel::SetFade(float alpha) {
    if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) group->alpha = alpha;
}

} // namespace game
