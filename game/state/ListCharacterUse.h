// The character and hoverboard catalogues: every template, in display order, registered into
// `Modules` on the first frame and kept for the life of the application.
#pragma once

#include "engine/core/Component.h"
#include "game/state/Modules.h"

namespace game {

class ListCharacterUse : public engine::Behaviour<ListCharacterUse> {
public:
    TemplateList listHeroUse; ///< every character template, as the scene sets them
    TemplateList listSkisUse; ///< every hoverboard template

    /// Keeps this object alive across scene loads.
    void Awake() override;
    /// Hands its own lists (not copies) to `Modules`. The first frame of the loading scene comes
    /// before the main scene exists, so the main page always finds the catalogues registered.
    void Start() override;
};

} // namespace game
