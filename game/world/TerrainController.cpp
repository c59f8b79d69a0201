// The track's reset, laying, per-frame step and speed ramp.
#include "game/world/TerrainController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/state/Modules.h"
#include "game/world/CreatePoolTerrains.h"
#include "game/world/TerrainInformation.h"

namespace game {

namespace {
// Runs the track as a queue of pooled segments, listShowTerrain, oldest at the front. ResetTerrain
// loads the saved position from Modules and fills the queue through AddNewTerrain, which takes the
// next sequence position, lets PickInstance substitute a variant and places the result against the
// newest segment. During play Update shifts the shown segments, and once one has passed far enough
// RecycleOldest hides the front one and lays another. UpdateSpeedMap, timed by Invoke, raises the
// shared Modules.speedGame that Update turns into movement.
float ZOf(const engine::GameObject* go) {
    return go ? go->transform().localPosition().z : 0.0f;
}

float LengthOf(const engine::GameObject* go) {
    const auto* info = go ? go->GetComponent<TerrainInformation>() : nullptr;
    return info ? info->lengthTerrain : 5.0f;
}

const std::string& CodeOf(const engine::GameObject* go) {
    static const std::string none;
    const auto* info = go ? go->GetComponent<TerrainInformation>() : nullptr;
    return info ? info->codeTerrain : none;
}

void SetZ(engine::GameObject* go, float z) {
    engine::Transform& t = go->transform();
    engine::Vec3 p = t.localPosition();
    p.z = z;
    t.SetLocalPosition(p);
}
} // namespace

TerrainController::TerrainController() {
    executionOrder = 1000;
}

void TerrainController::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, TerrainController, ResetTerrain);
    ENGINE_OP(ops, TerrainController, SetNewScene);
    ENGINE_OP(ops, TerrainController, SetBonusScene);
    ENGINE_OP(ops, TerrainController, UpdateSpeedMap);
    ENGINE_OP(ops, TerrainController, UpdateSpeedBack);
}

void TerrainController::Awake() {
    // The record's track operations (saving where the run ended) reach this track from now on.
    if (!Modules.terrainController) Modules.terrainController = this;
}

// The starting counts are captured on the first enable only. ResetTerrain restores the working
// counts from them, so capturing again after those had changed would lose the configured values.
void TerrainController::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    originMaxShowFront = maxShowTerrainFront;
    originMaxShowBack = maxShowTerrainBack;
    if (engine::GameObject* pool = Modules.poolTerrains.Get())
        poolTerrains = pool->GetComponent<CreatePoolTerrains>();
}

// Takes the shorter of the two lists, so any position below the result is valid in both. Zero
// covers a missing pool, a bad index and an empty scene alike.
size_t TerrainController::SceneLength(int index) const {
    const CreatePoolTerrains* pool = poolTerrains.Get();
    if (!pool || index < 0 || index >= static_cast<int>(pool->listSceneTerrain.size()) ||
        index >= static_cast<int>(pool->listUseTerrain.size()))
        return 0;
    return std::min(pool->listSceneTerrain[index].listTerrain.size(),
                    pool->listUseTerrain[index].listTerrain.size());
}

TerrainInformation* TerrainController::ShownInfo(size_t index) const {
    if (index >= listShowTerrain.size()) return nullptr;
    engine::GameObject* go = listShowTerrain[index].Get();
    return go ? go->GetComponent<TerrainInformation>() : nullptr;
}

void TerrainController::HideShownTerrain() {
    for (const auto& ref : listShowTerrain)
        if (engine::GameObject* go = ref.Get()) go->SetActive(false);
    listShowTerrain.clear();
}

void TerrainController::ResetTerrain() {
    // UpdateSpeedMap reschedules itself, so without cancelling, each reset would add another
    // running chain and the speed would climb faster.
    CancelInvoke(&TerrainController::UpdateSpeedBack);
    CancelInvoke(&TerrainController::UpdateSpeedMap);
    oldIndexScenesNow = -1;
    if (engine::GameObject* city = Modules.panelFakeCity.Get()) city->SetActive(true);
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    if (!poolTerrains)
        if (engine::GameObject* pool = Modules.poolTerrains.Get())
            poolTerrains = pool->GetComponent<CreatePoolTerrains>();

    indexScenesNow = Modules.indexTypeTerrain;
    runCodeTerrain = Modules.indexRunTerrain;
    pointCodeTerrain = Modules.pointRunTerrain;
    runFront = 1;
    listCodeTerrain = Modules.listCodeTerrain;
    // A saved position that names no scene of this pool, or a negative index (which would read as
    // the end of a bonus scene's backward phase), comes from another build or a hand-edited store:
    // start the first normal scene from its beginning instead of showing no track.
    if (SceneLength(indexScenesNow) == 0) {
        indexScenesNow = listIndexScenesNormal.empty() ? 0 : listIndexScenesNormal.front();
        runCodeTerrain = 0;
        pointCodeTerrain = 0;
        listCodeTerrain.clear();
    }
    if (runCodeTerrain < 0) runCodeTerrain = 0;

    // Must come before the laying: AddNewTerrain refuses instances that are still active, and with
    // segments left in the list it would continue from the newest instead of starting at
    // pointCodeTerrain.
    HideShownTerrain();
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(i != 0);
    Invoke(&TerrainController::UpdateSpeedMap, timeChangeSpeed);
}

