// Picking items up: what the runner's trigger meets, each kind's effect, the lane snap, the flight
// look, the running styles the power-ups change, and the removers their timer panels call.
//
// [SECTION] Pick-up   [SECTION] Effects   [SECTION] Styles   [SECTION] Removers
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/PanelShowUseItem.h"
#include "game/missions/DailyGoals.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/runner/HighItemsController.h"
#include "game/runner/ItemInformation.h"
#include "game/state/Modules.h"

namespace game {

namespace {

// Turns a trigger contact into a pick-up and applies what it does. OnTriggerEnter deals with
// whatever needs the object in the world, then passes the kind and its x to RunFunctionItem, which
// needs no object and so can serve bought items too. Flights snap the lane, end any other flight
// through StartFlightStyle, raise their flag in Modules and then jump. typeAniRun holds the
// current running style, which the magnet and the flights change and the lane moves read. An icon
// index past the end of the list gives null.
engine::SpriteRef Icon(size_t index) {
    return index < Modules.listIconItem.size() ? Modules.listIconItem[index] : nullptr;
}

// The format must take exactly one int. The longest result in use, "x-2147483648", needs 13 bytes
// with its terminator, well within the buffer.
void WriteNumber(const engine::Ref<engine::Text>& label, const char* format, int value) {
    engine::Text* text = label.Get();
    if (!text) return;
    char line[24];
    std::snprintf(line, sizeof line, format, value);
    text->SetText(line);
}

// The sum is made in 64 bits, so 2147483647 + 1 is compared as 2147483648 and comes back as the
// cap instead of overflowing. A total already above its cap is brought down to it.
int AddCapped(int total, int add, int cap) {
    const long long sum = static_cast<long long>(total) + add;
    return sum > cap ? cap : static_cast<int>(sum);
}

/// The first child of an item: a coin whose mesh is still hidden is not there to take.
bool FirstChildShown(const engine::GameObject* item) {
    const auto& children = item->transform().children();
    return !children.empty() && children.front()->gameObject()->activeSelf();
}

} // namespace

//-----------------------------------------------------------------------------
// [SECTION] Pick-up
//-----------------------------------------------------------------------------

void HeroController::OnTriggerEnter(engine::Collider& other) {
    if (onlyShowMenu > 0 || Modules.statusGame != StatusGame::play) return;
    engine::GameObject* object = other.gameObject();
    auto* ii = object ? object->GetComponent<ItemInformation>() : nullptr;
    // A taken item has been switched off, so another contact with it counts for nothing.
    if (!ii || !object->activeInHierarchy()) return;
    // Read before the item is reset, detached or hidden, so the effects and the lane snap use the
    // place of contact.
    const engine::Vec3 at = object->transform().position();
    HighItemsController* effects = HighItemsController::Find();
    auto moveRunnerTo = [&] {
        const engine::Vec3 p = transform().position();
        transform().SetPosition({at.x, p.y, p.z});
    };

    TypeItems kind = ii->typeItem;
    switch (kind) {
    case TypeItems::nextGate:
        // A gate without a point to look at leaves the switch and is taken like an ordinary item.
        if (engine::GameObject* point = ii->pointFllow.Get()) {
            // The gate stays where it is while the camera looks at it; it goes back to its segment
            // (hidden) when the camera lets it go.
            SetBackObjectFollow();
            // Parent and local position must be saved before the gate is detached, because
            // afterwards they no longer describe its place in the segment.
            itemCameraParent =
                object->transform().parent() ? object->transform().parent()->gameObject() : nullptr;
            itemCameraLocal = object->transform().localPosition();
            object->transform().SetParent(nullptr, true);
            itemCamera = object;
            if (CameraController* cam = Camera()) {
                cam->objectFollow = point;
                cam->timeFollow = 0.5f;
            }
            Invoke(&HeroController::SetBackObjectFollow, 2.0f);
            // This path returns before RunFunctionItem, which does the counting for the other
            // pick-ups, so the gate is counted here.
            ++runPickups[static_cast<size_t>(kind)];
            return;
        }
        break;
    case TypeItems::startTunner:
        // The tunnel markers only switch the hoverbike permission. They are neither counted nor
        // hidden.
        Modules.SetAllowHoverbike(false);
        return;
    case TypeItems::endTunner:
        Modules.SetAllowHoverbike(true);
        return;
    case TypeItems::coin:
        // A coin already flying to the magnet is left alone, so touching it on the way does not
        // pay twice.
        if (ii->flyToMagnet || !FirstChildShown(object)) return;
        if (effects) effects->PlayEffectEatCoins(at);
        ii->ResetItem();
        object->SetActive(false);
        RunFunctionItem(TypeItems::coin, at.x, false);
        return;
    case TypeItems::trampoline:
    case TypeItems::roadBonus:
        moveRunnerTo();
        break;
    case TypeItems::balloon:
        moveRunnerTo();
        // RunFunctionItem receives only a kind and an x, so the balloon object travels in this
        // member. It is cleared after the call so that a later balloon without an object does not
        // pick up an old one.
        pendingBalloon_ = object;
        break;
    case TypeItems::challenge:
        valueChallenge = ii->valueText;
        indexChallenge = ii->indexText;
        if (!DailyGoals::CollectLetter(valueChallenge, indexChallenge) && !Modules.dataChallengeUse.empty())
            if (PageMainGame* page = PageMainGame::Find())
                page->Invoke(&PageMainGame::AudoHideChallenge, 2.0f);
        break;
    case TypeItems::missions:
        DailyGoals::CollectMissionItem();
        break;
    default:
        break;
    }
    if (effects) effects->PlayEffectEatItems(at);
    ii->ResetItem();
    // The pad and the arch stay on the track: the runner leaves from them.
    if (kind != TypeItems::trampoline && kind != TypeItems::roadBonus) object->SetActive(false);
    // The item may be hidden by now; only the copied kind and x are used from here on.
    RunFunctionItem(kind, at.x, false);
    pendingBalloon_ = nullptr;
}

//-----------------------------------------------------------------------------
// [SECTION] Effects
//-----------------------------------------------------------------------------

void HeroController::SetLaneFollowItem(float pointXItems) {
    const int r = static_cast<int>(std::lround(pointXItems));
    // Picks the lane from the rounded x, not from moveLeftRight. An x of 1.4 rounds to 1 and gives
    // the middle lane, 1.5 rounds to 2 and gives the right one, and -2.6 gives -1.
    const int lane = r < -1 ? -1 : r > 1 ? 1 : 0;
    // Both lanes are set, since LaneStep would otherwise carry on sliding toward the old
    // numberLaneNew.
    numberLaneOld = numberLaneNew = lane;
    const engine::Vec3 p{moveLeftRight * static_cast<float>(lane), transform().position().y, 0};
    transform().SetPosition(p);
    oldPointBefore = p;
}

void HeroController::CreateEffectItemFly(float speedMore) {
    Modules.speedAddMoreUse = Modules.speedAddUseRocket * speedMore;
    if (engine::ParticleSystem* lines = Modules.parSpeedFly.Get()) lines->Play();
    if (engine::GameObject* col = myCollider.Get()) {
        const engine::Vec3 s = col->transform().localScale();
        // The width is doubled from the stored original, not from the current scale, so a flight
        // begun during another does not widen the collider again.
        col->transform().SetLocalScale({originScaleX * 2, s.y, s.z});
    }
}

// Applies one item of the given kind. pointXItems matters only to the kinds that place the runner,
// and useBuy only to the score booster.
void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    // This relies on the order of the enum: kinds declared after boxBonus are neither counted nor
    // applied.
    if (static_cast<int>(codeItem) > static_cast<int>(TypeItems::boxBonus)) return;
    const size_t code = static_cast<size_t>(codeItem);
    if (code < runPickups.size()) ++runPickups[code];
    switch (codeItem) {
    case TypeItems::coin:
        Modules.coinPlayer += 1;
        WriteNumber(Modules.textCoinPlay, "%d", Modules.coinPlayer);
        break;
    case TypeItems::key:
        Modules.totalKey = AddCapped(Modules.totalKey, 1, 2147483647);
        break;
    case TypeItems::sneaker:
        // With the shoes already on, only the panel call is repeated; the models are left as they
        // are.
        if (!Modules.usePower) {
            WearModel(Modules.itemShoeLeft.Get(), "ShoeLeft");
            WearModel(Modules.itemShoeRight.Get(), "ShoeRight");
        }
        Modules.usePower = true;
        PanelShowUseItem::SetPanelShowItem(TypeItems::sneaker, Icon(1));
        break;
    case TypeItems::magnet:
        if (!Modules.useMagnet) WearModel(Modules.itemMagnet.Get(), "Magnet");
        Modules.useMagnet = true;
        PanelShowUseItem::SetPanelShowItem(TypeItems::magnet, Icon(2));
        SetMagnetStyle(true);
        break;
    case TypeItems::jetpack:
        if (!Modules.useRocket) WearModel(Modules.itemRocket.Get(), "Rocket");
        SetLaneFollowItem(pointXItems);
        Modules.distanceEnemy = 2;
        // The earlier flight is ended before the new flag goes up, and the speed is set after
        // that, so clearing the old flight cannot undo the new one. The jump starts last, when
        // flag, style and speed are in place.
        StartFlightStyle(TypeItems::jetpack);
        Modules.useRocket = true;
        PanelShowUseItem::SetPanelShowItem(TypeItems::jetpack, Icon(3));
        CreateEffectItemFly(1.0f);
        JumpHero();
        break;
    case TypeItems::trampoline:
        SetLaneFollowItem(pointXItems);
        Modules.distanceEnemy = 2;
        StartFlightStyle(TypeItems::trampoline);
        Modules.useJumper = true;
        CreateEffectItemFly(0.75f);
        JumpHero();
        break;
    case TypeItems::xpoint:
        // The amount added is remembered so that the same amount can be taken back. A multiplier
        // of 3 becomes 6 with numberXpoint 3; if a booster raises it to 7 meanwhile,
        // RemoveXPointItem leaves 4. A second pick-up during the effect must not double it again.
        if (!Modules.useXPoint) {
            Modules.numberXpoint = Modules.xPointPlayer;
            Modules.xPointPlayer += Modules.numberXpoint;
            Modules.ShowPanelEffectAddPoint(Modules.numberXpoint, engine::Vec3::Zero(),
                                            Modules.containEffectAddPoint.Get(), 0.3f);
            Invoke(&HeroController::UpdateXPoint, 0.3f);
        }
        Modules.useXPoint = true;
        PanelShowUseItem::SetPanelShowItem(TypeItems::xpoint, Icon(4));
        break;
    case TypeItems::hoverboard:
        Modules.totalSkis = AddCapped(Modules.totalSkis, 1, Modules.maxHoverboard);
        break;
    case TypeItems::scoreBooster:
        // A bought booster raises the multiplier at once, while one found on the track goes into
        // the stock up to its cap.
        if (useBuy) {
            Modules.xPointPlayer += 1;
            Modules.ShowPanelEffectAddPoint(1, engine::Vec3::Zero(), Modules.containEffectAddPoint.Get(),
                                            0.3f);
            Invoke(&HeroController::UpdateXPoint, 0.3f);
        } else {
            Modules.totalScoreBooster = AddCapped(Modules.totalScoreBooster, 1, Modules.maxScorebooster);
        }
        break;
    case TypeItems::headStart:
        Modules.totalHeadStart = AddCapped(Modules.totalHeadStart, 1, Modules.maxHeadstart);
        break;
    case TypeItems::mysteryBox:
        Modules.totalMysteryBox = AddCapped(Modules.totalMysteryBox, 1, 2147483647);
        break;
    case TypeItems::hoverbike:
        if (!Modules.useCable) WearModel(Modules.itemCable.Get(), "Cable");
        SetLaneFollowItem(pointXItems);
        Modules.distanceEnemy = 2;
        StartFlightStyle(TypeItems::hoverbike);
        Modules.useCable = true;
        PanelShowUseItem::SetPanelShowItem(TypeItems::hoverbike, Icon(5));
        CreateEffectItemFly(1.0f);
        JumpHero();
        break;
    case TypeItems::balloon:
        // A balloon met on the track is taken as that object; without one, the flight starts from
        // the x alone.
        if (pendingBalloon_) {
            TakeBalloon(pendingBalloon_, pointXItems);
            pendingBalloon_ = nullptr;
        } else {
            StartBalloon(pointXItems);
        }
        break;
    case TypeItems::roadBonus:
        StartBonusRoad(pointXItems);
        break;
    case TypeItems::boxBonus:
        OpenBonusBox();
        break;
    // Missions and letters are taken up by their own features; the pick-up has counted them.
    default:
        break;
    }
}

