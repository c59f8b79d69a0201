// The self-hiding placeholder.
#include "game/effects/AutoDisableMe.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

// Deactivation also ends these calls, so nothing runs again until the object is shown anew.
void AutoDisableMe::FixedUpdate() {
    const engine::Image* image = imageCheck.Get();
    if (image && image->sprite) gameObject()->SetActive(false);
}

} // namespace game
