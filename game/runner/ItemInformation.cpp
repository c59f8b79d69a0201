// Item arming (by game state, flights, missions and letters) and the item's physics step (spin,
// hide once passed, reveal within reach).
#include "game/runner/ItemInformation.h"

#include "engine/core/Engine.h"
#include "game/runner/BarrierController.h"
#include "game/runner/HighItemsController.h"
#include "game/state/Modules.h"
#include "game/world/RunnerProbe.h"

namespace game {

// Arms a track item for a pass, then spins, reveals and hides it in the physics step. CallStart
// either deactivates the object or sets startNow, without which FixedUpdate does nothing. Coins
// and airborne items also get checkShowItems, which marks their children as hidden until the
// reveal. ResetItem disarms the item by clearing startNow.
void ItemInformation::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, ItemInformation, CallStart);
    ENGINE_OP(ops, ItemInformation, ResetItem);
}

void ItemInformation::SetChildrenActive(bool value) {
    for (engine::Transform* child : transform().children()) child->gameObject()->SetActive(value);
}

bool ItemInformation::ShowModel(const engine::GameObject* model) {
    if (!model) return false;
    // The previous copy goes first, so models do not pile up under an item that is armed again and
    // again. A null model has already returned, leaving the old copy in place.
    if (engine::GameObject* old = meshShow.Get()) engine::Destroy(old);
    engine::GameObject* copy = engine::Engine::Current().Instantiate(*model, &transform());
    copy->transform().SetLocalPositionAndRotation(engine::Vec3::Zero(), engine::Quat::Identity());
    copy->SetActive(true);
    meshShow = copy;
    return true;
}

void ItemInformation::CallStart() {
    engine::GameObject* self = gameObject();
    auto hide = [self] { self->SetActive(false); };
    if (!BarrierController::StateAllowsArming(transform().position().z)) return hide();
    // A trampoline jump is not tested here, so ground items can still be armed during one.
    if ((Modules.useRocket || Modules.useCable) && !heightItem) return hide();
    if (typeItem == TypeItems::missions && Modules.dataMissionsUse.empty()) return hide();
    if (typeItem == TypeItems::challenge && Modules.dataChallengeUse.empty()) return hide();

    // The roll runs from 0 to 99: with percentShow at 30, rolls of 30 and above hide the item and
    // arm objectOther in its place, while 100 lets every roll through.
    if (engine::GetRandom().Range(0, 100) >= percentShow) {
        BarrierController::ArmAlternative(objectOther.Get());
        return hide();
    }
    self->SetActive(true);
    if (typeItem == TypeItems::coin || heightItem) {
        SetChildrenActive(false);
        checkShowItems = true;
    } else if (typeItem == TypeItems::challenge) {
        // The next letter still to collect; a word already complete has none to offer.
        const size_t next = Modules.listTextColect.size();
        if (next >= Modules.listTextRequire.size()) return hide();
        valueText = Modules.listTextRequire[next];
        indexText = static_cast<int>(next);
        const engine::GameObject* model = nullptr;
        for (const ListChallengeClass& letter : Modules.listChallenge)
            if (letter.value == valueText) {
                model = letter.model.Get();
                break;
            }
        // The object was activated above, so a letter that has no model must be switched off
        // again.
        if (!ShowModel(model)) return hide();
    } else if (typeItem == TypeItems::missions) {
        const int index = Modules.indexItemMissions;
        if (index >= 0 && index < static_cast<int>(Modules.listMissions.size()))
            ShowModel(Modules.listMissions[index].model.Get());
    }
    startNow = true;
}

void ItemInformation::ResetItem() {
    startNow = false;
    if (engine::GameObject* model = meshShow.Get())
        model->transform().SetLocalRotation(engine::Quat::Identity());
}

void ItemInformation::FixedUpdate() {
    if (!startNow) return;
    if (engine::GameObject* model = meshShow.Get(); model && model->activeSelf()) {
        engine::Transform& m = model->transform();
        const float degrees = speedRotate * engine::GetTime().deltaTime;
        // Multiplying on the left turns the model about its parent's up axis, even if the model
        // itself is tilted. At 50 degrees per second, a step of 0.02 s adds 1 degree.
        m.SetLocalRotation(engine::Quat::AngleAxis(degrees, engine::Vec3::Up()) * m.localRotation());
    }
    const float z = transform().position().z;
    if (Modules.statusGame == StatusGame::play && z <= -Modules.rangeHireBack) {
        gameObject()->SetActive(false);
        return;
    }
    if (!checkShowItems || flyToMagnet || (typeItem != TypeItems::coin && !heightItem)) return;
    const bool flying = Modules.useRocket || Modules.useCable;
    // Airborne items wait for any of the three flights; ground coins stay hidden during rocket and
    // cable flights, but not during a trampoline jump.
    if (heightItem ? !(flying || Modules.useJumper) : flying) return;
    // The upper limit is a world z, not a distance from the runner. A coin level with the runner
    // or behind it is not revealed.
    if (!(RunnerPosition().z < z && z <= Modules.rangeShowCoin)) return;
    if (Modules.reducedEffect <= 1 && Modules.statusGame == StatusGame::play)
        if (HighItemsController* effects = HighItemsController::Find()) effects->PlayEffectCoin(&transform());
    SetChildrenActive(true);
    // Cleared so that the reveal and its sparkle happen once per arming.
    checkShowItems = false;
}

} // namespace game
