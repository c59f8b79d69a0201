// What a contact of the runner's collider means: sorting by where it touched, the obstacle's
// description and the lane the runner came from; then landing, stumble or crash.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/RunFlow.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroPanels.h"
#include "game/state/Modules.h"

namespace game {

namespace {
// OnCollisionEnter uses this to ignore contacts in flight, and ColliderObjectSlowSpeed to skip the
// slowdown.
bool Flying() {
    return Modules.useJumper || Modules.useRocket || Modules.useCable;
}
/// An obstacle closer than this (across) to the lane the runner came from stands in that lane.
constexpr float kSameLane = 1.5f;
/// A low contact this far below an obstacle's top is no landing: the runner ran into it.
constexpr float kBelowTop = 1.5f;
} // namespace

// Works in two passes: the contact point gives a provisional type, then the obstacle's description
// may override it. It reads nothing but the reading passed in and changes no controller state.
// Without a contact point the provisional type stays front.
TypeCollider HeroController::SortContact(const ContactReading& r, bool& recordStoodOn) {
    recordStoodOn = false;
    const BarrierInformation* bi = r.barrier;
    TypeCollider type = TypeCollider::front;
    if (r.hasPoint) {
        // Measured in local height. A contact at -0.2 counts as bottom while rolling, but goes on
        // to the side tests when the runner is upright.
        const float threshold = r.rolling ? -0.1f : -0.4f;
        const engine::Vec3& lp = r.localPoint;
        if (lp.y < threshold) {
            type = TypeCollider::bottom;
            // With an obstacle top at 3.0, a contact at 1.4 is more than 1.5 below it and turns
            // into front, while one at 1.6 stays bottom. Obstacles marked neverFall are exempt.
            if (bi && bi->typeBarrier != TypeBarrier::neverFall && r.point.y < r.objectTop - kBelowTop)
                type = TypeCollider::front;
        } else if (lp.x < -0.05f || lp.x > 0.05f) {
            // Local x between -0.05 and 0.05 is treated as the middle and handled by the next
            // branch.
            type = lp.x < -0.05f ? TypeCollider::left : TypeCollider::right;
            // An obstacle in the lane the runner is leaving meets it head-on.
            if (std::fabs(r.objectPosition.x - r.laneCameFromX) < kSameLane) type = TypeCollider::front;
        } else if (r.objectPosition.z < r.runnerZ ||
                   (bi && bi->typeBarrier == TypeBarrier::neverFall &&
                    std::fabs(r.objectPosition.x - r.laneCameFromX) < kSameLane)) {
            // A middle contact counts as standing on the object if its origin lies behind the
            // runner, or if it is a neverFall obstacle in the lane the runner came from. Otherwise
            // it stays front.
            type = TypeCollider::bottom;
        }
    }
    // With no description to consult, the geometric result is final.
    if (!bi) {
        recordStoodOn = type == TypeCollider::bottom;
        return type;
    }
    bool wallCheck = false;
    switch (bi->typeBarrier) {
    case TypeBarrier::slowSpeed:
        type = TypeCollider::slower;
        break;
    // Overrides even a clean landing on top; only a wall flag can still soften this into a side
    // contact.
    case TypeBarrier::alwaysFall:
        type = TypeCollider::front;
        wallCheck = true;
        break;
    // Side contacts keep their geometric result; only front and bottom go on to the wall flags.
    case TypeBarrier::normal:
    case TypeBarrier::neverFall:
        wallCheck = type == TypeCollider::front || type == TypeCollider::bottom;
        break;
    }
    // The left flag is tested first and wins if both are set. Something is recorded as stood on
    // only when neither flag is set and the type is still bottom.
    if (wallCheck) {
        if (bi->isWallLeft)
            type = TypeCollider::left;
        else if (bi->isWallRight)
            type = TypeCollider::right;
        else if (type == TypeCollider::bottom)
            recordStoodOn = true;
    }
    return type;
}

// Gathers the reading, lets SortContact name the contact, then acts on the name. Outside play and
// the fly scene it only remembers the object's id.
void HeroController::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || onlyShowMenu > 0) return;
    const StatusGame status = Modules.statusGame;
    if (status != StatusGame::play && status != StatusGame::flyScene) {
        checkEnterExitCol = other->id();
        return;
    }
    doneJumpHero = true;
    // CheckAniAllowJump refuses a jump while a jump clip is the current one, so contact clears
    // that record. The fly scene must keep it, because the bottom case below compares it with
    // balloonDriver.
    if (status != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;

    ContactReading r;
    r.barrier = other->GetComponent<BarrierInformation>();
    r.hasPoint = collision.contactCount > 0;
    if (r.hasPoint) {
        // With several contact points the last one decides. It is converted into the collider's
        // space, or the runner's own if the collider handle is empty, since SortContact's
        // thresholds are local.
        r.point = collision.GetContact(collision.contactCount - 1).point;
        const engine::GameObject* col = myCollider.Get();
        r.localPoint = col ? col->transform().InverseTransformPoint(r.point)
                           : transform().InverseTransformPoint(r.point);
    }
    r.objectPosition = other->transform().position();
    // The top of what was touched. Read from the collider itself, so it holds however the
    // obstacle was authored (a scaled unit box, or a sized box on an unscaled object).
    r.objectTop = collision.collider ? collision.collider->bounds().Max().y
                                     : r.objectPosition.y + other->transform().lossyScale().y * 0.5f;
    r.rolling = isDown;
    r.runnerZ = transform().position().z;
    // The jump code and HandleOnTerrain store this x as the lane step times the old lane number,
    // so it names the lane being left even while the runner is between lanes.
    r.laneCameFromX = oldPointBefore.x;
    bool record = false;
    typeCollider = SortContact(r, record);
    // OnCollisionExit compares against this id, so leaving any other object does not start a fall.
    if (record) checkEnterExitCol = other->id();

    // Placed after the sorting, so typeCollider and the recorded id stay current during a flight
    // as well.
    if (Flying()) return; // flights ignore contacts
    const BarrierInformation* bi = r.barrier;
    switch (typeCollider) {
    case TypeCollider::bottom:
        // Only a falling runner lands. HandleOnTerrain clears the flag, so further bottom contacts
        // while running do not repeat the landing.
        if (!checkFalling) break;
        if (status == StatusGame::flyScene && mesAniRunNow == TypeAniRun::balloonDriver) {
            LandBalloon(other);
            break;
        }
        HandleOnTerrain();
        if (!isDown) SetReturnRunBasic(false);
        AutoControlLast();
        break;
    case TypeCollider::left:
    case TypeCollider::right:
        if (!doneBackHero) {
            // Pushed into a second obstacle while bouncing back.
            if (Modules.useSkis)
                RebornSkis();
            else
                ColliderWithBarrier(TypeFalling::backScene);
            break;
        }
        // Side contacts are ignored while handleJumpSkisWall is set; SetFallJumpHero or ResetDown
        // clears it.
        if (handleJumpSkisWall != 0) break;
        if (bi && bi->supportSkis && Modules.useSkis) {
            StartWallRide(typeCollider == TypeCollider::left);
            break;
        }
        // The stumble comes first and may itself end in ColliderWithBarrier, which makes its own
        // BackHero call. That is why doneBackHero is tested again afterwards.
        ColliderObjectSlowSpeed();
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(1.0f);
            doneMoveLeftRight = stopMoveLeftRight = true;
        }
        break;
    case TypeCollider::front:
        // On the board a head-on hit goes to RebornSkis instead of a crash. Without the board, an
        // object that has no BarrierInformation causes no crash.
        if (Modules.useSkis) {
            RebornSkis();
        } else if (bi) {
            Modules.PlayAudioClipFree(Modules.audioColliderDie, false);
            ColliderWithBarrier(bi->typeFalling);
        }
        break;
    case TypeCollider::slower:
        ColliderObjectSlowSpeed();
        break;
    case TypeCollider::top:
        break;
    }
}

