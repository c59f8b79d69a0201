// The spinning quad.
#include "game/effects/RotateQuads.h"

#include "engine/core/Engine.h"

namespace game {

void RotateQuads::FixedUpdate() {
    engine::Transform& t = transform();
    const float step = speedRotate * engine::GetTime().fixedDeltaTime;
    // Multiplying on the right turns about the quad's own axis; 100 degrees per second at 0.02
    // second steps is 2 degrees.
    t.SetLocalRotation(t.localRotation() * engine::Quat::Euler({0, 0, step}));
}

} // namespace game
