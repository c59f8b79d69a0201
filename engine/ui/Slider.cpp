// Sliders.
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// Turns a pointer position into a value within the limits, and that value into anchors for the
// fill and handle. Press and drag find a 0..1 position along the track, which becomes a value, is
// constrained and is announced only if it changed. `UpdateLook` runs the other way, from the
// stored value to the anchors, and both ways flip the fraction for the reversed directions.
float Slider::Constrain(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would slip through the comparisons of a clamp, so it and the infinities become the lower
    // limit.
    if (!std::isfinite(v)) v = lo;
    v = Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Constrain(v);
    if (v == value_) return;
    // Stored before the event fires, so a listener that reads `value()` gets the new one.
    value_ = v;
    onValueChanged.Invoke(v);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Swapped limits work too, as both differences turn negative: from 10 to 0, a value of 7.5
    // gives -2.5 / -10 = 0.25.
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetFromPointer(Vec2 screen) {
    // The track is the rectangle the handle (or else the fill) moves in; without either, the
    // slider's own rectangle.
    const RectTransform* track = nullptr;
    for (const RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        if (!part || track) continue;
        if (Transform* parent = part->gameObject()->transform().parent())
            track = parent->gameObject()->GetComponent<RectTransform>();
    }
    if (!track) track = gameObject()->GetComponent<RectTransform>();
    if (!track || track->layoutFrame() == 0) return;
    const Vec2 local = track->ScreenToLocal(screen);
    const Rect r = track->rect();
    const bool horizontal =
        direction == SliderDirection::leftToRight || direction == SliderDirection::rightToLeft;
    const float extent = horizontal ? r.width : r.height;
    if (extent <= 0) return;
    float t = Clamp01(horizontal ? (local.x - r.x) / extent : (local.y - r.y) / extent);
    // Right to left on a track 200 wide, a pointer 50 from the left edge gives 0.25, flipped to
    // 0.75.
    if (direction == SliderDirection::rightToLeft || direction == SliderDirection::topToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (interactable) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (interactable) SetFromPointer(e.position);
}

void Slider::AddUiState(UiState& s) const {
    AddSelectableState(s);
    s.Add(minValue), s.Add(maxValue), s.Add(wholeNumbers), s.Add(direction), s.Add(value_);
    s.Add(fillRect.Get()), s.Add(handleRect.Get());
}

void Slider::UpdateLook(bool groupInteractable) {
    Selectable::UpdateLook(groupInteractable);
    const float t = normalizedValue();
    const bool horizontal =
        direction == SliderDirection::leftToRight || direction == SliderDirection::rightToLeft;
    const bool reversed =
        direction == SliderDirection::rightToLeft || direction == SliderDirection::topToBottom;
    const int axis = horizontal ? 0 : 1;
    auto set = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    // At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    if (RectTransform* fill = fillRect.Get()) {
        set(fill->anchorMin, reversed ? 1.0f - t : 0.0f);
        set(fill->anchorMax, reversed ? 1.0f : t);
    }
    if (RectTransform* handle = handleRect.Get()) {
        set(handle->anchorMin, reversed ? 1.0f - t : t);
        set(handle->anchorMax, reversed ? 1.0f - t : t);
    }
}

} // namespace engine
