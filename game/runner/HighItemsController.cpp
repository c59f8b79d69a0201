// The airborne rows of flights and the pooled pick-up effects.
#include "game/runner/HighItemsController.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/EffectAddPoint.h"
#include "game/flow/PanelShowUseItem.h"
#include "game/flow/RunFlow.h"
#include "game/runner/HeroController.h"
#include "game/runner/ItemInformation.h"
#include "game/state/Modules.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace game {

namespace {

bool Flying() {
    return Modules.useJumper || Modules.useRocket || Modules.useCable;
}

/// The first effect of `pool` that is not playing, or null when all are busy.
engine::ParticleSystem* IdleEffect(const std::vector<engine::Ref<engine::GameObject>>& pool) {
    for (const auto& ref : pool) {
        engine::GameObject* go = ref.Get();
        if (!go) continue;
        auto* particles = go->GetComponent<engine::ParticleSystem>();
        // A sparkle that went away with its segment while it played is free again.
        if (particles && (!particles->isPlaying() || !go->activeInHierarchy())) return particles;
    }
    return nullptr;
}

/// Whole-number bounds of a range, halves to even as the bounds are rounded.
int RoundEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

HighItemsController* HighItemsController::Find() {
    engine::GameObject* pool = Modules.poolOthers.Get();
    return pool ? pool->GetComponent<HighItemsController>() : nullptr;
}

void HighItemsController::Awake() {
    RunFlow::Listen<&HighItemsController::OnRunTransition>(this);
}

void HighItemsController::OnRunTransition(RunTransition transition) {
    if (transition == RunTransition::play) {
        // What the run's pick-ups show is made as the run begins, not at the first pick-up.
        PanelShowUseItem::Prewarm();
        EffectAddPoint::Prewarm(Modules.panelEffectAddPoint.Get(), Modules.containEffectAddPoint.Get(), 2);
        engine::GameObject* runner = Modules.mainCharacter.Get();
        if (runner)
            if (auto* hero = runner->GetComponent<HeroController>()) hero->PrepareWornModels();
        // Every effect a pick-up or a flight plays has its particles ready.
        std::vector<engine::ParticleSystem*> effects;
        for (engine::GameObject* holder : {gameObject(), runner})
            if (holder) holder->GetComponentsInChildren<engine::ParticleSystem>(effects, true);
        for (const auto* single : {&Modules.parSpeedFly, &Modules.parSkisCollider, &Modules.parReborn})
            if (engine::ParticleSystem* p = single->Get()) effects.push_back(p);
        for (engine::ParticleSystem* p : effects) p->EnsurePool();
        return;
    }
    if (transition != RunTransition::menu) return;
    ResetAllItems();
    lockAllItem = true;
    indexLane = oldLane = 0;
    runCoinLane = 0;
    oldIndexCoins = 0;
}

void HighItemsController::PlayEffectEatCoins(engine::Vec3 pointShow) {
    engine::ParticleSystem* burst = IdleEffect(listParEatCoins);
    if (!burst) return;
    burst->gameObject()->SetActive(true);
    burst->transform().SetPosition(pointShow);
    burst->Play();
    Modules.PlayAudioClipFree(audioEatCoin, true);
}

void HighItemsController::PlayEffectEatItems(engine::Vec3 pointShow) {
    engine::ParticleSystem* burst = IdleEffect(listParEatItems);
    if (!burst) return;
    burst->gameObject()->SetActive(true);
    burst->transform().SetPosition(pointShow);
    burst->Play();
    Modules.PlayAudioClipFree(audioEatItem, false);
}

void HighItemsController::PlayEffectCoin(engine::Transform* parent) {
    if (!parent) return;
    engine::ParticleSystem* sparkle = IdleEffect(listParCoins);
    if (!sparkle) return;
    // Beside the coin, on the segment that carries it: the coin's own children stay its meshes (the
    // reveal and the pick-up read the first of them), and a segment's child list keeps its room
    // from one pass to the next.
    engine::Transform* segment = parent;
    while (segment->parent() && !segment->gameObject()->GetComponent<TerrainInformation>())
        segment = segment->parent();
    sparkle->transform().SetParent(segment, false);
    sparkle->transform().SetPosition(parent->position() + engine::Vec3{0, 1.2f, 0});
    sparkle->gameObject()->SetActive(true);
    sparkle->Play();
}

void HighItemsController::ResetAllItems() {
    for (auto* list : {&listCoins, &listItems})
        for (const auto& ref : *list) {
            engine::GameObject* go = ref.Get();
            if (!go) continue;
            if (auto* ii = go->GetComponent<ItemInformation>()) ii->ResetItem();
            go->SetActive(false);
            // Back with the pool, so it never goes with a segment.
            go->transform().SetParent(&transform(), false);
        }
}

engine::GameObject* HighItemsController::NewestSegment() {
    TerrainController* track = track_.Get();
    if (!track) {
        track = Modules.terrainController.Get();
        track_ = track;
    }
    if (!track || track->listShowTerrain.empty()) return nullptr;
    return track->listShowTerrain.back().Get();
}

int HighItemsController::DrawLaneLength() {
    return engine::GetRandom().Range(RoundEven(rangeChange.x), RoundEven(rangeChange.y));
}

void HighItemsController::ShowAirborne(engine::GameObject* object, float x) {
    engine::GameObject* segment = NewestSegment();
    object->transform().SetParent(segment ? &segment->transform() : nullptr, false);
    object->transform().SetPosition({x, heighItems, farMaxItems});
    object->SetActive(true);
    if (auto* ii = object->GetComponent<ItemInformation>()) ii->CallStart();
}

void HighItemsController::FixedUpdate() {
    if (Modules.statusGame != StatusGame::play) return;
    if (!Flying()) {
        if (!lockAllItem) {
            ResetAllItems();
            lockAllItem = true;
        }
        return;
    }
    lockAllItem = false;
    if (listCoins.empty()) return;
    if (oldIndexCoins < 0 || oldIndexCoins >= static_cast<int>(listCoins.size())) oldIndexCoins = 0;
    engine::GameObject* last = listCoins[static_cast<size_t>(oldIndexCoins)].Get();
    if (!last) return;
    if (!last->activeSelf()) {
        // The first coin of a flight.
        ShowAirborne(last, static_cast<float>(indexLane) * 5.0f);
        runCoinLane = 1;
        totalCoinLane = DrawLaneLength();
        return;
    }
    if (last->transform().position().z > farMaxItems - distance) return;
    int next = -1;
    for (size_t i = 0; i < listCoins.size(); ++i)
        if (engine::GameObject* c = listCoins[i].Get(); c && !c->activeSelf()) {
            next = static_cast<int>(i);
            break;
        }
    if (next < 0) return; // every airborne coin is out: wait for one to come back
    float x = static_cast<float>(indexLane) * 5.0f;
    if (oldLane != indexLane) x = static_cast<float>(indexLane != 0 ? indexLane : oldLane) * 2.5f;
    oldLane = indexLane;
    ShowAirborne(listCoins[static_cast<size_t>(next)].Get(), x);
    oldIndexCoins = next;
    runCoinLane += 1;

    if (runCoinLane == RoundEven(rangeChange.x * 0.5f) &&
        (engine::GetRandom().Range(0, 100) < percentItems || Modules.useJumper))
        OfferItems();
    if (runCoinLane >= totalCoinLane) {
        oldLane = indexLane;
        indexLane = indexLane == 0 ? (engine::GetRandom().Range(0, 2) == 0 ? -1 : 1) : 0;
        runCoinLane = 1;
        totalCoinLane = DrawLaneLength();
    }
}

void HighItemsController::OfferItems() {
    // Candidates: what is put away; the flights themselves only from a trampoline jump.
    engine::GameObject* candidates[16];
    int count = 0;
    for (const auto& ref : listItems) {
        engine::GameObject* go = ref.Get();
        if (!go || go->activeSelf() || count >= 16) continue;
        const auto* ii = go->GetComponent<ItemInformation>();
        const bool flight =
            ii && (ii->typeItem == TypeItems::jetpack || ii->typeItem == TypeItems::hoverbike);
        if (flight && !Modules.useJumper) continue;
        candidates[count++] = go;
    }
    const int two = Modules.useJumper ? 1 : engine::GetRandom().Range(0, 2);
    int lanes[2];
    int laneCount = 0;
    if (two == 1) {
        if (count < 2) return;
        for (int l = -1; l <= 1; ++l)
            if (l != indexLane) lanes[laneCount++] = l;
    } else {
        if (count < 1) return;
        lanes[laneCount++] = indexLane == 0 ? (engine::GetRandom().Range(0, 2) == 0 ? -1 : 1) : 0;
    }
    for (int i = 0; i < laneCount; ++i) {
        const int pick = engine::GetRandom().Range(0, count);
        ShowAirborne(candidates[pick], static_cast<float>(lanes[i]) * 5.0f);
        candidates[pick] = candidates[--count];
    }
}

} // namespace game
