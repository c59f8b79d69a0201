// A label whose background grows with its text: every frame the background is as wide as a start
// width plus a width per character, and the text keeps the margin it had to the background.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
} // namespace engine

namespace game {

class AutoScaleUILabel : public engine::Behaviour<AutoScaleUILabel> {
public:
    float widthStart = 100; ///< background width of an empty text, canvas units
    float widthPerUnit = 7; ///< added per character (colour tags count), canvas units
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::Text> myText; ///< the text on this object, found when first enabled
    float deltaWidth = 0;             ///< background width minus text width, taken when first enabled

    /// The background width for a text of `characters` characters.
    float WidthFor(size_t characters) const {
        return widthStart + widthPerUnit * static_cast<float>(characters);
    }

    void OnEnable() override;
    void Update() override;

private:
    bool measured_ = false;
};

} // namespace game
