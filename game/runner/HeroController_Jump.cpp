// Jumps of every mode with their rise, hang and descent; the hand-over between scripted motion
// and physics; falling and landing; the roll.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/locale/AllLanguages.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroPanels.h"
#include "game/state/Modules.h"

namespace game {

namespace {
// While this holds, jumps and rolls are refused and SetFallingAfterAction leaves the body alone.
bool Flying() {
    return Modules.useJumper || Modules.useRocket || Modules.useCable;
}
/// Room a power jump needs above its own height before a roof turns it into a normal jump.
constexpr float kPowerJumpHeadroom = 3.6f;
} // namespace

//-----------------------------------------------------------------------------
// Physics hand-over
//-----------------------------------------------------------------------------

void HeroController::AddForceHero(float value) {
    engine::Rigidbody* rb = Body();
    if (!rb) return;
    // Old motion is wiped first, so the resulting speed depends only on the argument. A velocity
    // change ignores mass: value 7 with speedGame 2 and numSpeedAct 1 gives 14 downward.
    rb->velocity = {};
    rb->angularVelocity = {};
    rb->AddForce({0, -value * Modules.speedGame * numSpeedAct, 0}, engine::ForceMode::velocityChange);
    rb->WakeUp();
}

// Gives the body back to physics, undoing the kinematic, gravity and interpolation settings
// JumpHero makes for a scripted rise.
void HeroController::SetRigibodyNormal() {
    engine::Rigidbody* rb = Body();
    if (!rb) return;
    rb->isKinematic = false;
    rb->useGravity = true;
    rb->interpolation = engine::RigidbodyInterpolation::interpolate;
}

void HeroController::RemoveForceHero(bool sleep) {
    engine::Rigidbody* rb = Body();
    if (!rb) return;
    rb->velocity = {};
    rb->angularVelocity = {};
    if (sleep) rb->Sleep();
}

// Returns true only if a fall was started. With checkDown false it merely restores physics, and
// with addFore false it adds no push.
bool HeroController::SetFallingAfterAction(bool addFore, bool checkDown) {
    if (Modules.statusGame == StatusGame::flyScene || Modules.statusGame == StatusGame::bonusEffect)
        return false;
    // An unfinished jump or a flight still moves the runner by script; switching gravity on now
    // would work against it.
    if (Flying() || !doneJumpHero) return false;
    SetRigibodyNormal();
    if (addFore) AddForceHero(7);
    if (checkDown && !isDown && !CheckNearGround(5.5f)) {
        checkFalling = true;
        SetAniFalling();
        return true;
    }
    return false;
}

// The clip follows the current running style. A style outside these four keeps its clip, yet the
// status still becomes fall.
void HeroController::SetAniFalling() {
    switch (typeAniRun) {
    case TypeAniRun::runNormal:
        CallAniNew(aniFallNormal, TypeAniRun::fallNormal, false, 1, 0, -1);
        break;
    case TypeAniRun::runMagnet:
        CallAniNew(aniFallMagnet, TypeAniRun::fallMagnet, false, 1, 0, -1);
        break;
    case TypeAniRun::runSkis:
        CallAniNew(aniFallSkis, TypeAniRun::fallSkis, false, 1, 0, -1);
        break;
    case TypeAniRun::runSkisMagnet:
        CallAniNew(aniFallSkisMagnet, TypeAniRun::fallSkisMagnet, false, 1, 0, -1);
        break;
    default:
        break;
    }
    statusHero = StatusHero::fall;
}

void HeroController::HandleOnTerrain() {
    // Coming down from the air, the body gives under its weight for a moment.
    if (!doneJumpHero || checkFalling) squashTime_ = 0;
    // The landing lane and height become the new starting point, against which SortContact judges
    // later contacts. The flags are cleared only after the squash test above has read them.
    oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), transform().position().y, 0};
    mesStartJump = false;
    doneJumpHero = true;
    checkFalling = false;
    ResetCameraFollow();
    statusHero = StatusHero::run;
}

//-----------------------------------------------------------------------------
// Jump
//-----------------------------------------------------------------------------

bool HeroController::CheckAniAllowJump() const {
    // Refuses a second jump while a jump clip is current; OnCollisionEnter clears that record on
    // contact.
    return !IsJumpClip(mesAniRunNow) && !Flying();
}

