// The runner's shadow on the ground below it.
#include "game/runner/ShadowFixed.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/BlobShadow.h"
#include "game/state/Modules.h"

namespace game {

// Keeps one shadow object under the runner, made from a template the first time the ray finds
// ground. Update casts the ray downwards each frame and moves, shows or hides the shadow by the
// result. SetActiveShadow and RemoveShadow are also registered as operations that can be called by
// name.
void ShadowFixed::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, ShadowFixed, SetActiveShadow);
    ENGINE_OP(ops, ShadowFixed, RemoveShadow);
}

void ShadowFixed::SetActiveShadow(bool value) {
    if (engine::GameObject* s = shadowShow.Get()) s->SetActive(value);
}

// Clearing the reference lets a later Update make a new shadow.
void ShadowFixed::RemoveShadow() {
    if (engine::GameObject* s = shadowShow.Get()) engine::Destroy(s);
    shadowShow = nullptr;
}

// The shadow hangs under a page container, not under the runner, so it has to be destroyed
// separately.
void ShadowFixed::OnDestroy() {
    RemoveShadow();
}

void ShadowFixed::Update() {
    const engine::GameObject* main = Modules.containMainGame.Get();
    const engine::GameObject* high = Modules.containHighScore.Get();
    const bool mainShown = main && main->activeInHierarchy();
    const bool highShown = high && high->activeInHierarchy();
    // With neither page shown the shadow is left as it is, neither moved nor hidden.
    if (!mainShown && !highShown) return;
    if (Modules.statusGame == StatusGame::bonusEffect) {
        SetActiveShadow(false);
        return;
    }
    const engine::GameObject* from = pointRaycast.Get();
    const engine::Vec3 origin = from ? from->transform().position() : transform().position();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, engine::Vec3::Down(), hit, rayLength, colliderAllow,
                                  engine::QueryTriggers::ignore)) {
        SetActiveShadow(false);
        return;
    }
    engine::GameObject* shadow = shadowShow.Get();
    if (!shadow) {
        const engine::GameObject* source = fakeShadow.Get();
        if (!source) return;
        // If both pages are shown, the high-score page takes the shadow.
        engine::GameObject* parent =
            highShown ? Modules.containHighScore.Get() : Modules.containMainGame.Get();
        shadow = engine::Engine::Current().Instantiate(*source, hit.point, engine::Quat::Identity(),
                                                       parent ? &parent->transform() : nullptr);
        shadowShow = shadow;
        // The disc shrinks and fades as the runner rises above it.
        if (auto* blob = shadow->GetComponent<engine::BlobShadow>()) blob->caster = gameObject();
    }
    shadow->SetActive(true);
    // Raised slightly above the surface hit: ground at height 2 puts the shadow at 2.1.
    shadow->transform().SetPosition({hit.point.x, hit.point.y + 0.1f, hit.point.z});
}

} // namespace game
