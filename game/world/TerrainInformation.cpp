// Segment collection and reset: alternates go back and hide, displays go back, show and re-arm.
#include "game/world/TerrainInformation.h"

#include "engine/core/GameObject.h"
#include "game/runner/BarrierController.h"
#include "game/runner/ItemInformation.h"
#include "game/state/Modules.h"

namespace game {

namespace {
// Gathers a segment's movable objects once and puts them back each time the segment is laid again.
// GetStart fills the display and alternate lists and records one origin per entry, so list and
// origins share an index. Restart then either resets everything at once or arms Update, which
// works through the same lists in small portions, alternates first. GetStart has to run before any
// Restart, as the resets read the recorded origins.
void AddChildren(const engine::GameObject* parent, std::vector<engine::Ref<engine::GameObject>>& out) {
    if (!parent) return;
    for (engine::Transform* child : parent->transform().children()) out.emplace_back(child->gameObject());
}

// Takes only the objects inside the rows, not the rows: 3 rows of 5 coins add 15 entries.
void AddGrandChildren(const engine::GameObject* parent, std::vector<engine::Ref<engine::GameObject>>& out) {
    if (!parent) return;
    for (engine::Transform* row : parent->transform().children()) AddChildren(row->gameObject(), out);
}

void RecordPositions(const std::vector<engine::Ref<engine::GameObject>>& objects,
                     std::vector<engine::Vec3>& out) {
    out.clear();
    out.reserve(objects.size());
    for (const auto& ref : objects) {
        const engine::GameObject* obj = ref.Get();
        // An empty reference still gets a zero position, otherwise later origins would slip to the
        // wrong object.
        out.push_back(obj ? obj->transform().localPosition() : engine::Vec3{});
    }
}
} // namespace

// Calling this after objects have moved would record the moved places as their origins.
void TerrainInformation::GetStart() {
    listDisplays.clear();
    listInsteads.clear();
    AddChildren(containDisplays.Get(), listDisplays);
    AddChildren(containInsteads.Get(), listInsteads);
    AddGrandChildren(coinDisplays.Get(), listDisplays);
    AddGrandChildren(coinInsteads.Get(), listInsteads);
    for (const auto& ref : listObjectChilds) {
        engine::GameObject* obj = ref.Get();
        if (!obj) continue;
        // An obstacle or item is a display itself; anything else counts as a holder whose direct
        // children are the displays.
        if (obj->GetComponent<BarrierController>() || obj->GetComponent<ItemInformation>())
            listDisplays.emplace_back(obj);
        else
            AddChildren(obj, listDisplays);
    }
    RecordPositions(listDisplays, listOriginPointDisplays);
    RecordPositions(listInsteads, listOriginPointInsteads);
}

void TerrainInformation::ResetInstead(size_t index) {
    engine::GameObject* obj = listInsteads[index].Get();
    if (!obj) return;
    obj->SetActive(false);
    obj->transform().SetLocalPosition(listOriginPointInsteads[index]);
}

void TerrainInformation::ResetDisplay(size_t index) {
    engine::GameObject* obj = listDisplays[index].Get();
    if (!obj) return;
    // The object is back in place and active before its CallStart runs. One with both components
    // starts only as an obstacle.
    obj->transform().SetLocalPosition(listOriginPointDisplays[index]);
    obj->SetActive(true);
    if (auto* barrier = obj->GetComponent<BarrierController>())
        barrier->CallStart();
    else if (auto* item = obj->GetComponent<ItemInformation>())
        item->CallStart();
}

void TerrainInformation::Restart(bool handleSafe) {
    if (engine::GameObject* side = objectTwoSide.Get()) side->SetActive(Modules.reducedEffect != 2);
    if (handleSafe) {
        // Starting over from the first alternate also covers a deferred reset that was still under
        // way.
        runReset = 0;
        typeReset = 0;
        startReset = true;
        return;
    }
    for (size_t i = 0; i < listInsteads.size(); ++i) ResetInstead(i);
    for (size_t i = 0; i < listDisplays.size(); ++i) ResetDisplay(i);
}

void TerrainInformation::Update() {
    if (!startReset) return;
    // Moving to the next phase and finishing each use up a step. With 12 alternates, 25 displays
    // and 10 steps per frame that is 39 steps, so 4 frames.
    for (int step = 0; step < handelPerTime; ++step) {
        if (typeReset == 0) {
            if (runReset < static_cast<int>(listInsteads.size())) {
                ResetInstead(static_cast<size_t>(runReset++));
            } else {
                typeReset = 1;
                runReset = 0;
            }
        } else if (runReset < static_cast<int>(listDisplays.size())) {
            ResetDisplay(static_cast<size_t>(runReset++));
        } else {
            startReset = false;
            runReset = 0;
            typeReset = 0;
            return;
        }
    }
}

bool TerrainInformation::CheckMoveObject(const engine::GameObject* obj) {
    const auto* barrier = obj ? obj->GetComponent<BarrierController>() : nullptr;
    return barrier && barrier->speedMove < 0;
}

float TerrainInformation::GetPointObject(const engine::GameObject* obj) {
    if (!obj) return 0;
    float z = obj->transform().position().z;
    // An obstacle 12 long centred at z 100 gives 94.
    if (const auto* barrier = obj->GetComponent<BarrierController>()) z -= barrier->lengthBarrier * 0.5f;
    return z;
}

} // namespace game
