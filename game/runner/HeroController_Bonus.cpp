// The balloon flight and the bonus road: the balloon lifts the runner while the track changes
// scene and drops it onto the new one; the bonus road throws it up behind a backdrop, builds the
// road of sky tiles, lets it run until it falls off, crashes or opens a reward box, and drops it
// back into a normal scene.
//
// [SECTION] Balloon   [SECTION] Bonus road   [SECTION] Leaving the road
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/PanelShowUseItem.h"
#include "game/flow/RunBanner.h"
#include "game/flow/RunFlow.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroPanels.h"
#include "game/runner/HighItemsController.h"
#include "game/runner/ItemInformation.h"
#include "game/runner/ShadowFixed.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/world/ChangeHeightFog.h"
#include "game/world/TerrainController.h"

namespace game {

namespace {

TerrainController* Track() {
    if (TerrainController* t = Modules.terrainController.Get()) return t;
    PageMainGame* page = PageMainGame::Find();
    return page ? page->gameObject()->GetComponent<TerrainController>() : nullptr;
}

ChangeHeightFog* Fog() {
    PageMainGame* page = PageMainGame::Find();
    return page ? page->gameObject()->GetComponent<ChangeHeightFog>() : nullptr;
}

EnemyController* Chaser() {
    PageMainGame* page = PageMainGame::Find();
    engine::GameObject* c = page ? page->createEnemyLeft.Get() : nullptr;
    return c ? c->GetComponent<EnemyController>() : nullptr;
}

engine::Transform* MainCamera() {
    PageMainGame* page = PageMainGame::Find();
    return page ? &page->transform() : nullptr;
}

bool BackdropCovers() {
    const engine::GameObject* backdrop = Modules.panelBGEffectBonus.Get();
    // Without a backdrop nothing waits for one.
    if (!backdrop) return true;
    const auto* animator = backdrop->GetComponent<engine::Animator>();
    return !animator || !animator->controller || animator->IsInState(kBackdropCovered);
}

void OpenBackdrop() {
    if (engine::GameObject* backdrop = Modules.panelBGEffectBonus.Get()) {
        backdrop->SetActive(true);
        HeroPanels::SetTrigger(backdrop, "TriOpen");
    }
}

void CloseBackdrop() {
    engine::GameObject* backdrop = Modules.panelBGEffectBonus.Get();
    if (!backdrop) return;
    const auto* animator = backdrop->GetComponent<engine::Animator>();
    if (animator && animator->controller)
        HeroPanels::SetTrigger(backdrop, "TriClose");
    else
        backdrop->SetActive(false);
}

int AddCapped(int total, int add, int cap) {
    const long long sum = static_cast<long long>(total) + add;
    return sum > cap ? cap : static_cast<int>(sum);
}

} // namespace

//-----------------------------------------------------------------------------
// [SECTION] Balloon
//-----------------------------------------------------------------------------

void HeroController::TakeBalloon(const engine::GameObject* balloon, float pointXItems) {
    // The runner holds a copy of the balloon it took; the one on the track goes with its segment.
    if (engine::GameObject* old = myHotAirBalloon.Get()) engine::Destroy(old);
    myHotAirBalloon = nullptr;
    if (balloon) {
        engine::GameObject* copy = engine::Engine::Current().Instantiate(*balloon, &transform());
        copy->transform().SetPosition(balloon->transform().position());
        copy->transform().SetRotation(balloon->transform().rotation());
        std::vector<engine::Collider*> colliders;
        copy->GetComponentsInChildren<engine::Collider>(colliders, true);
        for (engine::Collider* c : colliders) engine::Destroy(c);
        if (auto* ii = copy->GetComponent<ItemInformation>()) engine::Destroy(ii);
        copy->SetActive(true);
        myHotAirBalloon = copy;
    }
    StartBalloon(pointXItems);
}

void HeroController::StartBalloon(float pointXItems) {
    SetLaneFollowItem(pointXItems);
    RemoveEffectItemFly();
    ResetStatus();
    Modules.distanceEnemy = 2;
    RunFlow::Enter(RunTransition::flyScene);

    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    if (engine::GameObject* board = ModulesRecord::HideModelUseItem(&transform(), "Skis")) skisHide = board;
    if (Modules.useCable) {
        Modules.useCable = false;
        TakeOffModel("Cable");
    }
    if (Modules.useRocket) {
        Modules.useRocket = false;
        TakeOffModel("Rocket");
    }
    Modules.useJumper = false;
    SetAniAfterFall();
    CallAniNew(aniMoveUp, TypeAniRun::balloonUp, false, 1, 0, -1);
    mesAniRunNow = TypeAniRun::balloonUp;
    if (!aniMoveUp) {
        // Without the clip there is nothing to wait for: the rise begins at once.
        CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1, 0, Modules.maxSpeedAni);
        mesAniRunNow = TypeAniRun::balloonDriver;
        FlyBalloon();
    }
    if (CameraController* cam = Camera()) cam->UpdateDeltaPoint({0, 3, 0});
    if (HighItemsController* items = HighItemsController::Find()) items->ResetAllItems();
}

