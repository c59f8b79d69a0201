// An accordion row.
#include "game/shop/ButtonDownItem.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/state/Modules.h"

namespace game {

// Animates a row's height in physics steps, driven by a small state: ButtonDown and ButtonUp set
// the direction and raise mesRun, and FixedUpdate does the moving until it clears the flag. Awake
// has to run first, since it works out the step size and remembers the scroll settings restored at
// the end. Opening a row also starts the folding of the open ones, so both movements run side by
// side.
void ButtonDownItem::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, ButtonDownItem, ButtonClick);
    ENGINE_OP(ops, ButtonDownItem, ButtonDown);
    ENGINE_OP(ops, ButtonDownItem, ButtonUp);
    ENGINE_OP(ops, ButtonDownItem, CloseItemOther);
}

void ButtonDownItem::Awake() {
    if (engine::ScrollView* scroll = myScrollrect.Get()) {
        originElas = scroll->inertia;
        originDeceler = scroll->decelerationRate;
    }
    // With the default values this is (250 - 150) / 8 = 12.5 units a step. A timeRun of 0 gives no
    // steps, and the row jumps to its end height on the next physics step.
    stepRun = timeRun > 0 ? (maxHeightItem - minHeightItem) / static_cast<float>(timeRun) : 0;
    engine::Transform* parent = transform().parent();
    engine::Transform* row = parent ? parent->parent() : nullptr;
    if (row && !layoutEdit) layoutEdit = row->gameObject()->GetComponent<engine::RectTransform>();
}

void ButtonDownItem::ButtonClick() {
    if (statusOpen)
        ButtonUp();
    else
        ButtonDown();
}

void ButtonDownItem::ButtonDown() {
    if (mesRun) return;
    mesRun = true;
    runTime = 0;
    typeRun = 1;
    TurnOffEffectScroll();
    const engine::Screen& screen = engine::GetScreen();
    const float tapY = engine::GetInput().pointerPosition().y;
    const float height = screen.height > 0 ? static_cast<float>(screen.height) : 1.0f;
    // The tap is scaled from screen pixels to the reference height: with KTCScenes.y at 800 and a
    // screen 1600 high, a tap at 600 becomes 300, below 400, so the list is pulled up.
    pullUp = tapY * Modules.KTCScenes.y / height < pointWorld;
    CloseItemOther();
}

void ButtonDownItem::ButtonUp() {
    if (mesRun) return;
    mesRun = true;
    runTime = 0;
    typeRun = -1;
    TurnOffEffectScroll();
}

void ButtonDownItem::CloseItemOther() {
    engine::GameObject* list = listItems.Get();
    if (!list) return;
    for (engine::Transform* row : list->transform().children()) {
        engine::GameObject* all = row->gameObject()->FindChild("AllElements");
        engine::GameObject* down = all ? all->FindChild("ButDown") : nullptr;
        auto* other = down ? down->GetComponent<ButtonDownItem>() : nullptr;
        if (other && other != this && other->statusOpen) other->ButtonUp();
    }
}

void ButtonDownItem::TurnOffEffectScroll() {
    if (engine::ScrollView* scroll = myScrollrect.Get()) {
        scroll->inertia = false;
        scroll->StopMovement();
    }
}

void ButtonDownItem::TurnOnEffectScroll() {
    if (engine::ScrollView* scroll = myScrollrect.Get()) {
        scroll->inertia = originElas;
        scroll->decelerationRate = originDeceler;
    }
}

void ButtonDownItem::FixedUpdate() {
    if (!mesRun) return;
    engine::RectTransform* row = layoutEdit.Get();
    if (engine::GameObject* details = objDetails.Get()) details->SetActive(typeRun > 0);
    if (runTime < timeRun) {
        ++runTime;
        if (row) row->sizeDelta.y += static_cast<float>(typeRun) * stepRun;
        // The content rises by as much as the row grows, 8 x 12.5 = 100 units by default.
        if (typeRun > 0 && pullUp)
            if (engine::RectTransform* content = objParent.Get())
                content->SetAnchoredPosition(content->anchoredPosition() + engine::Vec2{0, stepRun});
        return;
    }
    mesRun = false;
    statusOpen = typeRun > 0;
    // Sets the exact end height, so rounding in the added steps cannot build up over many taps.
    if (row) row->sizeDelta.y = statusOpen ? maxHeightItem : minHeightItem;
    TurnOnEffectScroll();
}

} // namespace game