void HeroController::OnCollisionExit(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject;
    if (!other || onlyShowMenu > 0) return;
    if (Modules.statusGame != StatusGame::play || other->id() != checkEnterExitCol) return;
    // A scripted move, jump or bounce is still steering the runner, so losing the surface must not
    // start a fall.
    if (mesStartMove || mesStartJump || mesStartBack) return;
    SetRigibodyNormal();
    AddForceHero(7);
    // The downward push is applied either way; the falling state starts only when CheckNearGround
    // finds nothing within 5.5 and the runner is not rolling.
    if (!isDown && !CheckNearGround(5.5f)) {
        checkFalling = true;
        SetAniFalling();
        ResetCameraFollow();
    }
}

// Each stumble takes one from distanceEnemy. Starting at 2, the first leaves 1 and slows the run;
// the second reaches 0 and costs the board or, without one, the run.
void HeroController::ColliderObjectSlowSpeed() {
    if (Modules.statusGame != StatusGame::play || Modules.gameGuide == "YES") return;
    ++runStumbles;
    Modules.distanceEnemy -= 1;
    if (Modules.distanceEnemy > 0) {
        if (!Flying()) {
            Modules.speedAddMoreUse = Modules.speedSlowCollider;
            Invoke(&HeroController::UpdateFarEnemy, static_cast<float>(Modules.timeFarEnemy));
        }
    } else if (Modules.useSkis) {
        // The board is given up instead of the run.
        GiveUpSkis();
        // Two stumbles are available again after the board is lost.
        Modules.distanceEnemy = 2;
        statusHero = StatusHero::run;
    } else {
        ColliderWithBarrier(TypeFalling::policeCatch);
    }
    Modules.PlayAudioClipFree(Modules.audioCollider, false);
}

