// The bounce-back: after a side hit the runner is pushed back to the lane it came from, and a
// second obstacle met on the way is a crash.
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"

namespace game {

namespace {
constexpr float kBackQueryRadius = 15.0f;
}

void HeroController::GetCollWhenBack() {
    std::vector<engine::Collider*>& found = overlapScratch_;
    const int layer = engine::Layers::NameToLayer("Zel-Barrier");
    listCollCheck.clear();
    found.clear();
    if (layer < 0) return;
    engine::LayerMask mask{1u << layer};
    engine::Physics::OverlapSphere(transform().position(), kBackQueryRadius, found, mask);
    for (engine::Collider* c : found) listCollCheck.emplace_back(c);
}

void HeroController::BackHero(float timeMore) {
    RemoveForceHero(true);
    speedBack = numSpeedAct * speedMoveBack * timeMore;
    numberLaneNew = numberLaneOld;
    sightCheckBack = transform().position().x > oldPointBefore.x ? -1 : 1;
    doneBackHero = false;
    if (engine::Rigidbody* rb = Body()) {
        rb->isKinematic = false;
        rb->useGravity = false;
        rb->interpolation = engine::RigidbodyInterpolation::interpolate;
    }
    mesStartBack = true;
    mesStartMove = false;
}

void HeroController::HandleBackHero(float timeMore) {
    if (doneBackHero) BackHero(timeMore);
    doneMoveLeftRight = stopMoveLeftRight = true;
}

void HeroController::BackStep() {
    if (Modules.statusGame == StatusGame::flyScene) mesStartBack = false;
    if (!mesStartBack) return;
    const engine::Vec3 p = transform().position();
    for (const engine::Ref<engine::Collider>& ref : listCollCheck) {
        engine::Collider* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!c->bounds().Contains(p)) continue;
        // Pushed back into another obstacle.
        if (Modules.useSkis) {
            RebornSkis();
        } else {
            ColliderWithBarrier(TypeFalling::backScene);
            mesStartBack = false;
        }
        break;
    }
    const engine::Vec3 now = transform().position();
    const engine::Vec3 target{oldPointBefore.x, now.y, 0};
    transform().SetPosition(engine::Vec3::MoveTowards(now, target, speedBack * engine::GetTime().deltaTime));
    if ((target.x - transform().position().x) * static_cast<float>(sightCheckBack) <= 0) SetDoneBackHero();
}

void HeroController::SetDoneBackHero() {
    RemoveSpeedSlow();
    mesStartBack = false;
    handleJumpSkisWall = 0;
    doneBackHero = true;
    if (Modules.statusGame == StatusGame::flyScene || Modules.statusGame == StatusGame::bonusEffect) return;
    if (Modules.useJumper || Modules.useRocket || Modules.useCable) return;
    const engine::Vec3 p = transform().position();
    transform().SetPosition({oldPointBefore.x, p.y, 0});
    SetRigibodyNormal();
    if (Modules.statusGame == StatusGame::play && typeAniRun == TypeAniRun::runNormal) {
        if (engine::GetRandom().Range(0, 2) == 0)
            CallAniNew(aniSideRight, TypeAniRun::seeSideRight, false, 1, 0, -1);
        else
            CallAniNew(aniSideLeft, TypeAniRun::seeSideLeft, false, 1, 0, -1);
    }
    AddForceHero(7);
}

} // namespace game
