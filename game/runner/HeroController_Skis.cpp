// The hoverboard on the runner: putting it on from the stock, taking it off, the crash it absorbs
// (clearing the way around the runner), the catch it absorbs, and riding along a wall.
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/PanelShowUseItem.h"
#include "game/runner/BarrierController.h"
#include "game/runner/HeroController.h"
#include "game/runner/ItemInformation.h"
#include "game/runner/PlaySparksSkis.h"
#include "game/state/Modules.h"

namespace game {

// Puts the hoverboard on the runner, takes it off, and uses it to survive a crash or ride a wall.
// PutOnSkis spends one board without checking the stock, so the caller must make sure there is
// one. RebornSkis and GiveUpSkis do not clear useSkis or the model themselves; they end the
// hoverboard's panel, while RemoveSkisItem does the actual taking off. skisNow holds the worn
// board, where StartWallRide looks for the sparks.
void HeroController::PutOnSkis() {
    Modules.PlayAudioClipFree(Modules.audioUpSkis, false);
    PanelShowUseItem::SetPanelShowItem(TypeItems::hoverboard,
                                       Modules.listIconItem.empty() ? nullptr : Modules.listIconItem[0]);
    Modules.useSkis = true;
    Modules.totalSkis -= 1;
    Modules.SaveSkis();
    ++runPickups[static_cast<size_t>(TypeItems::hoverboard)];
    // Any board still worn goes first, so there are never two models under the name "Skis".
    ModulesRecord::RemoveModelUseItem(&transform(), "Skis");
    skisNow = ModulesRecord::SetModelUseItem(&transform(), codeBody, mySkis.Get(), "Skis", true);
    if (aniCallSkis) {
        // The style changes before the calling clip starts, so typeAniRun already names the
        // board's loop. A flight style matches neither test and is kept.
        if (typeAniRun == TypeAniRun::runNormal) typeAniRun = TypeAniRun::runSkis;
        if (typeAniRun == TypeAniRun::runMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
        CallAniNew(aniCallSkis, TypeAniRun::callSkis, false, 1, 0, -1);
    } else {
        RemoveSpeedSlow();
        if (typeAniRun == TypeAniRun::runMagnet) {
            typeAniRun = TypeAniRun::runSkisMagnet;
            CallAniNew(aniRunSkisMagnet, typeAniRun, false, 1, 0, -1);
        } else if (typeAniRun == TypeAniRun::runNormal) {
            typeAniRun = TypeAniRun::runSkis;
            CallAniNew(aniRunSkis, typeAniRun, false, 1, 0, -1);
        }
    }
    ResetDown(false, false);
}

// With setAni false only the flag and the model go; typeAniRun keeps its board form for the caller
// to replace.
void HeroController::RemoveSkisItem(bool setAni) {
    Modules.useSkis = false;
    ModulesRecord::RemoveModelUseItem(&transform(), "Skis");
    skisNow = nullptr;
    if (!setAni) return;
    if (typeAniRun == TypeAniRun::runSkisMagnet) {
        typeAniRun = TypeAniRun::runMagnet;
        CallAniNew(aniRunMagnet, typeAniRun, true, 1, Modules.moreSpeedAni, Modules.maxSpeedAni);
    } else if (typeAniRun == TypeAniRun::runSkis) {
        typeAniRun = TypeAniRun::runNormal;
        CallAniNew(aniRunNormal, typeAniRun, true, 1, Modules.moreSpeedAni, Modules.maxSpeedAni);
    }
    ResetDown(false, false);
}

void HeroController::RebornSkis() {
    if (engine::ParticleSystem* burst = Modules.parSkisCollider.Get()) {
        burst->transform().SetPosition(transform().position());
        burst->Play();
    }
    Modules.PlayAudioClipFree(Modules.audioParColSkis, false);

    // Everything dangerous close by goes, the track's permanent parts and its markers stay.
    std::vector<engine::Collider*>& found = overlapScratch_;
    // The radius grows with the game speed so that the cleared stretch lasts about as long: a
    // range of 10 at speed 1.5 clears 15 units. Triggers are included because the pick-ups are
    // triggers.
    engine::Physics::OverlapSphere(transform().position(), Modules.rangeReborn * Modules.speedGame, found,
                                   engine::LayerMask::All(), engine::QueryTriggers::collide);
    for (engine::Collider* c : found) {
        engine::GameObject* go = c->gameObject();
        // Hiding a barrier's parent also hides its other parts, so their colliders later in the
        // list are skipped here.
        if (!go || !go->activeInHierarchy()) continue;
        if (const auto* bi = go->GetComponent<BarrierInformation>()) {
            engine::GameObject* parent = bi->parentBarrier.Get();
            if (!parent || bi->neverDestroy) continue;
            if (auto* bc = parent->GetComponent<BarrierController>()) bc->ResetBarrier();
            parent->SetActive(false);
        } else if (auto* ii = go->GetComponent<ItemInformation>()) {
            const TypeItems t = ii->typeItem;
            // These markers work the camera and the hoverbike permission, so they must survive the
            // clearing.
            if (t == TypeItems::nextGate || t == TypeItems::startTunner || t == TypeItems::endTunner)
                continue;
            ii->ResetItem();
            go->SetActive(false);
        }
    }
    // The list is a reused member; emptying it leaves no collider pointers behind for the next
    // search.
    found.clear();
    RemoveProgress(TypeItems::hoverboard);
    Modules.distanceEnemy = 2;
    statusHero = StatusHero::run;
}

void HeroController::GiveUpSkis() {
    RemoveProgress(TypeItems::hoverboard);
}

void HeroController::StartWallRide(bool leftSide) {
    JumpHero();
    const bool magnet = Modules.useMagnet;
    if (leftSide) {
        // 1 means a wall on the left and 2 one on the right. MoveHero uses this to ignore swipes
        // into the wall, and SetDoneMoveLeftRight clears it once the runner has landed in a lane.
        handleJumpSkisWall = 1;
        CallAniNew(magnet ? aniLeftSkisWallMagnet : aniLeftSkisWall,
                   magnet ? TypeAniRun::wallLeftSkisMagnet : TypeAniRun::wallLeftSkis, false, 1, 0, -1);
    } else {
        handleJumpSkisWall = 2;
        CallAniNew(magnet ? aniRightSkisWallMagnet : aniRightSkisWall,
                   magnet ? TypeAniRun::wallRightSkisMagnet : TypeAniRun::wallRightSkis, false, 1, 0, -1);
    }
    if (engine::GameObject* board = skisNow.Get())
        if (auto* sparks = board->GetComponentInChildren<PlaySparksSkis>(true))
            sparks->PlayParticle(leftSide);
    // The two flags work together: stopMoveLeftRight keeps LaneStep from moving the runner, while
    // doneMoveLeftRight lets the next swipe through at once instead of queueing it. numberLaneOld
    // is untouched, so that swipe starts from the last completed lane.
    doneMoveLeftRight = stopMoveLeftRight = true;
}

} // namespace game
