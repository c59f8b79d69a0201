// Plays the bonus text's sound each time its object is shown.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PlayAudioOnEnable : public engine::Behaviour<PlayAudioOnEnable> {
public:
    void OnEnable() override;
};

} // namespace game
