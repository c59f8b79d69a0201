// The runner's lifecycle: creation, the per-frame order of its steps, the run start, the display
// mode of menu models, the stop after a duel, and the chaser's drop-back.
#include "game/runner/HeroController.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/RunFlow.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/online/Leaderboard.h"
#include "game/runner/CameraController.h"
#include "game/runner/CharacterModels.h"
#include "game/runner/ShadowFixed.h"
#include "game/state/Modules.h"

namespace game {

// Takes the runner's object from creation to the end of a run. Awake and Start gather the clip
// player, the body and the collider's original shape; ReStart clears pending moves and timers and
// puts the runner in the middle lane; Update advances the scripted motions in a fixed order and
// then tests whether the runner has left the track. A nonzero onlyShowMenu marks a display model,
// which Update and ReStart skip. The timers ReStart sets work beside the frames and are cancelled
// by SetStopGame or the next ReStart.
HeroController::HeroController() = default;

void HeroController::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, HeroController, MoveLeft);
    ENGINE_OP(ops, HeroController, MoveRight);
    ENGINE_OP(ops, HeroController, MoveUp);
    ENGINE_OP(ops, HeroController, MoveDown);
    ENGINE_OP(ops, HeroController, UseSkis);
    ENGINE_OP(ops, HeroController, ReStart);
    ENGINE_OP(ops, HeroController, SetupShowMenu);
    ENGINE_OP(ops, HeroController, SetStopGame);
    ENGINE_OP(ops, HeroController, HandleBackHero);
    ENGINE_OP(ops, HeroController, HandleOnTerrain);
    ENGINE_OP(ops, HeroController, ShowBoxSaveMe);
    ENGINE_OP(ops, HeroController, SetBackObjectFollow);
    ENGINE_OP(ops, HeroController, UpdateFarEnemy);
    ENGINE_OP(ops, HeroController, CheckCeintBlock);
    ENGINE_OP(ops, HeroController, ResetItemUse);
    ENGINE_OP(ops, HeroController, RemoveGuide);
    ENGINE_OP(ops, HeroController, UpdateXPoint);
    ENGINE_OP(ops, HeroController, RemovePowerItem);
    ENGINE_OP(ops, HeroController, RemoveXPointItem);
    ENGINE_OP(ops, HeroController, FlyBalloon);
    ENGINE_OP(ops, HeroController, SetFallBalloon);
    ENGINE_OP(ops, HeroController, DestroyBalloon);
    ENGINE_OP(ops, HeroController, CheckEffectBonusDone);
}

void HeroController::Awake() {
    if (!aniHero) aniHero = gameObject()->GetComponentInChildren<engine::Animation>(true);
    body_ = gameObject()->GetComponent<engine::Rigidbody>();
    // The bounce-back's collider list is the one thing a run fills on the fly: give it room once.
    listCollCheck.reserve(64);
    overlapScratch_.reserve(64);
    PrepareHeroClips(*this);
}

// Guarded because ReStart calls it as well: a second reading could catch the collider while it is
// scaled for a roll and keep that as the original. Without a collider the defaults stay.
void HeroController::Start() {
    if (startedOnce_) return;
    startedOnce_ = true;
    if (engine::GameObject* col = myCollider.Get()) {
        originScaleY = col->transform().localScale().y;
        originScaleX = col->transform().localScale().x;
        originPointY = col->transform().localPosition().y;
    }
}

// Null once SetupShowMenu has removed the body, so callers test the result.
engine::Rigidbody* HeroController::Body() {
    return body_.Get();
}

CameraController* HeroController::Camera() {
    if (CameraController* c = camera_.Get()) return c;
    // Looked up again at most once a frame, so a scene without a camera costs one search a frame.
    const int64_t frame = engine::GetTime().frameCount;
    if (cameraSearchFrame_ == frame) return nullptr;
    cameraSearchFrame_ = frame;
    camera_ = engine::Engine::Current().FindObjectOfType<CameraController>();
    return camera_.Get();
}

void HeroController::ResetCameraFollow() {
    if (CameraController* c = Camera()) c->ResetTimeFollow();
}

engine::Vec3 HeroController::ProbePoint() const {
    if (const engine::GameObject* p = pointCheckRay.Get()) return p->transform().position();
    return transform().position();
}

