// Registration of the character and hoverboard catalogues.
#include "game/state/ListCharacterUse.h"

#include "engine/core/Engine.h"

namespace game {

void ListCharacterUse::Awake() {
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

void ListCharacterUse::Start() {
    Modules.listHeroUse = listHeroUse;
    Modules.listSkisUse = listSkisUse;
}

} // namespace game
