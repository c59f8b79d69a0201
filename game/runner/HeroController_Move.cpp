// Lane changes, the outer-lane rule, the move queue and the tutorial steps the moves advance.
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "game/locale/AllLanguages.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroPanels.h"
#include "game/state/Modules.h"

namespace game {

namespace {
// Turns left and right moves into one-lane steps along x. MoveLeft and MoveRight check the game
// state, MoveHero sets the target lane, and LaneStep slides the runner there until
// SetDoneMoveLeftRight commits the lane. A move that comes too early can wait in addMoreMove, a
// single slot that AutoControlLast plays back when the slide ends. doneMoveLeftRight is the gate
// between them: MoveHero clears it, and SetDoneMoveLeftRight sets it again before the waiting move
// is tried.
bool Flying() {
    return Modules.useJumper || Modules.useRocket || Modules.useCable;
}
bool GuideRunning() {
    return Modules.gameGuide == "YES";
}
} // namespace

void HeroController::MoveLeft(bool checkMoreMove) {
    if (Modules.statusGame != StatusGame::play) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        // There is one slot, so a later swipe replaces the waiting one. AutoControlLast reads 1 as
        // left, 2 as right, 3 as up and 4 as down.
        if (checkMoreMove) addMoreMove = 1;
        return;
    }
    // From the outer lane the swipe runs the runner into the side of the track (a stumble),
    // except where that would be unfair or meaningless.
    if (numberLaneOld < 0 && (GuideRunning() || Modules.useBonus || Flying())) return;
    // This comes after the outer-lane return, so a refused swipe does not advance the tutorial.
    if (GuideRunning() && Modules.stepGuide == 0) {
        HeroPanels::AdvanceGuide(1, AllLanguages::playSwipeRight);
        HeroPanels::TurnGuideArrow(180);
    }
    Modules.PlayAudioClipFree(Modules.audioSwipeMove, false);
    MoveHero(true);
    // The lane change has already begun. Only the turn clip is held back, so a runner in mid-jump
    // or falling slides across in the clip already playing.
    if ((doneJumpHero || Flying()) && !checkFalling) {
        const float rate = 0.75f;
        // typeAniRun keeps the running style throughout; the turn is passed to CallAniNew as a
        // type of its own. A style without a case, such as runJumper, changes lane with no turn
        // clip.
        switch (typeAniRun) {
        case TypeAniRun::runNormal:
            CallAniNew(aniLeftNormal, TypeAniRun::moveNormalLeft, false, rate, 0, -1);
            break;
        case TypeAniRun::runMagnet:
            CallAniNew(aniLeftMagnet, TypeAniRun::moveMagnetLeft, false, rate, 0, -1);
            break;
        case TypeAniRun::runSkis:
            CallAniNew(aniLeftSkis, TypeAniRun::moveSkisLeft, false, rate, 0, -1);
            break;
        case TypeAniRun::runSkisMagnet:
            CallAniNew(aniLeftSkisMagnet, TypeAniRun::moveSkisMagnetLeft, false, rate, 0, -1);
            break;
        case TypeAniRun::runRocket:
            CallAniNew(aniLeftRocket, TypeAniRun::moveRocketLeft, false, rate, 0, -1);
            break;
        case TypeAniRun::runRocketMagnet:
            CallAniNew(aniLeftRocketMagnet, TypeAniRun::moveRocketMagnetLeft, false, rate, 0, -1);
            break;
        case TypeAniRun::runCable:
            // The cable turns are lists of clips, so one has to be picked; the other turns are
            // single clips.
            CallAniNew(PickClip(aniLeftCable), TypeAniRun::moveCableLeft, false, rate, 0, -1);
            break;
        case TypeAniRun::runCableMagnet:
            CallAniNew(PickClip(aniLeftCableMagnet), TypeAniRun::moveCableMagnetLeft, false, rate, 0, -1);
            break;
        default:
            break;
        }
    }
}

