// The sky tile's sag, spring back and drop.
#include "game/runner/BonusRoadDown.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void BonusRoadDown::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, BonusRoadDown, StartTrap);
}

// Clears every stage, so a tile that is switched off halfway and enabled again waits for a new
// landing. The pending timer has to go too, or a wait begun earlier would start the drop
// unprompted.
void BonusRoadDown::OnEnable() {
    statusRun = false;
    CancelInvoke(&BonusRoadDown::StartTrap);
    runStart = runEnd = runTrap = 0;
    startRunStart = startRunEnd = startRunTrap = false;
}

// The runner is known by layer, on the touched object or on the one carrying its rigidbody.
// statusRun ignores further contacts until the next OnEnable, but a failed chance roll leaves it
// false, so a later contact rolls again.
void BonusRoadDown::OnCollisionEnter(const engine::Collision& collision) {
    if (statusRun) return;
    const int hero = engine::Layers::NameToLayer("Zel-Hero");
    const engine::GameObject* other = collision.gameObject;
    const engine::GameObject* body = collision.rigidbody ? collision.rigidbody->gameObject() : nullptr;
    const bool runner = hero >= 0 && ((other && other->layer() == hero) || (body && body->layer() == hero));
    if (!runner) return;
    if (engine::GetRandom().Range(0, 100) >= percentPlay) return;
    statusRun = true;
    runStart = 0;
    startRunStart = true;
}

void BonusRoadDown::Move(float dy) {
    engine::GameObject* tile = parentTran ? parentTran.Get() : gameObject();
    if (!tile) return;
    engine::Vec3 p = tile->transform().position();
    p.y += dy;
    tile->transform().SetPosition(p);
}

void BonusRoadDown::StartTrap() {
    runTrap = 0;
    startRunTrap = true;
}

// One stage runs at a time. With the defaults the sag moves 0.2 s * 16 = 3.2 units down and the
// spring back 0.4 s * 8 = 3.2 up, so both products must match for the tile to return to about its
// old height.
void BonusRoadDown::Update() {
    const float dt = engine::GetTime().deltaTime;
    if (startRunStart) {
        if (runStart < timeDownStart) {
            runStart += dt;
            Move(-speedDownStart * dt);
        } else {
            startRunStart = false;
            startRunEnd = true;
            runEnd = 0;
        }
    } else if (startRunEnd) {
        if (runEnd < timeDownEnd) {
            runEnd += dt;
            Move(speedDownEnd * dt);
        } else {
            startRunEnd = false;
            // No flag is set during this wait, so Update leaves the tile still until StartTrap.
            Invoke(&BonusRoadDown::StartTrap, engine::GetRandom().Range(timeFall.x, timeFall.y));
        }
    } else if (startRunTrap) {
        if (runTrap < timeDownTrap) {
            runTrap += dt;
            Move(-speedDownTrap * dt);
        } else {
            startRunTrap = false;
        }
    }
}

} // namespace game
