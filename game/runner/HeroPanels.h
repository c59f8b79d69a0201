// The few user-interface panels the runner itself touches: the guide panel of the first run, and
// the animator triggers of the panels it opens.
#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

class LocalText;

namespace HeroPanels {

/// Moves the guided first run to `newStep`; the guide panel's "TextGuide" shows `text` in the
/// current language.
void AdvanceGuide(int newStep, const LocalText& text);
/// Turns the guide panel's "ArrowGuide" to the Euler angles (0, 0, `z`).
void TurnGuideArrow(float z);
void HideGuideArrow();
/// Sets an animator trigger on the object's animator, if it has one.
void SetTrigger(engine::GameObject* object, std::string_view trigger);

} // namespace HeroPanels
} // namespace game
