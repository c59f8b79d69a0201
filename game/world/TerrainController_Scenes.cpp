// Scene switches: a new normal scene, the bonus scene laid backwards and its flip to forward,
// and the saved track position with its menu fallback.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "game/flow/RunBanner.h"
#include "game/state/Modules.h"
#include "game/state/SavedFields.h"
#include "game/world/CreatePoolTerrains.h"
#include "game/world/RunnerProbe.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace game {

// Switches the track between scenes and records where a run can be picked up again. Both switches
// hide the shown segments, settle the scene index, clear listCodeTerrain and lay a fresh set
// through AddNewTerrain. SetBonusScene starts with runFront at -1 and the speed at 0,
// EndBackwardPhase turns the road forward and gives the speed back, and a later SetNewScene
// returns to the scene kept in oldIndexScenesNow. Saving goes from UpdateIndexRunTerrain through
// GetPointRunTerrain, which also fills listCodeTerrain.
void TerrainController::SetNewScene(int indexScene) {
    if (engine::GameObject* city = Modules.panelFakeCity.Get()) city->SetActive(true);
    runFront = 1;
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    HideShownTerrain();

    const int previous = indexScenesNow;
    int target = indexScene;
    // A scene remembered by SetBonusScene wins over the argument and is used up here. After a
    // bonus entered from scene 2, the next call goes to 2 whatever it was asked for, and the one
    // after that follows its argument again.
    if (oldIndexScenesNow != -1) {
        target = oldIndexScenesNow;
        oldIndexScenesNow = -1;
    }
    if (target < 0) {
        // Another normal scene; with no other one to go to, the current one goes on.
        const bool another = std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(),
                                         [previous](int s) { return s != previous; });
        target = previous;
        if (another) {
            engine::Random& random = engine::GetRandom();
            const int count = static_cast<int>(listIndexScenesNormal.size());
            // The redraw can only end because `another` has shown that the list holds a different
            // scene. With {0, 0, 3} and previous 0 it draws until it hits 3.
            do target = listIndexScenesNormal[random.Range(0, count)];
            while (target == previous);
        }
    }
    indexScenesNow = target;
    pointCodeTerrain = 0;
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(true);
}

void TerrainController::SetBonusScene() {
    if (engine::GameObject* city = Modules.panelFakeCity.Get()) city->SetActive(false);
    maxShowTerrainFront = originMaxShowFront + 1;
    maxShowTerrainBack = originMaxShowBack + 1;
    // Kept before the speed is zeroed, since EndBackwardPhase restores this value.
    oldSpeedGame = Modules.speedGame;
    Modules.speedGame = 0;
    runFront = -1;
    HideShownTerrain();

    oldIndexScenesNow = indexScenesNow;
    // Without an authored bonus scene the current scene stands in, so the bonus road still ends.
    if (!listIndexScenesBonus.empty())
        indexScenesNow =
            listIndexScenesBonus[engine::GetRandom().Range(0, static_cast<int>(listIndexScenesBonus.size()))];
    // Laying starts from the scene's last index and works down: a scene of 12 segments starts at
    // 11.
    runCodeTerrain = static_cast<int>(SceneLength(indexScenesNow)) - 1;
    pointCodeTerrain = 0;
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainBack; ++i) AddNewTerrain(true);
    Invoke(&TerrainController::UpdateSpeedBack, Modules.timeShowChest);
}

// Ramps the speed by 0.75 every quarter second, 3 units per second. From 0 the fourteenth step
// reaches 10.5 and schedules no further one.
void TerrainController::UpdateSpeedBack() {
    Modules.speedGame += 0.75f;
    if (Modules.speedGame < 10) Invoke(&TerrainController::UpdateSpeedBack, 0.25f);
}

void TerrainController::EndBackwardPhase(bool handleSafe) {
    runCodeTerrain = static_cast<int>(listShowTerrain.size());
    std::reverse(listShowTerrain.begin(), listShowTerrain.end());
    // A step still pending would otherwise add 0.75 to the speed restored on the next line.
    CancelInvoke(&TerrainController::UpdateSpeedBack);
    Modules.speedGame = oldSpeedGame;
    Modules.startBonusRoad = true;
    runFront = 1;
    AddNewTerrain(handleSafe);
    ShowMessageBonusRoad(2);
}