void HeroController::WearModel(const engine::GameObject* model, const char* name) {
    // The copy a run made the first time is worn again: a pick-up makes nothing.
    if (engine::GameObject* kept = ModulesRecord::GetChildObject(gameObject(), name)) {
        kept->SetActive(true);
        return;
    }
    ModulesRecord::SetModelUseItem(&transform(), codeBody, model, name, true);
}

// Makes the wearable copies ahead of time and hides them, so that WearModel finds them by name at
// the first pick-up. The names must match those used in RunFunctionItem and the removers.
void HeroController::PrepareWornModels() {
    const std::pair<const engine::GameObject*, const char*> models[] = {
        {Modules.itemShoeLeft.Get(), "ShoeLeft"},
        {Modules.itemShoeRight.Get(), "ShoeRight"},
        {Modules.itemMagnet.Get(), "Magnet"},
        {Modules.itemRocket.Get(), "Rocket"},
        {Modules.itemCable.Get(), "Cable"}};
    for (const auto& [model, name] : models) {
        // A copy that already exists is left as it is, worn or hidden, so this can be called
        // again.
        if (ModulesRecord::GetChildObject(gameObject(), name)) continue;
        if (engine::GameObject* made =
                ModulesRecord::SetModelUseItem(&transform(), codeBody, model, name, true))
            made->SetActive(false);
    }
}

