// Buttons.
#include "engine/ui/Button.h"

namespace engine {

bool Button::Press() {
    // A false result means onClick was not invoked; OnPointerClick discards it.
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

} // namespace engine
