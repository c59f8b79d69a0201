// Opening and closing a dialog through its animator: "TriOpen" pops it in, "TriClose" shrinks it
// away and its clip's last event ("CloseFinished") hides it. A dialog built without an animator
// shows and hides at once.
#pragma once

#include <memory>

namespace engine {
class AnimatorController;
class GameObject;
} // namespace engine

namespace game {

/// Shows `dialog` and sets its "TriOpen" trigger.
void OpenDialog(engine::GameObject* dialog);
/// Sets the "TriClose" trigger (or hides at once without an animator).
void CloseDialog(engine::GameObject* dialog);
/// The animator controller of a dialog whose card is the child at `cardPath`: idle, a quick pop on
/// "TriOpen", a quick shrink on "TriClose" ending in the event "CloseFinished". The clips run in
/// the animator's time, so the dialog can open and close while the game's time stands still.
std::shared_ptr<engine::AnimatorController> DialogAnimator(const char* cardPath);

} // namespace game