void HeroController::TakeOffModel(const char* name) {
    ModulesRecord::HideModelUseItem(&transform(), name);
}

void HeroController::UpdateXPoint() {
    WriteNumber(Modules.textXPointPlay, "x%d", Modules.xPointPlayer);
}

//-----------------------------------------------------------------------------
// [SECTION] Styles
//-----------------------------------------------------------------------------

void HeroController::SetMagnetStyle(bool on) {
    struct Pair {
        TypeAniRun plain, magnet;
    };
    // Each row joins a style to its magnet form. runJumper has none, so a magnet gained or lost on
    // the trampoline leaves the style unchanged.
    static constexpr Pair kPairs[] = {{TypeAniRun::runNormal, TypeAniRun::runMagnet},
                                      {TypeAniRun::runSkis, TypeAniRun::runSkisMagnet},
                                      {TypeAniRun::runRocket, TypeAniRun::runRocketMagnet},
                                      {TypeAniRun::runCable, TypeAniRun::runCableMagnet}};
    for (const Pair& p : kPairs) {
        const TypeAniRun from = on ? p.plain : p.magnet;
        if (typeAniRun != from) continue;
        typeAniRun = on ? p.magnet : p.plain;
        // A running loop changes at once; anything else returns to the new loop when it ends.
        if (IsRunLoop(mesAniRunNow)) PlayRunLoop(typeAniRun);
        break;
    }
    ResetDown(false, false);
}

