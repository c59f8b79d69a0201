// Label backgrounds that follow their text's length.
#include "game/locale/AutoScaleUILabel.h"

#include "engine/core/GameObject.h"
#include "engine/text/Utf8.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void AutoScaleUILabel::OnEnable() {
    if (measured_) return;
    measured_ = true;
    myText = gameObject()->GetComponent<engine::Text>();
    auto* textRect = gameObject()->GetComponent<engine::RectTransform>();
    if (background && textRect) deltaWidth = background->sizeDelta.x - textRect->sizeDelta.x;
}

void AutoScaleUILabel::Update() {
    engine::Text* text = myText.Get();
    engine::RectTransform* back = background.Get();
    auto* textRect = gameObject()->GetComponent<engine::RectTransform>();
    if (!text || !back || !textRect) return;
    // Widths are set on the sizes, so the labels are meant to sit on fixed (not stretched) anchors.
    back->sizeDelta.x = WidthFor(engine::CountUtf8(text->text()));
    textRect->sizeDelta.x = back->sizeDelta.x - deltaWidth;
}

} // namespace game
