// The spare board's display.
#include "game/runner/CheckUseSkis.h"

#include "engine/core/GameObject.h"
#include "game/state/Modules.h"

namespace game {

void CheckUseSkis::FixedUpdate() {
    engine::GameObject* spare = meshShowSkis.Get();
    if (!spare) return;
    bool riding = false;
    if (const engine::GameObject* bone = boneControllSkis.Get())
        for (const engine::Transform* child : bone->transform().children())
            if (child->gameObject() != spare && child->gameObject()->activeSelf()) riding = true;
    const bool show = !riding && Modules.totalSkis > 0;
    if (spare->activeSelf() != show) spare->SetActive(show);
}

} // namespace game
