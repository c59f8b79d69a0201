// Scroll views: drag, glide, clamp.
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// `inner`'s rectangle in `outer`'s frame, as of the last layout.
Rect BoundsIn(const RectTransform& inner, const RectTransform& outer) {
    // Points go from `inner` to the screen and back into `outer`; min and fabs keep the size
    // positive when a negative scale swaps the corners.
    const Affine2 m = outer.localToScreen().Inverse() * inner.localToScreen();
    const Rect r = inner.rect();
    const Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
} // namespace

bool ScrollView::ContentBounds(Rect& bounds, Rect& view) const {
    const RectTransform* c = content.Get();
    const RectTransform* v = viewport.Get();
    if (!v) v = gameObject()->GetComponent<RectTransform>();
    // Layout frame 0 means not laid out yet, so there are no bounds to report; on false the
    // callers leave the content where it is.
    if (!c || !v || c->layoutFrame() == 0 || v->layoutFrame() == 0) return false;
    bounds = BoundsIn(*c, *v);
    view = v->rect();
    // What the content moved since that layout (this frame's drag or glide), in the viewport's frame.
    const Vec2 shift = c->anchoredPosition() - c->laidOutPosition();
    if (shift.x != 0 || shift.y != 0) {
        const Transform* parent = c->gameObject()->transform().parent();
        const RectTransform* p = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
        // The anchored position is measured in the parent's frame, so the parent's matrix takes
        // the shift to the screen first. Only the position of `bounds` then changes, not its size.
        const Vec2 onScreen =
            p ? p->localToScreen().ApplyVector(shift) : v->localToScreen().ApplyVector(shift);
        const Vec2 inView = v->localToScreen().Inverse().ApplyVector(onScreen);
        bounds.x += inView.x;
        bounds.y += inView.y;
    }
    return true;
}

// The move that brings the content back in bounds, zero when it is already there. With a view of
// 0..100 and content 300 high whose bottom sits at 20, y is -20.
Vec2 ScrollView::ClampOffset() const {
    Rect b, v;
    if (!ContentBounds(b, v)) return {};
    Vec2 offset;
    if (horizontal) {
        // Wider content can leave a gap at only one edge at a time, so closing it cannot open the
        // other.
        if (b.width > v.width) {
            if (b.x > v.x)
                offset.x = v.x - b.x;
            else if (b.x + b.width < v.x + v.width)
                offset.x = v.x + v.width - (b.x + b.width);
        } else {
            offset.x = v.x - b.x;
        }
    }
    if (vertical) {
        const float top = b.y + b.height, viewTop = v.y + v.height;
        if (b.height > v.height) {
            if (top < viewTop)
                offset.y = viewTop - top;
            else if (b.y > v.y)
                offset.y = v.y - b.y;
        } else {
            offset.y = viewTop - top;
        }
    }
    return offset;
}

float ScrollView::verticalNormalizedPosition() const {
    Rect b, v;
    if (!ContentBounds(b, v) || b.height <= v.height) return 1.0f;
    // With a view of 0..100 and content 300 high, a bottom at -200 gives 1 and one at -50 gives
    // 0.25.
    return Clamp01((v.y - b.y) / (b.height - v.height));
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    Rect b, v;
    RectTransform* c = content.Get();
    if (!c || !ContentBounds(b, v) || b.height <= v.height) return;
    const float wantBottom = v.y - Clamp01(value) * (b.height - v.height);
    // `b` already includes moves made since the layout, so repeated calls before the next one do
    // not add up.
    c->SetAnchoredPosition(c->anchoredPosition() + Vec2{0, wantBottom - b.y});
    velocity_ = {};
}

void ScrollView::OnPointerDown(const PointerEventData&) {
    velocity_ = {};
}

void ScrollView::OnBeginDrag(const PointerEventData& e) {
    if (RectTransform* c = content.Get()) dragStartContent_ = c->anchoredPosition();
    dragStartPointer_ = e.position; // from here on, so the content does not jump by the threshold
    dragging_ = true;
    // The first `Step` of a drag then only records a position; speed is measured from the second.
    hasPrevious_ = false;
}

void ScrollView::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !dragging_) return;
    // Measured from the drag's start, not the last event, so clamped moves leave no drift. 60
    // pixels at a canvas scale of 2 move the content 30 units.
    const Vec2 moved = (e.position - dragStartPointer_) / (e.canvasScale > 0 ? e.canvasScale : 1.0f);
    c->SetAnchoredPosition({horizontal ? dragStartContent_.x + moved.x : c->anchoredPosition().x,
                            vertical ? dragStartContent_.y + moved.y : c->anchoredPosition().y});
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollView::Step(float dt) {
    RectTransform* c = content.Get();
    if (!c || dt <= 0) return;
    const Vec2 position = c->anchoredPosition();
    if (dragging_) {
        if (hasPrevious_) {
            const Vec2 now = (position - previousPosition_) / dt;
            // Smooths uneven samples: a 0.02 s step takes in a fifth of the difference, one of 0.1
            // s or more all of it.
            velocity_ = velocity_ + (now - velocity_) * std::min(1.0f, dt * 10.0f);
        }
    } else if (inertia && (velocity_.x != 0 || velocity_.y != 0)) {
        c->SetAnchoredPosition(position +
                               Vec2{horizontal ? velocity_.x : 0, vertical ? velocity_.y : 0} * dt);
        // The power makes the decay independent of the frame rate: at 0.135, two half-second steps
        // keep about 0.367 each, together 0.135.
        velocity_ *= std::pow(Clamp01(decelerationRate), dt);
        // Decay can shrink the speed without end, so a slow glide is cut off here.
        if (std::fabs(velocity_.x) < 1.0f && std::fabs(velocity_.y) < 1.0f) velocity_ = {};
    } else if (!inertia) {
        velocity_ = {};
    }
    // Clamping holds during a drag too: the content cannot be pulled past its edges.
    const Vec2 offset = ClampOffset();
    if (offset.x != 0 || offset.y != 0) {
        c->SetAnchoredPosition(c->anchoredPosition() + offset);
        // Only the axis that hit its edge stops; the other glides on.
        if (offset.x != 0) velocity_.x = 0;
        if (offset.y != 0) velocity_.y = 0;
    }
    previousPosition_ = c->anchoredPosition();
    hasPrevious_ = true;
}

} // namespace engine
