// The developers' overlay and its key.
#include "game/effects/DebugOverlay.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/effects/DebugController.h"
#include "game/locale/AllLanguages.h"

namespace game {

void DebugOverlayToggle::Update() {
    if (!engine::GetInput().GetKeyDown(engine::Key::f1)) return;
    // The reference is looked up at each press, so the key does nothing once the overlay is gone.
    if (engine::GameObject* o = overlay.Get()) o->SetActive(!o->activeSelf());
}

engine::GameObject* BuildDebugOverlay(engine::Transform* parent) {
    engine::Engine& engine = engine::Engine::Current();
    engine.BeginBuild();
    engine::GameObject* go = engine.CreateObject("DebugOverlay", parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->Place({1, 1}, {220, 400}, {-120, -330});
    auto* text = go->AddComponent<engine::Text>();
    text->font = AllLanguages::FontLangA(0);
    text->fontSize = 22;
    text->color = engine::Color::Hex(0x9dff6a);
    text->alignment = engine::TextAnchor::upperRight;
    auto* debug = go->AddComponent<DebugController>();
    // DebugController reads these two fields once, `textDebug` in Awake and `checkFPS` in its
    // first OnEnable, so both have to be set before those run. Setting `checkFPS` later would
    // leave it on its ClearText timer.
    debug->textDebug = text;
    debug->checkFPS = true;
    // The key is read by an object that stays active while the overlay is hidden.
    engine.CreateObject("DebugOverlayKey", parent)->AddComponent<DebugOverlayToggle>()->overlay = go;
    // Hidden while the build is still open; the key object above is a sibling, so it stays active.
    go->SetActive(false);
    engine.EndBuild();
    return go;
}

} // namespace game
