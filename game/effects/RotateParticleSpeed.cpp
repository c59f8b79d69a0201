// The screen-shaped particle angle.
#include "game/effects/RotateParticleSpeed.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace game {

float RotateParticleSpeed::AngleFor(int width, int height, float numChange) {
    // A 2560 by 1080 screen gives 2, so the default works out at -135 + 50 = -85 and is clamped to
    // -110. A height of zero counts as portrait instead of dividing by zero.
    const int ratio = height > 0 ? width / height : 0;
    const float angle = (-120.0f - numChange) + numChange * static_cast<float>(ratio) * 1.6666666f;
    return std::clamp(angle, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
    const engine::Screen& screen = engine::GetScreen();
    transform().SetEulerAngles({0, AngleFor(screen.width, screen.height, numChange), 0});
}

} // namespace game