void HeroController::ColliderWithBarrier(TypeFalling typeDie) {
    if (Modules.statusGame == StatusGame::stop) return;
    // Leaves before the crash is counted, so a hit on the bonus road ends that road and not the
    // run.
    if (Modules.useBonus) {
        SetDownBonusRoad(1);
        return;
    }
    ++runCrashes;
    mesStartJump = false;
    doneJumpHero = true;
    SetBackObjectFollow();
    if (doneBackHero) {
        BackHero(1.0f);
        doneMoveLeftRight = stopMoveLeftRight = true;
    }
    // Drops pending delayed calls such as UpdateFarEnemy. It must come before the Invoke at the
    // end, or it would cancel ShowBoxSaveMe too.
    CancelInvoke();

    float delay = 1.0f;
    switch (typeDie) {
    case TypeFalling::front:
        statusHero = StatusHero::fallA;
        CallAniNew(aniDieFront, TypeAniRun::dieFront, false, 1, 0, -1);
        break;
    case TypeFalling::back:
        statusHero = StatusHero::fallA;
        CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1, 0, -1);
        break;
    case TypeFalling::backScene:
        statusHero = StatusHero::fallB;
        CallAniNew(aniDieBackScene, TypeAniRun::dieBackScene, false, 1, 0, -1);
        delay = 2.0f;
        if (CameraController* cam = Camera()) cam->timeFollow = 0.01f;
        break;
    // Takes policeCatch and every type not listed above, with the longest delay, 3 instead of 1 or
    // 2.
    default:
        statusHero = StatusHero::fallC;
        CallAniNew(aniDieCatch, TypeAniRun::dieCatch, false, 1, 0, -1);
        delay = 3.0f;
        Modules.distanceEnemy = 0;
        if (EnemyController* enemy = EnemyController::Find()) enemy->SetNearFarPoint(false);
        break;
    }
    if (engine::GameObject* panel = Modules.panelChallenge.Get()) panel->SetActive(false);
    RunFlow::Enter(RunTransition::crash);
    Invoke(&HeroController::ShowBoxSaveMe, delay);
}

// Runs after the crash delay, when the state may have changed, so it checks again that the run is
// over but not yet ended. ButtonStopRecord is called before those checks and therefore also in an
// online race.
void HeroController::ShowBoxSaveMe() {
    if (Modules.statusGame == StatusGame::stop) return;
    if (PageMainGame* page = PageMainGame::Find()) page->ButtonStopRecord();
    if (Modules.statusGame != StatusGame::over || Modules.runEnded) return;
    // A race's crash is its loss: the duel panel ends the run with its own result dialog.
    if (Modules.startViewOnline) return;
    engine::GameObject* box = Modules.mesSaveMeBox.Get();
    if (!box) {
        // No save-me dialog in this build of the scene: the run simply ends.
        Modules.HandleGameOver();
        return;
    }
    box->SetActive(true);
    HeroPanels::SetTrigger(box, "TriOpen");
    box->SendMessage("StartShowMessage");
    RunFlow::Enter(RunTransition::saveMe);
}

// Points the camera back at the main character and returns the gate. Both gate handles are cleared
// at the end, so a second call only resets the camera.
void HeroController::SetBackObjectFollow() {
    if (CameraController* cam = Camera()) {
        cam->ResetTimeFollow();
        cam->objectFollow = Modules.mainCharacter.Get();
    }
    // The gate belongs to a pooled segment: it goes back there, hidden, for the segment's next pass.
    if (engine::GameObject* gate = itemCamera.Get()) {
        engine::GameObject* home = itemCameraParent.Get();
        gate->SetActive(false);
        if (home) {
            gate->transform().SetParent(&home->transform(), false);
            gate->transform().SetLocalPosition(itemCameraLocal);
        } else {
            // With no parent left to take it back, the gate would otherwise stay in the scene.
            engine::Destroy(gate);
        }
    }
    itemCamera = nullptr;
    itemCameraParent = nullptr;
}

} // namespace game
