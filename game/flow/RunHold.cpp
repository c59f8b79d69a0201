// Holding the run while the player is away.
#include "game/flow/RunHold.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/MessageSaveMe.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/PlayerControls.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"

namespace game {

namespace {
bool AnyPadButtonDown(const engine::Input& input) {
    for (int b = 0; b < static_cast<int>(engine::PadButton::count); ++b)
        if (input.GetPadButtonDown(static_cast<engine::PadButton>(b))) return true;
    return false;
}
} // namespace

RunHold::RunHold() {
    // Before the main page reads this frame's swipes.
    executionOrder = -30;
}

void RunHold::Hold() {
    PageMainGame* page = PageMainGame::Find();
    if (page && page->mesPauseGame && Modules.statusGame != StatusGame::over) {
        page->ButtonPauseGameClick();
        return;
    }
    HoldHere();
}

void RunHold::HoldHere() {
    holding_ = true;
    heldAtFrame_ = engine::GetTime().frameCount;
    engine::GetTime().timeScale = 0;
    if (engine::Text* t = text.Get()) {
        t->font = AllLanguages::FontLangA(Modules.indexLanguage);
        t->SetText(AllLanguages::menuRunHeld[Modules.indexLanguage]);
    }
    if (engine::GameObject* p = panel.Get()) p->SetActive(true);
}

void RunHold::Update() {
    if (holding_ || engine::GetTime().timeScale == 0) return;
    const engine::Screen& screen = engine::GetScreen();
    const engine::Input& input = engine::GetInput();
    const bool away = !screen.hasFocus || screen.minimized || input.padDisconnected();
    const StatusGame status = Modules.statusGame;
    if (status == StatusGame::over) {
        // The save-me ring must not run out while the player is away from the window.
        const engine::GameObject* offer = Modules.mesSaveMeBox.Get();
        const auto* dialog =
            offer && offer->activeInHierarchy() ? offer->GetComponent<MessageSaveMe>() : nullptr;
        if (away && dialog && dialog->mesShow) HoldHere();
        return;
    }
    if (status != StatusGame::play && status != StatusGame::flyScene && status != StatusGame::bonusEffect)
        return;
    if (away) {
        Hold();
        return;
    }
    // Until the game has its pause dialog, the pause key and Start hold the run here.
    const PageMainGame* page = PageMainGame::Find();
    if ((!page || !page->mesPauseGame) && ActionDown(input, Modules.keyBindings, ControlAction::pause))
        Hold();
}

void RunHold::LateUpdate() {
    // Going on waits for the end of the frame, so the press that ends the hold is no swipe.
    if (!holding_ || engine::GetTime().frameCount == heldAtFrame_) return; // the press that held it
    const engine::Screen& screen = engine::GetScreen();
    const engine::Input& input = engine::GetInput();
    if (!screen.hasFocus || screen.minimized) return;
    if (!input.GetPointerDown() && !input.anyKeyDown() && !AnyPadButtonDown(input)) return;
    holding_ = false;
    engine::GetTime().timeScale = 1;
    if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

engine::GameObject* BuildRunHold(engine::Transform* parent) {
    engine::Engine& engine = engine::Engine::Current();
    engine.BeginBuild();
    engine::GameObject* go = engine.CreateObject("RunHold", parent);
    go->AddComponent<engine::RectTransform>();
    auto* hold = go->AddComponent<RunHold>();
    engine::GameObject* panel = engine.CreateObject("PanelRunHold", &go->transform());
    panel->AddComponent<engine::RectTransform>()->Stretch();
    panel->AddComponent<engine::Image>()->color = engine::Color{0.02f, 0.04f, 0.10f, 0.66f};
    engine::GameObject* label = engine.CreateObject("Text", &panel->transform());
    label->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {640, 300});
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 44;
    text->color = engine::Color::White();
    text->alignment = engine::TextAnchor::middleCenter;
    hold->panel = panel;
    hold->text = text;
    panel->SetActive(false);
    engine.EndBuild();
    return go;
}

} // namespace game
