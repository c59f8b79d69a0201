// A coin's flight to the magnet and its count on arrival.
#include "game/runner/MoveToMagnet.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/runner/HeroController.h"
#include "game/runner/HighItemsController.h"
#include "game/runner/ItemInformation.h"
#include "game/state/Modules.h"

namespace game {

// Takes a coin off the track and steers it to a magnet. SetupCoins detaches the coin, turns off
// its collider and enables the mover; FixedUpdate then moves it by one step per physics step.
// PutBack undoes the setup for both endings, but only an arrival adds to the coin count.
MoveToMagnet* MoveToMagnet::SetupCoins(engine::GameObject* coin, engine::GameObject* target, float speed,
                                       float radius) {
    if (!coin || !target) return nullptr;
    // A coin keeps its mover between pulls, switched off while it lies on the track.
    auto* mover = coin->GetComponent<MoveToMagnet>();
    if (!mover) mover = coin->AddComponent<MoveToMagnet>();
    mover->myMagnet = target;
    mover->speedMove = speed;
    mover->radiusEnd = radius;
    engine::Transform* parent = coin->transform().parent();
    mover->oldParent = parent ? parent->gameObject() : nullptr;
    coin->transform().SetParent(nullptr, true);
    if (auto* c = coin->GetComponent<engine::Collider>()) c->SetEnabled(false);
    if (auto* ii = coin->GetComponent<ItemInformation>()) ii->flyToMagnet = true;
    mover->SetEnabled(true);
    return mover;
}

// Shared by arrival and by a broken-off flight. The mover is disabled but stays on the coin, so
// the next SetupCoins finds it again.
void MoveToMagnet::PutBack() {
    engine::GameObject* coin = gameObject();
    if (engine::GameObject* home = oldParent.Get()) coin->transform().SetParent(&home->transform(), true);
    if (auto* c = coin->GetComponent<engine::Collider>()) c->SetEnabled(true);
    if (auto* ii = coin->GetComponent<ItemInformation>()) {
        ii->flyToMagnet = false;
        ii->ResetItem();
    }
    coin->SetActive(false);
    myMagnet = nullptr;
    oldParent = nullptr;
    SetEnabled(false);
}

void MoveToMagnet::FixedUpdate() {
    const engine::GameObject* target = myMagnet.Get();
    // A flight cut short by a missing or inactive target, or by the end of the run, returns the
    // coin uncounted.
    if (!target || !target->activeInHierarchy() || Modules.statusGame == StatusGame::over) {
        PutBack();
        return;
    }
    const engine::Vec3 to = target->transform().position();
    const engine::Vec3 at = transform().position();
    // With speedMove and radiusEnd both 0.1, a coin 0.25 away moves to 0.15 and waits for the next
    // step. That step brings it to 0.05, inside the radius, and it is counted at once.
    if (engine::Vec3::Distance(at, to) > radiusEnd) {
        transform().SetPosition(engine::Vec3::MoveTowards(at, to, speedMove));
        if (engine::Vec3::Distance(transform().position(), to) > radiusEnd) return;
    }
    if (HighItemsController* effects = HighItemsController::Find())
        effects->PlayEffectEatCoins(transform().position());
    Modules.coinPlayer += 1;
    if (engine::Text* text = Modules.textCoinPlay.Get()) {
        char line[16];
        std::snprintf(line, sizeof line, "%d", Modules.coinPlayer);
        text->SetText(line);
    }
    if (engine::GameObject* runner = Modules.mainCharacter.Get())
        if (auto* hero = runner->GetComponent<HeroController>()) ++hero->runPickups[0];
    PutBack();
}

} // namespace game