// Ends the other flights and switches typeAniRun to the new one. RunFunctionItem calls it before
// raising the new flight's flag. skisHide is written only when a board was actually put away, so a
// flight that finds none keeps the board remembered earlier.
void HeroController::StartFlightStyle(TypeItems flight) {
    // One flight at a time: the new one ends whichever ran, and the board is put away meanwhile.
    if (engine::GameObject* board = ModulesRecord::HideModelUseItem(&transform(), "Skis")) skisHide = board;
    switch (flight) {
    case TypeItems::jetpack:
        RemoveProgress(TypeItems::hoverbike);
        // Tested after the panel is removed, so the flag and model are cleared here only if the
        // cable is still in use.
        if (Modules.useCable) {
            Modules.useCable = false;
            TakeOffModel("Cable");
        }
        Modules.useJumper = false;
        // Looks at the magnet now because SetMagnetStyle acts only at the moment the magnet comes
        // or goes.
        typeAniRun = Modules.useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
        CallAniNew(Modules.useMagnet ? aniRunRocketMagnet : aniRunRocket, typeAniRun, true, 1,
                   Modules.moreSpeedAni, Modules.maxSpeedAni);
        break;
    case TypeItems::hoverbike:
        RemoveProgress(TypeItems::jetpack);
        if (Modules.useRocket) {
            Modules.useRocket = false;
            TakeOffModel("Rocket");
        }
        Modules.useJumper = false;
        typeAniRun = Modules.useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
        CallAniNew(Modules.useMagnet ? aniRunCableMagnet : aniRunCable, typeAniRun, true, 1,
                   Modules.moreSpeedAni, Modules.maxSpeedAni);
        break;
    default: // the trampoline
        RemoveProgress(TypeItems::jetpack);
        RemoveProgress(TypeItems::hoverbike);
        if (Modules.useCable) RemoveCableItem(false);
        if (Modules.useRocket) RemoveRocketItem(false);
        // Set after both removers, so the trampoline style replaces whatever they leave behind.
        typeAniRun = TypeAniRun::runJumper;
        CallAniNew(aniRunJumper, TypeAniRun::runJumper, false, 1, 0, -1);
        ResetDown(false, false);
        break;
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Removers
//-----------------------------------------------------------------------------

void HeroController::RemoveProgress(TypeItems codeItem) {
    PanelShowUseItem::RemoveAll(codeItem, true);
}

void HeroController::RemovePowerItem() {
    Modules.usePower = false;
    TakeOffModel("ShoeLeft");
    TakeOffModel("ShoeRight");
}

// With setAni false the running style stays in its magnet form, and the caller has to choose the
// next one.
void HeroController::RemoveMagnetItem(bool setAni) {
    Modules.useMagnet = false;
    TakeOffModel("Magnet");
    if (setAni) SetMagnetStyle(false);
}

void HeroController::RemoveXPointItem() {
    // The flag guards the subtraction, so a second call does not take the bonus away twice.
    if (Modules.useXPoint) {
        Modules.xPointPlayer -= Modules.numberXpoint;
        UpdateXPoint();
    }
    Modules.useXPoint = false;
}

} // namespace game