void HeroController::FlyBalloon() {
    checkFalling = false;
    ResetCameraFollow();
    speedFlying = numSpeedAct * speedBalloonFly;
    if (engine::Rigidbody* rb = Body()) {
        rb->velocity = {};
        rb->isKinematic = true;
        rb->useGravity = false;
        rb->interpolation = engine::RigidbodyInterpolation::none;
    }
    mesFlyBalloon = true;
    if (ChangeHeightFog* fog = Fog()) fog->SetEnabled(true);
    runTimeFlying = 0;
}

void HeroController::BalloonStep() {
    if (!mesFlyBalloon) return;
    const float dt = engine::GetTime().deltaTime;
    const engine::Vec3 p = transform().position();
    transform().SetPosition(engine::Vec3::MoveTowards(p, {p.x, balloonHeight, 0}, speedFlying * dt));
    if (transform().position().y < balloonHeight) {
        if (CameraController* cam = Camera()) {
            engine::Vec3 e = cam->transform().eulerAngles();
            if (e.x > 180) e.x -= 360;
            e.x = std::max(0.0f, e.x - 70.0f * dt);
            cam->transform().SetEulerAngles(e);
        }
        return;
    }
    if (!isFlying) {
        // High above the track, out of sight of it: the scene changes beneath.
        if (TerrainController* track = Track()) track->SetNewScene(-1);
        isFlying = true;
    }
    runTimeFlying += dt;
    if (runTimeFlying >= timeFlying) SetFallBalloon();
}

void HeroController::SetFallBalloon() {
    RemoveSpeedSlow();
    checkFalling = true;
    isFlying = false;
    mesFlyBalloon = false;
    SetRigibodyNormal();
    if (CameraController* cam = Camera()) cam->ResetDeltaPoint();
}

void HeroController::LandBalloon(engine::GameObject* landedOn) {
    HandleOnTerrain();
    CallAniNew(aniMoveDown, TypeAniRun::balloonDown, false, 1, 0, -1);
    mesAniRunNow = TypeAniRun::balloonDown;
    if (!aniMoveDown) {
        SetReturnRunBasic(true);
        RunFlow::Enter(RunTransition::play);
    }
    if (engine::GameObject* balloon = myHotAirBalloon.Get()) {
        // Left where it came down, it goes away with the track.
        balloon->transform().SetParent(landedOn ? &landedOn->transform() : nullptr, true);
        Invoke(&HeroController::DestroyBalloon, 3.0f);
    }
    if (ChangeHeightFog* fog = Fog()) {
        fog->ResetValue();
        fog->SetEnabled(false);
    }
}

void HeroController::DestroyBalloon() {
    if (engine::GameObject* balloon = myHotAirBalloon.Get()) engine::Destroy(balloon);
    myHotAirBalloon = nullptr;
}

//-----------------------------------------------------------------------------
// [SECTION] Bonus road
//-----------------------------------------------------------------------------

void HeroController::StartBonusRoad(float pointXItems) {
    SetLaneFollowItem(pointXItems);
    Modules.distanceEnemy = 2;
    Modules.useBonus = true;
    Modules.SetAllowHoverbike(false);
    hideMeshBonus = false;
    overBonusRoad = false;
    RunFlow::Enter(RunTransition::bonus);
    Modules.runAffterDownBonus = false;

    // Every power-up ends at once, the board too, without its clips and without absorbing anything.
    for (TypeItems kind : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint,
                           TypeItems::jetpack, TypeItems::hoverbike})
        PanelShowUseItem::RemoveAll(kind, false);
    if (Modules.useSkis) RemoveSkisItem(false);
    if (Modules.usePower) RemovePowerItem();
    if (Modules.useMagnet) RemoveMagnetItem(false);
    if (Modules.useXPoint) RemoveXPointItem();
    if (Modules.useCable) RemoveCableItem(false);
    if (Modules.useRocket) RemoveRocketItem(false);
    if (Modules.useJumper) RemoveJumperItem(false);
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(aniRunBonus, TypeAniRun::runBonus, false, 1, 0, -1);
    JumpHero();
}