// A jump that cannot start yet is kept as addMoreMove 3 if the caller asks for it; JumpHero resets
// the value once a jump starts.
void HeroController::MoveUp(bool checkMoreMove) {
    if (Modules.statusGame != StatusGame::play) return;
    if (!(doneBackHero && doneJumpHero && CheckAniAllowJump())) {
        if (checkMoreMove) addMoreMove = 3;
        return;
    }
    if (Modules.gameGuide == "YES" && Modules.stepGuide == 2) {
        HeroPanels::AdvanceGuide(3, AllLanguages::playSwipeDown);
        HeroPanels::TurnGuideArrow(90);
    }
    Modules.PlayAudioClipFree(Modules.audioSwipeUp, false);
    JumpHero();
    // Read straight from the power-up, so the power clip plays even when JumpHero found a roof and
    // kept the normal height.
    const bool power = Modules.usePower;
    switch (typeAniRun) {
    case TypeAniRun::runNormal:
        if (power)
            CallAniNew(PickClip(aniJumpPower), TypeAniRun::jumpPower, true, 2.0f, 0, -1);
        else
            CallAniNew(PickClip(aniJumpNormal), TypeAniRun::jumpNormal, false, 1.75f, 0, -1);
        break;
    case TypeAniRun::runMagnet:
        if (power)
            CallAniNew(PickClip(aniJumpMagnetPower), TypeAniRun::jumpMagnetPower, true, 2.0f, 0, -1);
        else
            CallAniNew(PickClip(aniJumpMagnet), TypeAniRun::jumpMagnet, false, 1.75f, 0, -1);
        break;
    case TypeAniRun::runSkis:
        if (power)
            CallAniNew(PickClip(aniJumpSkisPower), TypeAniRun::jumpSkisPower, false, 1.75f, 0, -1);
        else
            CallAniNew(PickClip(aniJumpSkis), TypeAniRun::jumpSkis, false, 1.75f, 0, -1);
        break;
    case TypeAniRun::runSkisMagnet:
        if (power)
            CallAniNew(PickClip(aniJumpSkisMagnetPower), TypeAniRun::jumpSkisMagnetPower, false, 1.75f, 0,
                       -1);
        else
            CallAniNew(PickClip(aniJumpSkisMagnet), TypeAniRun::jumpSkisMagnet, false, 1.75f, 0, -1);
        break;
    default:
        break;
    }
    statusHero = StatusHero::jump;
}

// Only prepares the jump: speed, target height, body settings and flags. JumpStep then does the
// climbing and SetFallJumpHero the hang and descent.
void HeroController::JumpHero() {
    RemoveForceHero(true);
    // Stands the collider up again after a roll. This can switch gravity back on through
    // SetFallingAfterAction, which the body settings further down override.
    ResetDown(false, false);
    checkFalling = false;
    const float y = transform().position().y;
    // During a lane change, jump or bounce the stored point must survive, since SortContact still
    // needs the lane the runner set out from.
    if (!mesStartMove && !mesStartJump && !mesStartBack)
        oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), y, 0};

    engine::Rigidbody* rb = Body();
    if (rb) rb->isKinematic = false;
    // Defaults for a normal jump, which the branches below override. This height is relative: from
    // y 1 with jumpNormalHeight 4 the target is 5. The bonus and flight heights are absolute.
    speedJump = numSpeedAct * speedJumpNormal;
    countTimeFallNormal = 0;
    timeLerpJump = 1;
    maxHeightJump = y + jumpNormalHeight;

    bool kinematic = false;
    // The order of the branches is their priority: the bonus road beats the flights, and the
    // flights beat the power jump.
    if (Modules.statusGame == StatusGame::bonusEffect && !overBonusRoad) {
        speedJump = numSpeedAct * speedJumpBonus;
        maxHeightJump = jumpBonusHeight;
        timeLerpJump = 0.02f;
        kinematic = true;
        Modules.startBonusRoad = false;
        if (engine::GameObject* panel = Modules.panelBGEffectBonus.Get()) {
            panel->SetActive(true);
            HeroPanels::SetTrigger(panel, "TriOpen");
        }
    } else if (Modules.useJumper) {
        speedJump = numSpeedAct * speedJumpJumper;
        maxHeightJump = jumpJumperHeight;
        timeLerpJump = 0.03f;
        kinematic = true;
        countTimeFallJumper = 0;
        Modules.PlayAudioClipFree(Modules.audioTrapoline, false);
    } else if (Modules.useRocket) {
        speedJump = numSpeedAct * speedJumpRocket;
        maxHeightJump = jumpRocketHeight;
        timeLerpJump = 0.02f;
        kinematic = true;
        Modules.PlayAudioClipFree(Modules.audioRocket, false);
    } else if (Modules.useCable) {
        speedJump = numSpeedAct * speedJumpCable;
        maxHeightJump = jumpCableHeight;
        timeLerpJump = 0.02f;
        kinematic = true;
        Modules.PlayAudioClipFree(Modules.audioCable, false);
    } else if (Modules.usePower) {
        countTimeFallPower = 0;
        // Under a low roof there is no room for the high jump: it stays a normal one.
        engine::RaycastHit hit;
        // From y 0 with jumpPowerHeight 10, a roof at 13.6 or lower keeps the jump normal; a
        // higher one, or none, allows the full height.
        const bool roof =
            ProbeRay(engine::Vec3::Up(), hit) && hit.point.y <= y + jumpPowerHeight + kPowerJumpHeadroom;
        if (!roof) {
            speedJump = numSpeedAct * speedJumpPower;
            maxHeightJump = y + jumpPowerHeight;
        }
    }
    if (rb) {
        // Gravity is off for every jump because JumpStep sets the position itself. Normal and
        // power jumps stay non-kinematic; bonus and flight rises are kinematic.
        rb->isKinematic = kinematic;
        rb->useGravity = false;
        rb->interpolation = engine::RigidbodyInterpolation::none;
    }

    // These flags work as a pair: the first blocks another jump and the physics hand-over, while
    // mesStartJump makes JumpStep run.
    doneJumpHero = false;
    addMoreMove = 0;
    mesStartJump = true;
    timeBeginJump = 1.0f;
    // In flight the follow time grows with height, and JumpStep refreshes it on the way up: 0.03
    // at height 10 gives 0.3. Other jumps use the factor as it is.
    if (CameraController* cam = Camera()) cam->timeFollow = Flying() ? timeLerpJump * y : timeLerpJump;
}

