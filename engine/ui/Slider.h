// A slider: the pointer's position along the slider's track sets a value between `minValue` and
// `maxValue`; the fill and the handle follow the value.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class SliderDirection : uint8_t { leftToRight, rightToLeft, bottomToTop, topToBottom };

class Slider : public Behaviour<Slider, Selectable> {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false; ///< values snap to integers
    SliderDirection direction = SliderDirection::leftToRight;
    /// Stretched from the track's start to the value (its anchors are set every layout).
    Ref<RectTransform> fillRect;
    /// Anchored at the value along the track.
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    /// Clamps (and rounds with `wholeNumbers`), then fires `onValueChanged` if it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value) { value_ = Constrain(value); }
    /// The value as 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

    bool WantsDrag() const override { return true; }
    bool CatchesWithoutGraphic() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void UpdateLook(bool groupInteractable) override;
    void AddUiState(UiState& state) const override;

private:
    float Constrain(float v) const;
    void SetFromPointer(Vec2 screen);
    float value_ = 0.0f;
};

} // namespace engine