bool HeroController::BonusTopStep() {
    if (Modules.statusGame != StatusGame::bonusEffect || overBonusRoad) return false;
    if (!Modules.startBonusRoad) {
        if (!hideMeshBonus && BackdropCovers()) {
            hideMeshBonus = true;
            if (auto* shadow = gameObject()->GetComponent<ShadowFixed>()) shadow->SetActiveShadow(false);
            for (engine::Transform* child : transform().children()) child->gameObject()->SetActive(false);
            numberLaneOld = numberLaneNew = 0;
            const engine::Vec3 p = transform().position();
            transform().SetPosition({0, p.y, p.z});
            oldPointBefore = transform().position();
            if (EnemyController* chaser = Chaser()) chaser->HideMesh();
            if (TerrainController* track = Track()) track->SetBonusScene();
            if (CameraController* cam = Camera())
                cam->SetPointAngle({0, 19.5f, -5.5f}, {25, 0, 0}, Modules.timeShowChest, 1.0f);
            Modules.PlayAudioClipLoop(Modules.audioRoadBonus, MainCamera());
            CloseBackdrop();
        }
        const engine::Vec3 p = transform().position();
        transform().SetPosition({p.x, jumpBonusHeight, 0});
        return true;
    }
    // The road is laid: the runner comes down onto it.
    RunFlow::Enter(RunTransition::play);
    Modules.startBonusRoad = false;
    mesStartMove = mesStartBack = false;
    doneMoveLeftRight = doneBackHero = true;
    hideMeshBonus = false;
    if (auto* shadow = gameObject()->GetComponent<ShadowFixed>()) shadow->SetActiveShadow(true);
    for (engine::Transform* child : transform().children()) {
        engine::GameObject* c = child->gameObject();
        // The worn models stay as the power-ups left them (all off).
        const std::string& name = c->name();
        if (name == "Skis" || name == "ShoeLeft" || name == "ShoeRight" || name == "Magnet" ||
            name == "Rocket" || name == "Cable" || name == "Parasol")
            continue;
        c->SetActive(true);
    }
    SetAniFalling();
    ResetCameraFollow();
    return false;
}

void HeroController::OpenBonusBox() {
    if (!Modules.useBonus) return;
    Modules.PlayAudioClipFree(Modules.audioEatBonusBox);
    const int r = engine::GetRandom().Range(1, 5);
    {
        SaveLoadData::Batch saves;
        switch (r) {
        case 1:
            Modules.totalKey = AddCapped(Modules.totalKey, 15, 2147483647);
            Modules.SaveKey();
            break;
        case 2:
            Modules.totalSkis = AddCapped(Modules.totalSkis, 15, Modules.maxHoverboard);
            Modules.SaveSkis();
            break;
        case 3:
            Modules.totalHeadStart = AddCapped(Modules.totalHeadStart, 10, Modules.maxHeadstart);
            Modules.SaveHeadStart();
            break;
        default:
            Modules.totalScoreBooster = AddCapped(Modules.totalScoreBooster, 7, Modules.maxScorebooster);
            Modules.SaveScoreBooster();
            break;
        }
    }
    lastBonusBox = r;
    SetDownBonusRoad(2);
}

//-----------------------------------------------------------------------------
// [SECTION] Leaving the road
//-----------------------------------------------------------------------------

void HeroController::SetDownBonusRoad(int typeDown) {
    if (Modules.statusGame == StatusGame::bonusEffect) return;
    overBonusRoad = true;
    RunFlow::Enter(RunTransition::bonus);
    switch (typeDown) {
    case 0:
        SetAniFalling();
        break;
    case 1:
        CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1, 0, -1);
        break;
    default:
        CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1, 0, 1);
        break;
    }
    OpenBackdrop();
    Invoke(&HeroController::CheckEffectBonusDone, 0.1f);
}

void HeroController::CheckEffectBonusDone() {
    if (!BackdropCovers()) {
        Invoke(&HeroController::CheckEffectBonusDone, 0.1f);
        return;
    }
    RemoveSpeedSlow();
    Modules.useBonus = false;
    Modules.SetAllowHoverbike(true);
    numberLaneOld = numberLaneNew = 0;
    transform().SetPosition({0, jumpCableHeight, 0});
    oldPointBefore = transform().position();
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneBackHero = true;
    doneJumpHero = false;
    checkFalling = true;
    SetAniFalling();
    SetRigibodyNormal();
    AddForceHero(7);
    if (Modules.distanceEnemy <= 1) {
        if (EnemyController* chaser = Chaser()) chaser->ShowMesh();
        Invoke(&HeroController::UpdateFarEnemy, static_cast<float>(Modules.timeFarEnemy));
    }
    ResetCameraFollow();
    if (TerrainController* track = Track()) track->SetNewScene(-1);
    Modules.runAffterDownBonus = true;
    Modules.PlayAudioClipLoop(Modules.audioBackgrond, MainCamera());
    CloseBackdrop();
    RunFlow::Enter(RunTransition::play);
    overBonusRoad = false;
}

} // namespace game
