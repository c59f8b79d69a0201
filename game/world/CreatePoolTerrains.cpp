// Pool creation, one segment instance per physics step.
#include "game/world/CreatePoolTerrains.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/world/TerrainInformation.h"

namespace game {

namespace {
// Builds the segment pool over many physics steps. CallStart counts the work and resets two
// cursors, indexI for the scene and indexJ for the code within it; each FixedUpdate then handles
// one code and moves them on. A finished scene's list is stored in listUseTerrain, which stays
// parallel to listSceneTerrain, and GetPercent reports progress from the same counters.
constexpr int kRoomForCarried = 48;
} // namespace

void CreatePoolTerrains::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, CreatePoolTerrains, CallStart);
}

void CreatePoolTerrains::Awake() {
    engine::GameObject* self = gameObject();
    // Only a root object is marked here; a pool with a parent is left as it is.
    if (!self->transform().parent()) engine::Engine::Current().DontDestroyOnLoad(self);
}

void CreatePoolTerrains::CallStart() {
    indexI = indexJ = 0;
    totalObject = runTime = 0;
    listTerrainNow = {};
    listUseTerrain.clear();
    for (const ListCodeTerrain& scene : listSceneTerrain)
        totalObject += static_cast<int>(scene.listTerrain.size());
    // Scenes without codes get their (empty) instance list at once, so the lists stay index for index.
    while (indexI < static_cast<int>(listSceneTerrain.size()) &&
           listSceneTerrain[indexI].listTerrain.empty()) {
        listUseTerrain.emplace_back(SharedList<engine::Ref<engine::GameObject>>{});
        ++indexI;
    }
    mesStart = true;
}

float CreatePoolTerrains::GetPercent() const {
    // Avoids dividing by zero: an empty pool reads 0 before CallStart and 1 after it.
    if (totalObject <= 0) return mesStart ? 1.0f : 0.0f;
    return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

// Linear search in which the first matching code wins; empty references and templates without
// TerrainInformation are passed over.
const engine::GameObject* CreatePoolTerrains::FindTemplate(const std::string& code) const {
    for (const auto& ref : listTypeTerrain) {
        const engine::GameObject* t = ref.Get();
        if (!t) continue;
        const auto* info = t->GetComponent<TerrainInformation>();
        if (info && info->codeTerrain == code) return t;
    }
    return nullptr;
}

void CreatePoolTerrains::FixedUpdate() {
    if (!mesStart || runTime >= totalObject || indexI >= static_cast<int>(listSceneTerrain.size())) return;
    const SharedList<std::string>& codes = listSceneTerrain[indexI].listTerrain;
    const std::string& code = codes[indexJ];
    engine::GameObject* instance = nullptr;
    const engine::GameObject* original = FindTemplate(code);
    if (!original && makeTemplate)
        if (engine::GameObject* made = makeTemplate(code)) {
            // Kept in the list so that a later request for the same code can find it instead of
            // making another.
            listTypeTerrain.emplace_back(made);
            original = made;
        }
    if (original) {
        instance = engine::Engine::Current().Instantiate(*original, &transform());
        // A segment carries the coin sparkles and the airborne rows laid on it while it passes:
        // room for them now, so a pick-up or a flight makes nothing in a run.
        engine::Transform& t = instance->transform();
        t.ReserveChildren(t.childCount() + kRoomForCarried);
        if (auto* info = instance->GetComponent<TerrainInformation>()) info->GetStart();
        instance->SetActive(false);
    } else {
        LOG_WARN("track: scene %d asks for segment \"%s\", which has no template; it is left out", indexI,
                 code.c_str());
    }
    // A missing segment still adds an empty entry and counts as done, so instance k stays matched
    // to code k and progress can reach 1.
    listTerrainNow.push_back(engine::Ref<engine::GameObject>(instance));
    ++runTime;
    ++indexJ;
    if (indexJ >= static_cast<int>(codes.size())) {
        listUseTerrain.emplace_back(listTerrainNow);
        // A new list is assigned because clear() would also empty the one just stored, which
        // shares its elements.
        listTerrainNow = {};
        indexJ = 0;
        ++indexI;
        // Scenes without codes are passed here, so the next step never indexes an empty list. With
        // scenes of 2, 0 and 1 codes, the second step stores scene 0 and an empty list for scene
        // 1, then leaves indexI at 2.
        while (indexI < static_cast<int>(listSceneTerrain.size()) &&
               listSceneTerrain[indexI].listTerrain.empty()) {
            listUseTerrain.emplace_back(SharedList<engine::Ref<engine::GameObject>>{});
            ++indexI;
        }
    }
}

} // namespace game