// Returns the instance at p, or a hidden one elsewhere in the scene whose code is among p's
// alternatives. The caller must have checked p against SceneLength, as the lists are indexed
// unchecked. The backward phase takes p itself, and so does a search that finds nothing free.
engine::GameObject* TerrainController::PickInstance(int p) {
    CreatePoolTerrains* pool = poolTerrains.Get();
    if (!pool) return nullptr;
    const SharedList<engine::Ref<engine::GameObject>>& instances =
        pool->listUseTerrain[indexScenesNow].listTerrain;
    engine::GameObject* fallback = instances[p].Get();
    if (runFront < 1 || !fallback) return fallback;
    const TerrainInformation* info = fallback->GetComponent<TerrainInformation>();
    if (!info) return fallback;
    const std::vector<std::string>& alternatives = info->listTerrainRan;

    std::string_view wanted;
    bool hasWanted = false;
    if (!listCodeTerrain.empty()) {
        // Replay the saved stretch: each laying consumes one code, whether it can be used or not.
        const size_t cut = listCodeTerrain.find(';');
        const std::string first = listCodeTerrain.substr(0, cut);
        // "A;B;C" yields "A" and leaves "B;C"; after "C" the string is empty and later layings
        // draw at random.
        listCodeTerrain = cut == std::string::npos ? std::string() : listCodeTerrain.substr(cut + 1);
        auto it = std::find(alternatives.begin(), alternatives.end(), first);
        if (it != alternatives.end()) {
            // The view has to refer to the component's own string, because `first` is destroyed at
            // the end of this block.
            wanted = *it;
            hasWanted = true;
        }
    } else {
        engine::Random& random = engine::GetRandom();
        const int r = random.Range(0, 100);
        if (r < info->percentRan && !alternatives.empty()) {
            wanted = alternatives[random.Range(0, static_cast<int>(alternatives.size()))];
            hasWanted = true;
        }
    }
    if (!hasWanted) return fallback;

    // The instances the sequence needs next (p up to the look-ahead window) are never taken. The
    // window runs on past the end of the sequence into its start: near the end, the first
    // instances are needed next and must stay free too.
    const int count = static_cast<int>(instances.size());
    // With p = 8, a window of 4 and 10 instances, the window covers 8, 9, 0 and 1, so wrapped is 2
    // and the first loop searches 2 to 7. With p = 3 it is negative, and the loops search 0 to 2
    // and 7 to 9.
    const int wrapped = p + maxShowTerrainFront - count; // window positions past the end
    auto free = [&](int i) -> engine::GameObject* {
        engine::GameObject* go = instances[i].Get();
        return go && !go->activeSelf() && CodeOf(go) == wanted ? go : nullptr;
    };
    for (int i = std::max(0, wrapped); i < p && i < count; ++i)
        if (engine::GameObject* go = free(i)) return go;
    for (int i = p + maxShowTerrainFront; i < count; ++i)
        if (engine::GameObject* go = free(i)) return go;
    return fallback;
}

