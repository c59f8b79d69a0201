// The guide panel's steps and the panels' animator triggers.
#include "game/runner/HeroPanels.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/locale/AllLanguages.h"
#include "game/locale/LocalText.h"
#include "game/state/Modules.h"

namespace game::HeroPanels {

namespace {
// Updates the guide panel and fires animator triggers on behalf of the runner. The guide functions
// look their target up by name under the panel on each call and keep no reference to it, so a
// child that is not found leaves that part undone without an error.
engine::GameObject* GuideChild(const char* name) {
    return ModulesRecord::GetChildObject(Modules.panelGameGuide.Get(), name);
}
} // namespace

void AdvanceGuide(int newStep, const LocalText& text) {
    // The step is stored before the label is looked up, so the guide advances even when there is
    // no label to show the text.
    Modules.stepGuide = newStep;
    engine::GameObject* label = GuideChild("TextGuide");
    if (engine::Text* t = label ? label->GetComponent<engine::Text>() : nullptr) {
        t->font = AllLanguages::FontLangA(Modules.indexLanguage);
        t->SetText(text[Modules.indexLanguage]);
    }
}

void TurnGuideArrow(float z) {
    if (engine::GameObject* arrow = GuideChild("ArrowGuide"))
        arrow->transform().SetLocalEulerAngles({0, 0, z});
}

void HideGuideArrow() {
    if (engine::GameObject* arrow = GuideChild("ArrowGuide")) arrow->SetActive(false);
}

void SetTrigger(engine::GameObject* object, std::string_view trigger) {
    if (!object) return;
    if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

} // namespace game::HeroPanels
