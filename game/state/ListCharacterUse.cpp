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
    // Saved data was read before this first frame; an id that lost its template is settled now,
    // before any page builds a runner from it.
    Modules.CheckChosenIds();
}

} // namespace game