void HeroController::MoveRight(bool checkMoreMove) {
    if (Modules.statusGame != StatusGame::play) return;
    if (!doneBackHero || !doneMoveLeftRight) {
        if (checkMoreMove) addMoreMove = 2;
        return;
    }
    // Lanes are -1, 0 and 1, so this is the right-hand mirror of the test in MoveLeft.
    if (numberLaneOld >= 1 && (GuideRunning() || Modules.useBonus || Flying())) return;
    if (GuideRunning() && Modules.stepGuide == 1) {
        HeroPanels::AdvanceGuide(2, AllLanguages::playSwipeUp);
        HeroPanels::TurnGuideArrow(270);
    }
    Modules.PlayAudioClipFree(Modules.audioSwipeMove, false);
    MoveHero(false);
    if ((doneJumpHero || Flying()) && !checkFalling) {
        const float rate = 0.75f;
        switch (typeAniRun) {
        case TypeAniRun::runNormal:
            CallAniNew(aniRightNormal, TypeAniRun::moveNormalRight, false, rate, 0, -1);
            break;
        case TypeAniRun::runMagnet:
            CallAniNew(aniRightMagnet, TypeAniRun::moveMagnetRight, false, rate, 0, -1);
            break;
        case TypeAniRun::runSkis:
            CallAniNew(aniRightSkis, TypeAniRun::moveSkisRight, false, rate, 0, -1);
            break;
        case TypeAniRun::runSkisMagnet:
            CallAniNew(aniRightSkisMagnet, TypeAniRun::moveSkisMagnetRight, false, rate, 0, -1);
            break;
        case TypeAniRun::runRocket:
            CallAniNew(aniRightRocket, TypeAniRun::moveRocketRight, false, rate, 0, -1);
            break;
        case TypeAniRun::runRocketMagnet:
            CallAniNew(aniRightRocketMagnet, TypeAniRun::moveRocketMagnetRight, false, rate, 0, -1);
            break;
        case TypeAniRun::runCable:
            CallAniNew(PickClip(aniRightCable), TypeAniRun::moveCableRight, false, rate, 0, -1);
            break;
        case TypeAniRun::runCableMagnet:
            CallAniNew(PickClip(aniRightCableMagnet), TypeAniRun::moveCableMagnetRight, false, rate, 0, -1);
            break;
        default:
            break;
        }
    }
}

void HeroController::MoveHero(bool moveLeft) {
    if (handleJumpSkisWall != 0) {
        // Drops a target left over from a slide the wall ride cut short, so leaving the wall
        // counts from the last lane that was completed.
        numberLaneNew = numberLaneOld;
        // Riding a wall: a swipe into it does nothing; one away from it leaves the wall.
        if ((moveLeft && handleJumpSkisWall == 1) || (!moveLeft && handleJumpSkisWall == 2)) return;
    }
    ResetDown(false, false);
    speedMove = numSpeedAct * speedMoveLeftRight;
    ResetCameraFollow();
    const float y = transform().position().y;
    oldPointBefore = {moveLeftRight * static_cast<float>(numberLaneOld), y, 0};
    // There is no clamp here: a left move from lane -1 aims at -2, beyond the track. The callers
    // decide when that is allowed.
    numberLaneNew = numberLaneOld + (moveLeft ? -1 : 1);
    doneMoveLeftRight = false;
    // Keeps the direction of travel as a sign, which LaneStep needs to tell arrival from either
    // side.
    sightCheckMove = numberLaneNew >= numberLaneOld ? 1 : -1;
    stopMoveLeftRight = false;
    mesStartMove = true;
    addMoreMove = 0;
}

void HeroController::LaneStep() {
    if (Modules.statusGame == StatusGame::flyScene || Modules.statusGame == StatusGame::bonusEffect)
        mesStartMove = false;
    // StartWallRide sets this to hold the runner against the wall; the next MoveHero releases it.
    if (stopMoveLeftRight) return;
    const engine::Vec3 p = transform().position();
    const engine::Vec3 target{moveLeftRight * static_cast<float>(numberLaneNew), p.y, 0};
    transform().SetPosition(engine::Vec3::MoveTowards(p, target, speedMove * engine::GetTime().deltaTime));
    // The sign makes one test serve both directions. Going left to x = -2 from -1.5 gives -0.5 *
    // -1 = 0.5, so the slide goes on; at -2 it gives 0 and ends. doneMoveLeftRight is not tested
    // here, so SetDoneMoveLeftRight must stand being called again for a runner already in place.
    if ((target.x - transform().position().x) * static_cast<float>(sightCheckMove) <= 0)
        SetDoneMoveLeftRight();
}

void HeroController::SetDoneMoveLeftRight() {
    handleJumpSkisWall = 0;
    RemoveSpeedSlow();
    mesStartMove = false;
    doneMoveLeftRight = true;
    const engine::Vec3 p{moveLeftRight * static_cast<float>(numberLaneNew), transform().position().y, 0};
    transform().SetPosition(p);
    // The lane and the done flag must be set before AutoControlLast: it compares numberLaneOld
    // with the edges, and MoveLeft would only queue the move again while the flag was down.
    numberLaneOld = numberLaneNew;
    oldPointBefore = p;
    SetFallingAfterAction(true, true);
    AutoControlLast();
}

void HeroController::AutoControlLast() {
    if (Modules.statusGame != StatusGame::play) return;
    switch (addMoreMove) {
    case 1:
        // Unlike a direct swipe, a waiting one is not played from the outer lane, so it cannot
        // cause a stumble.
        if (numberLaneOld != -1) MoveLeft(true);
        break;
    case 2:
        if (numberLaneOld != 1) MoveRight(true);
        break;
    case 3:
        MoveUp(true);
        break;
    case 4:
        MoveDown(true);
        break;
    default:
        break;
    }
}

void HeroController::RemoveSpeedSlow() {
    // Lifts only a slowdown: 0.5 becomes 1, while a flight's boost of 1.5 is kept.
    if (Modules.speedAddMoreUse < 1) Modules.speedAddMoreUse = 1;
}

} // namespace game
