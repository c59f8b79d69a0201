// The dialogs' pop-in and shrink-away.
#include "game/flow/DialogAnimation.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {
// An animator without a controller counts as none: it has no close clip to raise the event that
// hides the dialog, so CloseDialog must take the direct path.
engine::Animator* AnimatorOf(engine::GameObject* dialog) {
    auto* animator = dialog->GetComponent<engine::Animator>();
    return animator && animator->controller ? animator : nullptr;
}
} // namespace

void OpenDialog(engine::GameObject* dialog) {
    if (!dialog) return;
    dialog->SetActive(true);
    if (engine::Animator* animator = AnimatorOf(dialog)) animator->SetTrigger("TriOpen");
}

void CloseDialog(engine::GameObject* dialog) {
    if (!dialog || !dialog->activeSelf()) return;
    // With an animator the dialog is still active when this returns; it goes only after the clip's
    // last event.
    if (engine::Animator* animator = AnimatorOf(dialog))
        animator->SetTrigger("TriClose");
    else
        dialog->SetActive(false);
}

std::shared_ptr<engine::AnimatorController> DialogAnimator(const char* cardPath) {
    using engine::KeyInterpolation;
    constexpr float kOpen = 0.24f, kClose = 0.14f;
    auto open = std::make_shared<engine::AnimationClip>("Open", kOpen, engine::WrapMode::once);
    // The card grows from 0.7 past full size to 1.05 at 0.156 seconds, then settles at 1 by 0.24.
    open->AddScaleKey(cardPath, 0, {0.7f, 0.7f, 1}, KeyInterpolation::smooth)
        .AddScaleKey(cardPath, kOpen * 0.65f, {1.05f, 1.05f, 1}, KeyInterpolation::smooth)
        .AddScaleKey(cardPath, kOpen, {1, 1, 1}, KeyInterpolation::smooth);
    auto close = std::make_shared<engine::AnimationClip>("Close", kClose, engine::WrapMode::once);
    // Starts at the scale where the opening ends, so a fully open card does not jump.
    close->AddScaleKey(cardPath, 0, {1, 1, 1}, KeyInterpolation::smooth)
        .AddScaleKey(cardPath, kClose, {0.8f, 0.8f, 1}, KeyInterpolation::smooth);
    // Placed at the very end so that hiding does not cut the shrink short.
    close->AddEvent(kClose, "CloseFinished");
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle");
    c->AddState("Open", open);
    c->AddState("Close", close);
    // Both triggers work from whichever state is current, so a dialog can be closed while still
    // popping in and opened again after closing.
    c->OnTrigger("*", "Open", "TriOpen");
    c->OnTrigger("*", "Close", "TriClose");
    return c;
}

} // namespace game
