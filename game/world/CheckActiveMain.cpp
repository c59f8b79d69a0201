// The pool follows this object's visibility.
#include "game/world/CheckActiveMain.h"

#include "engine/core/GameObject.h"
#include "game/state/Modules.h"

namespace game {

void CheckActiveMain::OnEnable() {
    if (engine::GameObject* pool = Modules.poolTerrains.Get()) pool->SetActive(true);
}

void CheckActiveMain::OnDisable() {
    if (engine::GameObject* pool = Modules.poolTerrains.Get()) pool->SetActive(false);
}

} // namespace game
