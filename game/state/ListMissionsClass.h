// One kind of mission item, as the loading scene's resource list authors it.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class GameObject;
}

namespace game {

struct ListMissionsClass {
    engine::SpriteRef icon;                ///< shown in the missions dialog and the run panel
    engine::Ref<engine::GameObject> model; ///< template of the model shown on the track item
};

} // namespace game
