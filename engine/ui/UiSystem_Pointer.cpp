// The UI system's pointer: hit-testing, presses, drags handed to scroll views, clicks.
#include <cmath>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Layout runs first so that the pointer is tested against this frame's rectangles, and scroll
// views step last so that they move on from whatever the drag callbacks just did.
void UiSystem::BeginFrame() {
    const Screen& screen = engine_.screen();
    Layout({static_cast<float>(screen.width), static_cast<float>(screen.height)});
    ProcessPointer();
    const float dt = engine_.time().unscaledDeltaTime;
    for (const Node& n : nodes_) {
        // The looks follow this frame's presses, so Update already sees a toggled check mark.
        if (n.selectable && n.selectable->isActiveAndEnabled()) n.selectable->UpdateLook(n.interactable);
        if (n.scroll && n.scroll->isActiveAndEnabled()) n.scroll->Step(dt);
    }
}

// Returns an index into `nodes_`, or -1 when nothing catches the point. It reads the flags and
// clips stored by the last layout.
int UiSystem::HitTest(Vec2 p) const {
    // Later nodes draw on top, and reverse order visits children before their parents.
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        const Node& n = nodes_[static_cast<size_t>(i)];
        if (!n.raycasts || n.clippedOut) continue;
        const bool catches =
            (n.graphic && n.graphic->raycastTarget) || (n.handler && n.handler->CatchesWithoutGraphic());
        if (!catches) continue;
        // A zero clip width means no clip at all, so it must not be tested; elements clipped away
        // entirely were dropped above by `clippedOut`.
        if (n.clip.width != 0 && !n.clip.Contains(p)) continue;
        if (n.rect->ContainsScreenPoint(p)) return i;
    }
    return -1;
}

// The search starts at the node itself. A `node` of -1 gives -1, so a missed HitTest can be passed
// straight in.
int UiSystem::HandlerNode(int node) const {
    for (int i = node; i >= 0; i = nodes_[static_cast<size_t>(i)].parent)
        if (nodes_[static_cast<size_t>(i)].handler) return i;
    return -1;
}

// Pass a non-null handler: null would match the first node without one. The result is -1 when the
// last layout holds no such handler.
int UiSystem::NodeOf(const UiPointerHandler* handler) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].handler == handler) return static_cast<int>(i);
    return -1;
}

// Takes the same route as BeginPress, so a label inside a button counts as the button, while a
// panel covering the button makes this false.
bool UiSystem::IsOver(const UiPointerHandler* handler, Vec2 p) const {
    const int h = HandlerNode(HitTest(p));
    return h >= 0 && nodes_[static_cast<size_t>(h)].handler == handler;
}

bool UiSystem::IsPointerOverUi(Vec2 p) const {
    const int hit = HitTest(p);
    if (hit < 0) return false;
    const int h = HandlerNode(hit);
    // A hit with no handler above it still counts as interface, as with a dialog's backdrop.
    return h < 0 || !dynamic_cast<const TouchArea*>(nodes_[static_cast<size_t>(h)].handler);
}

GameObject* UiSystem::Raycast(Vec2 p) const {
    const int hit = HitTest(p);
    return hit >= 0 ? nodes_[static_cast<size_t>(hit)].rect->gameObject() : nullptr;
}

// `delta` is measured from `lastPosition_`, so callers must build their events before they move it
// on to the new position.
PointerEventData UiSystem::EventFor(Vec2 position, int node) const {
    PointerEventData e;
    e.position = position;
    e.pressPosition = pressPosition_;
    e.delta = position - lastPosition_;
    e.canvasScale = node >= 0 ? nodes_[static_cast<size_t>(node)].canvasScale : pressScale_;
    e.deltaTime = engine_.time().unscaledDeltaTime;
    return e;
}

void UiSystem::ProcessPointer() {
    const Input& input = engine_.input();
    const Vec2 p = input.pointerPosition();
    if (input.GetPointerDown()) {
        // The old press ends where it was last seen, because `p` already belongs to the new one.
        if (pressActive_) EndPress(lastPosition_); // a release we never saw
        BeginPress(p);
    } else if (pressActive_ && input.GetPointer()) {
        ContinuePress(p);
    }
    // Tested apart from the branches above, so a press and release reported in one frame run
    // BeginPress and then EndPress, and a quick tap still clicks.
    if (input.GetPointerUp() && pressActive_) EndPress(p);
}