void TerrainController::AddNewTerrain(bool handleSafe) {
    if (!poolTerrains)
        if (engine::GameObject* pool = Modules.poolTerrains.Get())
            poolTerrains = pool->GetComponent<CreatePoolTerrains>();
    const int n = static_cast<int>(SceneLength(indexScenesNow));
    if (n == 0) return;
    // Past the end, a normal scene starts over at 0, while with useBonus set nothing more is laid.
    if (runCodeTerrain >= n) {
        if (Modules.useBonus) return;
        runCodeTerrain = 0;
    } else if (runCodeTerrain < 0) {
        EndBackwardPhase(handleSafe);
        return;
    }
    // The guide repeats the opening segments: with a window of 4 the positions run 0, 1, 2, 3, 0.
    if (Modules.gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;

    const int p = runCodeTerrain;
    // The position advances before the checks below, so a laying that is refused still uses it up.
    runCodeTerrain += runFront >= 1 ? 1 : -1;
    engine::GameObject* chosen = PickInstance(p);
    // An instance still on show cannot be laid twice: a sequence shorter than the look-ahead
    // window would otherwise move a shown segment; the track simply stops growing for this laying.
    if (!chosen || chosen->activeSelf()) return;

    // z marks a segment's middle, hence the half lengths. If the newest is at 20 with length 10
    // and the chosen one has length 6, it goes to 20 + 5 + 3 = 28, or to 12 when laying backwards.
    float z = pointCodeTerrain;
    if (!listShowTerrain.empty())
        if (const engine::GameObject* newest = listShowTerrain.back().Get())
            z = ZOf(newest) +
                static_cast<float>(runFront) * (LengthOf(newest) * 0.5f + LengthOf(chosen) * 0.5f);
    chosen->transform().SetLocalPosition({0, 0, z});
    chosen->SetActive(true);
    if (auto* info = chosen->GetComponent<TerrainInformation>()) info->Restart(handleSafe);
    listShowTerrain.emplace_back(chosen);
}

// Needs a non-empty list. The oldest is hidden first so that the laying may use its instance
// again, which a sequence exactly as long as the window depends on.
void TerrainController::RecycleOldest() {
    if (engine::GameObject* oldest = listShowTerrain.front().Get()) oldest->SetActive(false);
    listShowTerrain.erase(listShowTerrain.begin());
    AddNewTerrain(true);
}

void TerrainController::Update() {
    // The game-over push moves the track by a fixed step per frame, not scaled by time. From z =
    // 0, steps of 0.25 and a distance of 3 finish on the 13th frame, since the comparison is
    // strict.
    if (Modules.statusGame == StatusGame::over && !Modules.runGameOverEffect && !listShowTerrain.empty()) {
        if (!Modules.getPointFirst) {
            Modules.getPointFirst = true;
            pointFirst = ZOf(listShowTerrain.front().Get());
        }
        for (const auto& ref : listShowTerrain)
            if (engine::GameObject* go = ref.Get()) SetZ(go, ZOf(go) + speedEffect);
        if (ZOf(listShowTerrain.front().Get()) > pointFirst + distanEffect) Modules.runGameOverEffect = true;
    }

    const StatusGame status = Modules.statusGame;
    if (status != StatusGame::play && status != StatusGame::bonusEffect) return;
    if (listShowTerrain.empty()) return;
    // While the bonus backdrop is showing, the track stands still until runAffterDownBonus is set.
    const engine::GameObject* backdrop = Modules.panelBGEffectBonus.Get();
    if (backdrop && backdrop->activeSelf() && !Modules.runAffterDownBonus) return;

    // d is the unsigned distance, which UpdateScore also receives; only `move` takes its sign from
    // runFront.
    const float d = numEditSpeed * Modules.speedGame * Modules.speedAddMoreUse * engine::GetTime().deltaTime;
    const float move = -static_cast<float>(runFront) * d;
    for (const auto& ref : listShowTerrain)
        if (engine::GameObject* go = ref.Get()) SetZ(go, ZOf(go) + move);

    // A segment of length 10 with a margin of 15 is recycled at z = -20, when its far end is 15
    // behind the origin. Running backwards, the newest segment lies furthest behind, so its
    // approach to the origin triggers the next laying instead.
    if (runFront >= 1) {
        const engine::GameObject* oldest = listShowTerrain.front().Get();
        if (ZOf(oldest) <= -LengthOf(oldest) * 0.5f - destanShowMore) RecycleOldest();
    } else if (ZOf(listShowTerrain.back().Get()) >= -destanShowMore) {
        RecycleOldest();
    }
    UpdateScore(d);
}

// Outside play the timer keeps running without adding speed. Once the cap is exceeded the speed is
// clamped and nothing is rescheduled, so the ramp stays stopped until something such as
// ResetTerrain invokes it again.
void TerrainController::UpdateSpeedMap() {
    if (Modules.statusGame == StatusGame::play) {
        if (Modules.speedGame > Modules.maxSpeedGame) {
            Modules.speedGame = Modules.maxSpeedGame;
            return;
        }
        Modules.speedGame += stepSpeedMove;
    }
    Invoke(&TerrainController::UpdateSpeedMap, timeChangeSpeed);
}

} // namespace game
