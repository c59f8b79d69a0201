// The pooled "+n" pop-ups.
#include "game/flow/EffectAddPoint.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// Recycles pop-ups by using the parent's children as the pool, with a child's own inactive flag
// marking it free. Show takes a free child or instantiates one, writes its text and starts its
// timer; Update runs the timer down and hides the object, which makes it free again. Prewarm fills
// the pool ahead of time.
EffectAddPoint* MakeCopy(const engine::GameObject& original, engine::GameObject* parent) {
    engine::GameObject* copy =
        engine::Engine::Current().Instantiate(original, parent ? &parent->transform() : nullptr);
    auto* effect = copy->GetComponent<EffectAddPoint>();
    if (!effect) effect = copy->AddComponent<EffectAddPoint>();
    return effect;
}

// Without a parent there is no pool to search, so Show then makes a new copy on each call. The
// template is not compared, so a parent should serve one template only.
EffectAddPoint* IdleCopy(engine::GameObject* parent) {
    if (!parent) return nullptr;
    for (engine::Transform* child : parent->transform().children()) {
        engine::GameObject* go = child->gameObject();
        // Tests the child's own flag: a pop-up under a hidden parent is still in use.
        if (go->activeSelf()) continue;
        if (auto* effect = go->GetComponent<EffectAddPoint>()) return effect;
    }
    return nullptr;
}

} // namespace

engine::GameObject* EffectAddPoint::Show(const engine::GameObject* original, int pointAdd,
                                         engine::Vec3 location, engine::GameObject* parent, float seconds) {
    if (!original) return nullptr;
    EffectAddPoint* effect = IdleCopy(parent);
    if (!effect) effect = MakeCopy(*original, parent);
    engine::GameObject* go = effect->gameObject();
    go->transform().SetLocalPosition(location);
    go->transform().SetLocalRotation(engine::Quat::Identity());
    if (engine::GameObject* text = go->FindChild("TextXPoint"))
        if (auto* label = text->GetComponent<engine::Text>()) {
            char line[24];
            // A negative number brings its own minus sign; 3 gives "+3", 0 gives "+0".
            std::snprintf(line, sizeof line, "%s%d", pointAdd < 0 ? "" : "+", pointAdd);
            label->SetText(line);
        }
    effect->timeLeft = seconds;
    // Shown again from hidden, its rise starts from the beginning.
    go->SetActive(true);
    return go;
}

void EffectAddPoint::Prewarm(const engine::GameObject* original, engine::GameObject* parent, int count) {
    if (!original || !parent) return;
    int have = 0;
    for (engine::Transform* child : parent->transform().children())
        if (child->gameObject()->GetComponent<EffectAddPoint>()) ++have;
    // Counts busy pop-ups as well as idle ones, so a repeated call only tops up: with 3 present
    // and a count of 5, two are made.
    for (; have < count; ++have) MakeCopy(*original, parent)->gameObject()->SetActive(false);
}

void EffectAddPoint::Update() {
    timeLeft -= engine::GetTime().deltaTime;
    if (timeLeft <= 0) gameObject()->SetActive(false);
}

} // namespace game
