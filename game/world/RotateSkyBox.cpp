// The sky's turn.
#include "game/world/RotateSkyBox.h"

#include "engine/core/Engine.h"
#include "game/state/Modules.h"

namespace game {

// Derives the angle from total game time rather than per-frame steps, so uneven frames add no
// drift.
void RotateSkyBox::Update() {
    if (myMatSky && Modules.reducedEffect <= 1)
        myMatSky->SetFloat("_Rotation", engine::GetTime().time * speed);
}

} // namespace game