void HeroController::JumpStep() {
    // The fly scene drops any jump still in progress.
    if (Modules.statusGame == StatusGame::flyScene) mesStartJump = false;
    if (!mesStartJump) return;
    // Per frame, not per second: the rise's shape follows the frame rate, as it always has.
    timeBeginJump = std::min(timeBeginJump + 0.01f, 1.5f);
    const float dt = engine::GetTime().deltaTime;
    const engine::Vec3 p = transform().position();
    const engine::Vec3 target{p.x, maxHeightJump, 0};
    // The divisor grows from 1.01 to 1.5 over about fifty steps, so the climb slows to two thirds
    // of speedJump. MoveTowards never overshoots, so the runner ends exactly at the target height.
    transform().SetPosition(engine::Vec3::MoveTowards(p, target, speedJump / timeBeginJump * dt));
    const float y = transform().position().y;
    if (maxHeightJump - y > 0) {
        const bool flightRise = (Modules.useJumper && y < jumpJumperHeight) ||
                                (Modules.useRocket && y < jumpRocketHeight) ||
                                (Modules.useCable && y < jumpCableHeight);
        if (flightRise) {
            if (CameraController* cam = Camera()) {
                cam->timeFollow = timeLerpJump * y;
                engine::Vec3 e = cam->transform().eulerAngles();
                // Angles come as 0 to 360, so 350 is read as -10 and clamps to 0 at once. A pitch
                // of 30 with a frame of 0.02 s drops to 28.6.
                if (e.x > 180) e.x -= 360;
                e.x = std::max(0.0f, e.x - 70.0f * dt);
                cam->transform().SetEulerAngles(e);
            }
        }
        return;
    }
    // Reached on every step at the top for as long as mesStartJump stays set, which is how the
    // holds below can wait over many frames.
    SetFallJumpHero();
}

