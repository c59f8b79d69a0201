// A button's two looks: enabled (interactable, its own colours) and disabled (greyed, ignores taps).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace game {

class ButtonStatus : public engine::Behaviour<ButtonStatus> {
public:
    engine::Ref<engine::Image> myBackground;
    engine::Ref<engine::Text> myText;  ///< optional
    engine::Ref<engine::Image> myIcon; ///< optional
    engine::Color enableColorBackground = engine::Color::White();
    engine::Color disableColorBackground{0.55f, 0.55f, 0.6f, 1};
    engine::Color enableColorText = engine::Color::White();
    engine::Color disableColorText{0.55f, 0.55f, 0.6f, 1};

    static void DeclareOps(engine::OpTable& ops);
    void Enable();
    /// Text and icon take the background's disabled colour, as the button's look has it.
    void Disable();
};

} // namespace game
