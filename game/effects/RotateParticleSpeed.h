// Tilts a particle effect with the shape of the screen: every frame its world angles become
// (0, a, 0) with a = (-120 - numChange) + numChange × (width ÷ height, whole-number division) ×
// 1.6666666, kept within [-135, -110]. With the default a portrait screen gives -135 and any screen
// at least as wide as it is high gives -110.
#pragma once

#include "engine/core/Component.h"

namespace game {

class RotateParticleSpeed : public engine::Behaviour<RotateParticleSpeed> {
public:
    float numChange = 15; ///< = 15

    /// The angle for a screen of that size.
    static float AngleFor(int width, int height, float numChange);
    void Update() override;
};

} // namespace game