void HeroController::Update() {
    if (onlyShowMenu > 0 || Modules.statusGame == StatusGame::stop) return;
    ReturnRunStep();
    LaneStep();
    JumpStep();
    BackStep();
    BalloonStep();
    if (engine::Rigidbody* rb = Body(); rb && rb->IsSleeping()) rb->WakeUp();
    // The steps above are still called after a crash; only the checks below need a run in
    // progress.
    if (Modules.statusGame != StatusGame::play) return;
    const engine::Vec3 p = transform().position();
    // Tested before the track limits, and returns: at y -16 the runner leaves the bonus road
    // without a crash, while on the normal track the same height passes and the run ends only
    // below -50.
    if (Modules.useBonus && p.y < -15) {
        SetDownBonusRoad(0);
        return;
    }
    if (p.y < -50 || p.x > 10 || p.x < -10) {
        // A race that leaves the track has no result: it counts as a failure.
        if (Modules.startViewOnline) {
            ++Modules.failNow;
            Leaderboard::SaveCounters();
        }
        // Cleared after the count above, which depends on it, so one race cannot be counted twice
        // here.
        Modules.startViewOnline = false;
        RunFlow::Enter(RunTransition::crash);
        Modules.HandleGameOver();
    }
}

// The started and done flags of each motion take opposite values, which means no lane change, jump
// or bounce-back is under way.
void HeroController::ResetStatus() {
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
}

void HeroController::ReStart() {
    if (onlyShowMenu > 0) return;
    // The engine may not have called Start yet; the original shape has to be taken before the
    // collider is changed.
    Start();
    ResetCameraFollow();
    ResetStatus();
    ResetDown(false, false);
    handleJumpSkisWall = 0;
    numberLaneOld = numberLaneNew = 0;
    addMoreMove = 0;

    const engine::Vec3 p{0, transform().position().y, 0};
    transform().SetPosition(p);
    // The bounce-back returns to this x, so a value left from the earlier run would pull the
    // runner out of the middle lane.
    oldPointBefore = p;
    overBonusRoad = false;
    checkFalling = false;

    AddForceHero(7);
    statusHero = StatusHero::run;
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(aniRunNormal, TypeAniRun::runNormal, true, 1, Modules.moreSpeedAni, Modules.maxSpeedAni);

    // Nothing scheduled in an earlier run may fire into this one.
    CancelInvoke();
    // Both timers have to be set after CancelInvoke, which would drop them too.
    Invoke(&HeroController::UpdateFarEnemy, static_cast<float>(Modules.timeFarEnemy));
    InvokeRepeating(&HeroController::CheckCeintBlock, 0.5f, 0.5f);
}

void HeroController::SetupShowMenu(int indexValue) {
    onlyShowMenu = indexValue;
    // The levels add up: 2 also does what 1 does. Setting the value back to 0 does not restore
    // what was destroyed.
    if (indexValue >= 1) {
        if (engine::Rigidbody* rb = Body()) engine::Destroy(rb);
        if (engine::GameObject* col = myCollider.Get()) engine::Destroy(col);
    }
    if (indexValue >= 2) {
        if (auto* shadow = gameObject()->GetComponent<ShadowFixed>()) engine::Destroy(shadow);
    }
}

void HeroController::SetStopGame() {
    SetRigibodyNormal();
    // The cap of 1 matters here: the default base rate of 3 would play the idle clip three times
    // too fast.
    CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
    // EnemyController::Update reads this state once the game is over or stopped, and answers it
    // with aniStan.
    statusHero = StatusHero::fallB;
    RunFlow::Enter(RunTransition::stop);
    if (PageMainGame* page = PageMainGame::Find()) page->ButtonStopRecord();
    CancelInvoke();
}

void HeroController::UpdateFarEnemy() {
    // Level 1 becomes 2, and 2 goes to 3 and is set back to 2. EnemyController::Update notices a
    // change to 2 and sends the chaser to its far point.
    Modules.distanceEnemy += 1;
    if (Modules.distanceEnemy >= 3) Modules.distanceEnemy = 2;
}

// The three floats are easy to swap: height scale, height position, then width scale. The z scale
// and the x and z position are kept.
void HeroController::SetColliderShape(float scaleY, float pointY, float scaleX) {
    engine::GameObject* col = myCollider.Get();
    if (!col) return;
    engine::Transform& t = col->transform();
    engine::Vec3 s = t.localScale();
    t.SetLocalScale({scaleX, scaleY, s.z});
    engine::Vec3 p = t.localPosition();
    t.SetLocalPosition({p.x, pointY, p.z});
}

} // namespace game
