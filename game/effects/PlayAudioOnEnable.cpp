// The sound of a shown text.
#include "game/effects/PlayAudioOnEnable.h"

#include "game/state/Modules.h"

namespace game {

void PlayAudioOnEnable::OnEnable() {
    Modules.PlayAudioClipFree(Modules.audioBonusText);
}

} // namespace game
