// Hides a placeholder as soon as the real picture it stands in for has arrived: every physics step,
// once `imageCheck` shows a sprite, the component's own object is deactivated.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace game {

class AutoDisableMe : public engine::Behaviour<AutoDisableMe> {
public:
    engine::Ref<engine::Image> imageCheck;

    void FixedUpdate() override;
};

} // namespace game
