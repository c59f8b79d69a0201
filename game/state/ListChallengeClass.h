// One letter of the challenge words, as the loading scene's resource list authors it.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

struct ListChallengeClass {
    std::string value;                     ///< the letter, as a text
    engine::Ref<engine::GameObject> model; ///< template of the letter item's model
};

} // namespace game