void UiSystem::BeginPress(Vec2 p) {
    const int hit = HitTest(p);
    const int h = HandlerNode(hit);
    UiPointerHandler* handler = h >= 0 ? nodes_[static_cast<size_t>(h)].handler : nullptr;
    // Decided before the handler may be dropped below, so a disabled button captures too. The cast
    // of a null handler gives null, which makes a bare graphic capture as well.
    capturedByUi_ = hit >= 0 && !dynamic_cast<TouchArea*>(handler);
    // A handler that cannot act (disabled button, locked group) still swallows the press.
    if (handler && !(handler->IsInteractable() && nodes_[static_cast<size_t>(h)].interactable))
        handler = nullptr;
    pressHandler_ = handler;
    pressPosition_ = lastPosition_ = p;
    pressScale_ = h >= 0 ? nodes_[static_cast<size_t>(h)].canvasScale : 1.0f;
    // Set before the callback, so `pressedHandler()` already answers with this handler inside
    // OnPointerDown.
    pressActive_ = true;
    dragging_ = false;
    if (handler) {
        PointerEventData e = EventFor(p, h);
        e.over = true;
        handler->OnPointerDown(e);
    }
}

void UiSystem::ContinuePress(Vec2 p) {
    UiPointerHandler* handler = pressHandler_.Get();
    if (!handler || !handler->isActiveAndEnabled()) {
        // Following the pointer here keeps the next `delta` to one frame's movement if the handler
        // is enabled again during the press.
        lastPosition_ = p;
        return;
    }
    // Looked up anew each time, since a layout since the last frame may have changed the indices.
    int node = NodeOf(handler);
    const float travelled = (p - pressPosition_).Length();
    // The threshold is in canvas units and the travel in screen units: 12 at a canvas scale of 2
    // needs more than 24.
    if (!dragging_ && travelled > dragThreshold * pressScale_) {
        if (handler->WantsDrag()) {
            dragging_ = true;
            handler->OnBeginDrag(EventFor(p, node));
        } else {
            // The press moves into the nearest scroll view around the element (a list row's button).
            for (int i = node >= 0 ? nodes_[static_cast<size_t>(node)].parent : -1; i >= 0;
                 i = nodes_[static_cast<size_t>(i)].parent) {
                const Node& n = nodes_[static_cast<size_t>(i)];
                if (n.handler && n.handler->WantsDrag() && n.handler->IsInteractable() && n.interactable) {
                    // The first handler is cancelled before the press changes hands. The new one
                    // then gets a press at the original position before its drag begins, so it
                    // sees the usual order of events.
                    handler->OnCancel();
                    handler = n.handler;
                    pressHandler_ = handler;
                    node = i;
                    dragging_ = true;
                    handler->OnPointerDown(EventFor(pressPosition_, node));
                    handler->OnBeginDrag(EventFor(p, node));
                    break;
                }
            }
        }
    }
    // Built after a possible hand-over, so `node` and `handler` are those of the new owner.
    PointerEventData e = EventFor(p, node);
    e.over = IsOver(handler, p);
    handler->OnPointerHeld(e);
    // Checked again because OnPointerHeld may have disabled the handler.
    if (dragging_ && handler->isActiveAndEnabled()) handler->OnDrag(e);
    lastPosition_ = p;
}

// The press state is cleared before any callback runs, so `pressedHandler()` is null inside them.
// `capturedByUi_` stays as it was until the next press.
void UiSystem::EndPress(Vec2 p) {
    UiPointerHandler* handler = pressHandler_.Get();
    const bool wasDragging = dragging_;
    pressActive_ = false;
    dragging_ = false;
    pressHandler_ = nullptr;
    if (!handler || !handler->isActiveAndEnabled()) return;
    PointerEventData e = EventFor(p, NodeOf(handler));
    e.over = IsOver(handler, p);
    if (wasDragging) {
        handler->OnDrag(e);
        handler->OnEndDrag(e);
    }
    handler->OnPointerUp(e);
    // Without a drag the distance travelled does not matter: a press that slid past the threshold
    // but found no one to drag still clicks if released over its handler.
    if (!wasDragging && e.over && handler->isActiveAndEnabled()) handler->OnPointerClick(e);
    lastPosition_ = p;
}

} // namespace engine