void TerrainController::GetListCodeTerrainNow() {
    listCodeTerrain.clear();
    for (size_t i = 0; i < listShowTerrain.size(); ++i) {
        if (i > 0) listCodeTerrain += ';';
        // A segment without information leaves an empty field, so positions still match the shown
        // order, as in "A00;;B01".
        if (const TerrainInformation* info = ShownInfo(i)) listCodeTerrain += info->codeTerrain;
    }
}

engine::Vec4 TerrainController::GetPointRunTerrain() {
    if (std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScenesNow) ==
        listIndexScenesNormal.end())
        return {0, 0, 0, 0};

    const float x = static_cast<float>(indexScenesNow);
    // Steps back from the laying index by the number shown ahead: 7 with 5 shown gives 2. Below
    // zero it wraps by the scene length, so 2 with 5 shown in a scene of 12 gives 9; while
    // gameGuide is "YES" it comes back to 2.
    float y = static_cast<float>(runCodeTerrain - maxShowTerrainFront);
    const float w = RunnerGroundNear();
    listCodeTerrain.clear();
    if (y < 0)
        y += Modules.gameGuide == "YES" ? static_cast<float>(maxShowTerrainFront)
                                        : static_cast<float>(SceneLength(indexScenesNow));

    if (listShowTerrain.size() >= 2) {
        const int k = engine::RoundToInt(y);
        const TerrainInformation* a = ShownInfo(0);
        const TerrainInformation* b = ShownInfo(1);
        const engine::GameObject* bObject = listShowTerrain[1].Get();
        const bool aMenu = a && a->supportMenu;
        // The second segment's near edge, its centre less half its length, must lie at least
        // destanShowMore ahead. A segment of 60 centred at z 50 has that edge at 20.
        const bool bFar = b && bObject &&
                          bObject->transform().localPosition().z >= b->lengthTerrain * 0.5f + destanShowMore;
        if (!(aMenu && ((b && b->supportMenu) || bFar))) {
            // The runner would stand where the menu cannot show it: go back to a segment that can.
            if (aMenu) {
                GetListCodeTerrainNow();
                return {x, static_cast<float>(k), 0, 0};
            }
            int found = -1;
            const CreatePoolTerrains* pool = poolTerrains.Get();
            const int n = static_cast<int>(SceneLength(indexScenesNow));
            // Looks for the nearest earlier segment that supports the menu, with the start held
            // inside the scene. If none is found the index stays -1, and UpdateIndexRunTerrain
            // then keeps the old save.
            for (int i = std::min(k - 1, n - 1); i >= 0 && pool; --i) {
                const engine::GameObject* go = pool->listUseTerrain[indexScenesNow].listTerrain[i].Get();
                const TerrainInformation* info = go ? go->GetComponent<TerrainInformation>() : nullptr;
                if (info && info->supportMenu) {
                    found = i;
                    break;
                }
            }
            return {x, static_cast<float>(found), 0, 0};
        }
    }
    const engine::GameObject* oldest = listShowTerrain.empty() ? nullptr : listShowTerrain.front().Get();
    const float z = oldest ? oldest->transform().localPosition().z : 0.0f;
    GetListCodeTerrainNow();
    return {x, y, z, w};
}

void TerrainController::UpdateIndexRunTerrain() {
    const engine::Vec4 point = GetPointRunTerrain();
    const int index = engine::RoundToInt(point.y);
    if (index < 0) return;
    Modules.indexTypeTerrain = engine::RoundToInt(point.x);
    Modules.indexRunTerrain = index;
    Modules.pointRunTerrain = point.z;
    Modules.pointHeroTerrain = point.w;
    Modules.listCodeTerrain = listCodeTerrain;
    SaveSavedFields(Modules, {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain",
                              "SavePointHeroTerrain", "SaveCodeRunTerrain"});
}

} // namespace game
