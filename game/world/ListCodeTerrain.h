// One scene's ordered code sequence, and one scene's segment instances in the same order. Each
// keeps the very list it was made from: the pool and whoever authored the list share it.
#pragma once

#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "game/state/SharedList.h"

namespace engine {
class GameObject;
}

namespace game {

struct ListCodeTerrain {
    ListCodeTerrain() = default;
    explicit ListCodeTerrain(SharedList<std::string> list) : listTerrain(std::move(list)) {}
    SharedList<std::string> listTerrain;
};

struct ListUseTerrain {
    ListUseTerrain() = default;
    explicit ListUseTerrain(SharedList<engine::Ref<engine::GameObject>> list)
        : listTerrain(std::move(list)) {}
    /// Instance k was made from code k of the scene's sequence; an entry is empty when its code
    /// named no template.
    SharedList<engine::Ref<engine::GameObject>> listTerrain;
};

} // namespace game
