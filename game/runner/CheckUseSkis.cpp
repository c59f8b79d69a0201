// The spare board's display.
#include "game/runner/CheckUseSkis.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/runner/CharacterClips.h"
#include "game/runner/MagnetController.h"
#include "game/state/Modules.h"

namespace game {

namespace {
// Hangs a small copy of the board on a character's back and decides when it is seen. Carry builds
// the copy and stores it, together with the bone a ridden board hangs from, in a component on the
// character. From then on FixedUpdate works out the visibility afresh from those two references
// and the stock, so nothing has to notify it when a board is put on or used up.
constexpr const char* kSpareName = "SpareSkis";
} // namespace

// The checks come before any change, so a call that returns null leaves an earlier spare as it
// was. A later successful call reuses the component and swaps only the spare.
CheckUseSkis* CheckUseSkis::Carry(engine::GameObject* character, const engine::GameObject* board) {
    if (!character) return nullptr;
    engine::GameObject* ridden = ModulesRecord::GetChildObject(character, Bones::kBoneSkis);
    engine::GameObject* back = ModulesRecord::GetChildObject(character, Bones::kBoneBack);
    if (!board || !ridden || !back) return nullptr;
    auto* check = character->GetComponent<CheckUseSkis>();
    if (!check) check = character->AddComponent<CheckUseSkis>();
    if (engine::GameObject* old = check->meshShowSkis.Get()) engine::Destroy(old);
    engine::GameObject* spare = engine::Engine::Current().Instantiate(*board, &back->transform());
    spare->SetName(kSpareName);
    // Slung across the back, deck outwards and nose up, smaller than the ridden board.
    engine::Transform& t = spare->transform();
    t.SetLocalPosition({0, -0.08f, -0.1f});
    t.SetLocalEulerAngles({-80, 0, 20});
    t.SetLocalScale({0.5f, 0.5f, 0.5f});
    // Only its look: the ridden board's coin pull stays with the ridden board.
    std::vector<MagnetController*> pulls;
    spare->GetComponentsInChildren<MagnetController>(pulls, true);
    for (MagnetController* m : pulls) m->SetEnabled(false);
    spare->SetActive(false);
    check->boneControllSkis = ridden;
    check->meshShowSkis = spare;
    return check;
}

void CheckUseSkis::FixedUpdate() {
    engine::GameObject* spare = meshShowSkis.Get();
    if (!spare) return;
    bool riding = false;
    // Only an active child counts as a ridden board; one left on the bone but switched off does
    // not hide the spare.
    if (const engine::GameObject* bone = boneControllSkis.Get())
        for (const engine::Transform* child : bone->transform().children())
            if (child->gameObject() != spare && child->gameObject()->activeSelf()) riding = true;
    bool seatTaken = false;
    if (const engine::Transform* seat = spare->transform().parent())
        for (const engine::Transform* child : seat->children())
            if (child->gameObject() != spare && child->gameObject()->activeSelf()) seatTaken = true;
    const bool show = !riding && !seatTaken && Modules.totalSkis > 0;
    if (spare->activeSelf() != show) spare->SetActive(show);
}

} // namespace game
