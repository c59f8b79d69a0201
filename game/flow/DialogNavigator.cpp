// Keyboard and controller focus in a dialog.
#include "game/flow/DialogNavigator.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "game/flow/PlayerControls.h"

namespace game {

namespace {

// Walks the tree depth first, parent before children, so focus follows the order of the hierarchy.
// An inactive object cuts off its whole branch.
void CollectIn(engine::Transform& node, std::vector<engine::Selectable*>& out) {
    if (!node.gameObject()->activeSelf()) return;
    for (engine::Component* c : node.gameObject()->components())
        if (auto* s = dynamic_cast<engine::Selectable*>(c); s && s->enabled() && s->interactable) {
            out.push_back(s);
            // One entry per object is enough; a second would make the focus stop twice at the same
            // place.
            break;
        }
    for (engine::Transform* child : node.children()) CollectIn(*child, out);
}

} // namespace

engine::Selectable* DialogNavigator::focused() const {
    return focus_.Get();
}

void DialogNavigator::Collect(std::vector<engine::Selectable*>& out) const {
    for (engine::Transform* child : transform().children()) CollectIn(*child, out);
}

void DialogNavigator::OnEnable() {
    // Each showing starts without focus, and Show also takes the enlargement off the element
    // focused last time.
    Show(nullptr);
}

void DialogNavigator::Show(engine::Selectable* now) {
    // Restores a scale of 1, so focusable elements are expected to rest at that size.
    if (engine::Selectable* before = focus_.Get()) before->transform().SetLocalScale({1, 1, 1});
    focus_ = now;
    if (!now) return;
    now->transform().SetLocalScale({focusScale, focusScale, 1});
    // Keep the element in view: the list scrolls to the same share of its length.
    engine::ScrollView* view = scroll.Get();
    engine::RectTransform* content = view ? view->content.Get() : nullptr;
    if (!content || !now->transform().IsChildOf(&content->transform())) return;
    std::vector<engine::Selectable*> inList;
    CollectIn(content->transform(), inList);
    const auto at = std::find(inList.begin(), inList.end(), now);
    // A single entry would make the divisor below zero.
    if (at == inList.end() || inList.size() < 2) return;
    // The second of five entries has a share of 0.25 and scrolls to 0.75, as position 1 is the
    // top.
    const float share = static_cast<float>(at - inList.begin()) / static_cast<float>(inList.size() - 1);
    view->SetVerticalNormalizedPosition(1.0f - share);
}

void DialogNavigator::Move(int steps) {
    std::vector<engine::Selectable*> all;
    // Collected afresh for each move, so elements shown, hidden or disabled since then are taken
    // into account.
    Collect(all);
    if (all.empty()) return;
    const auto at = std::find(all.begin(), all.end(), focus_.Get());
    // Without a current focus, a step of 1 goes from -1 to the first element, and a step of -1
    // goes from 0 round to the last.
    int index = at == all.end() ? (steps > 0 ? -1 : 0) : static_cast<int>(at - all.begin());
    const int n = static_cast<int>(all.size());
    // The remainder of a negative number is negative in C++, hence the added n: with four
    // elements, index 0 and step -1 give -1, then 3.
    index = ((index + steps) % n + n) % n;
    Show(all[static_cast<size_t>(index)]);
}

void DialogNavigator::Update() {
    if (paused) return;
    // While a covering dialog is visible, this one ignores input, so one key press does not act on
    // both.
    if (const engine::GameObject* over = coveredBy.Get(); over && over->activeInHierarchy()) return;
    const engine::Input& input = engine::GetInput();
    if (const int step = VerticalStepDown(input)) {
        Move(step);
        return;
    }
    engine::Selectable* now = focus_.Get();
    // The focused element may have been hidden since it was chosen, and must not be operated then.
    if (!now || !now->gameObject()->activeInHierarchy()) return;
    if (auto* slider = dynamic_cast<engine::Slider*>(now)) {
        // Each press moves the slider by a twentieth of its range. A focused slider never reaches
        // the confirm check.
        if (const int step = HorizontalStepDown(input))
            slider->SetNormalizedValue(slider->normalizedValue() + 0.05f * step);
        return;
    }
    if (ConfirmDown(input))
        if (auto* button = dynamic_cast<engine::Button*>(now)) button->Press();
}

} // namespace game
