// The bend drift.
#include "game/world/CurvedController.h"

#include "engine/core/Engine.h"
#include "engine/render/WorldBend.h"
#include "game/state/Modules.h"

namespace game {

namespace {
// Moves the four bend channels independently, each through Drift with its own flag, step and
// bounds. While the flag is set, the stored step is added until the value passes a bound and is
// clamped; the next call only draws a new step, scaled by game speed.
void Drift(float& value, bool& running, float& step, float lo, float hi, engine::Vec2 speed) {
    if (running) {
        value += step;
        if (value > hi) {
            value = hi;
            running = false;
        } else if (value < lo) {
            value = lo;
            running = false;
        }
        return;
    }
    step = engine::GetRandom().Range(speed.x, speed.y) * Modules.speedGame;
    running = true;
}
} // namespace

void CurvedController::OnEnable() {
    // Later enables return here, so the curvedWorld check below cannot hide the object again when
    // it is shown later.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    myCurved = gameObject()->GetComponent<engine::WorldBend>();
    // The settings dialog shows and hides this object when the player switches bending.
    if (Modules.curvedWorld == 0) gameObject()->SetActive(false);
}

void CurvedController::FixedUpdate() {
    engine::WorldBend* bend = myCurved.Get();
    // Outside play the channels freeze with their flags and steps kept, so the drift resumes where
    // it stopped.
    if (!bend || Modules.statusGame != StatusGame::play) return;
    Drift(bend->bend.x, mesRunXBend, valueXBend, minXBend, maxXBend, speedXBend);
    Drift(bend->bend.y, mesRunYBend, valueYBend, minYBend, maxYBend, speedYBend);
    Drift(bend->bias.x, mesRunXBias, valueXBias, minXBias, maxXBias, speedXBias);
    Drift(bend->bias.y, mesRunYBias, valueYBias, minYBias, maxYBias, speedYBias);
}

} // namespace game