// A chain of holds: each one returns until it is spent, and only a pass that clears them all
// starts the descent.
void HeroController::SetFallJumpHero() {
    // The top of a wall ride leads back to the lane instead of down, and this pass goes no
    // further.
    if (handleJumpSkisWall != 0) {
        handleJumpSkisWall = 0;
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(0.5f);
            doneMoveLeftRight = stopMoveLeftRight = true;
        }
        return;
    }
    RemoveSpeedSlow();
    // Rocket and cable have no counter here; they stay up for as long as their timer panel is
    // showing.
    if ((Modules.useRocket || Modules.useCable) && FlightPanelShown()) return;
    // A flight does not come down into the face of a tunnel roof on its way: it stays up until the
    // roof has passed beneath it.
    if (Flying() && RoofAhead()) return;
    if (BonusTopStep()) return; // held until the road is laid

    const float dt = engine::GetTime().deltaTime;
    // The jumper uses its own counter, and the power hang applies only without it. Both are
    // followed by the normal hang, so 3 s of timeFallJumper and 0.1 s of timeFallNormal hold for
    // about 3.1 s.
    if (Modules.useJumper) {
        if (countTimeFallJumper < timeFallJumper) {
            countTimeFallJumper += dt;
            return;
        }
    } else if (Modules.usePower && countTimeFallPower < timeFallPower) {
        countTimeFallPower += dt;
        return;
    }
    if (countTimeFallNormal < timeFallNormal) {
        countTimeFallNormal += dt;
        return;
    }

    // Ends JumpStep's control. checkFalling must be set here, or OnCollisionEnter would not treat
    // the next bottom contact as a landing.
    mesStartJump = false;
    checkFalling = true;
    SetRigibodyNormal();
    oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), transform().position().y, 0};
    AddForceHero(7);
    // Each call clears its flight flag. While one remained set, OnCollisionEnter would return
    // before reaching the landing.
    if (Modules.useJumper) {
        RemoveJumperItem(true);
        ResetCameraFollow();
    } else if (Modules.useRocket) {
        RemoveRocketItem(true);
        ResetCameraFollow();
    } else if (Modules.useCable) {
        RemoveCableItem(true);
        ResetCameraFollow();
    }
}

//-----------------------------------------------------------------------------
// Roll
//-----------------------------------------------------------------------------

bool HeroController::CheckAniAllowDown() const {
    // Only flights forbid a roll; during an ordinary jump it is allowed.
    return !Flying();
}

// Refused while bouncing back, already rolling or flying; the request can then be kept as
// addMoreMove 4.
void HeroController::MoveDown(bool checkMoreMove) {
    if (Modules.statusGame != StatusGame::play) return;
    if (!(doneBackHero && !isDown && CheckAniAllowDown())) {
        if (checkMoreMove) addMoreMove = 4;
        return;
    }
    if (Modules.gameGuide == "YES" && Modules.stepGuide == 3) {
        HeroPanels::AdvanceGuide(4, AllLanguages::playUseHoverboard);
        HeroPanels::HideGuideArrow();
    }
    Modules.PlayAudioClipFree(Modules.audioSwipeDown, false);
    // A jump leaves gravity off and may leave the body kinematic, so physics is restored before
    // the push.
    SetRigibodyNormal();
    // A fast drop: a roll in the air cuts the jump short.
    AddForceHero(20);
    switch (typeAniRun) {
    case TypeAniRun::runNormal:
        CallAniNew(PickClip(aniDownNormal), TypeAniRun::downNormal, false, 1, 0, -1);
        break;
    case TypeAniRun::runMagnet:
        CallAniNew(PickClip(aniDownMagnet), TypeAniRun::downMagnet, false, 1, 0, -1);
        break;
    case TypeAniRun::runSkis:
        CallAniNew(PickClip(aniDownSkis), TypeAniRun::downSkis, false, 1, 0, -1);
        break;
    case TypeAniRun::runSkisMagnet:
        CallAniNew(PickClip(aniDownSkisMagnet), TypeAniRun::downSkisMagnet, false, 1, 0, -1);
        break;
    default:
        break;
    }
    engine::GameObject* col = myCollider.Get();
    // Halves height and centre together: a scale of 2 with its centre at 1 becomes 1 and 0.5. The
    // current width is passed through, so a changed width survives the roll.
    SetColliderShape(originScaleY * 0.5f, originPointY * 0.5f,
                     col ? col->transform().localScale().x : originScaleX);
    isDown = true;
    // Stops JumpStep from lifting the runner against the drop and marks the jump as finished, so a
    // new one is not blocked by it.
    mesStartJump = false;
    doneJumpHero = true;
    addMoreMove = 0;
    // Rolling during a wall ride also sends the runner back to the lane, as SetFallJumpHero does
    // at the top.
    if (handleJumpSkisWall != 0) {
        GetCollWhenBack();
        if (doneBackHero) {
            BackHero(1.0f);
            doneMoveLeftRight = stopMoveLeftRight = true;
        }
    }
}

// Does nothing and returns false unless the runner is rolling; otherwise the result tells whether
// standing up turned into a fall.
bool HeroController::ResetDown(bool addFore, bool checkDown) {
    if (!isDown) return false;
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    // Must be cleared before SetFallingAfterAction, which does not start a fall while isDown is
    // set.
    isDown = false;
    engine::GameObject* col = myCollider.Get();
    SetColliderShape(originScaleY, originPointY, col ? col->transform().localScale().x : originScaleX);
    return SetFallingAfterAction(addFore, checkDown);
}

} // namespace game
