// Hides its own object when an animation event calls `DisableObjects` (the end of an effect's clip).
#pragma once

#include "engine/core/Component.h"

namespace game {

class DisableMe : public engine::Behaviour<DisableMe> {
public:
    static void DeclareOps(engine::OpTable& ops);
    void DisableObjects();
};

} // namespace game
