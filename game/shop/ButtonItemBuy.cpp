// A run's use button for stock.
#include "game/shop/ButtonItemBuy.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"

namespace game {

// Spends stock during a run and keeps the column of use buttons closed up. A click passes the
// checks for its item, lowers and saves the counter, starts the effect on the runner, and on the
// last use closes the button and sends the others into the gap. The buttons rest on a floor
// object, which is looked up by name so that repeated calls add no second one. Counters, guide
// state and the button container are shared through Modules.
void EnsureUseButtonFloor(engine::GameObject* container) {
    if (!container) return;
    for (engine::Transform* child : container->transform().children())
        if (child->gameObject()->name() == "ButtonFloor") return;
    engine::GameObject* floor =
        engine::Engine::Current().CreateObject("ButtonFloor", &container->transform());
    // Its top is the lower edge of the lowest place (y 0).
    floor->transform().SetLocalPosition({0, -kUseButtonPitch / 2 - 10, 0});
    // The box is 20 high around y -70, so its top lies at -60, half a pitch of 120 below the
    // lowest place.
    floor->AddComponent<engine::BoxCollider2D>()->size = {400, 20};
}

void ButtonItemBuy::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, ButtonItemBuy, ClickButton);
    ENGINE_OP(ops, ButtonItemBuy, RemoveGuide);
    ENGINE_OP(ops, ButtonItemBuy, AddForeDown);
    ENGINE_OP(ops, ButtonItemBuy, CloseFinished);
}

void ButtonItemBuy::CloseFinished() {
    gameObject()->SetActive(false);
}

void ButtonItemBuy::ClickButton() {
    if (Modules.statusGame != StatusGame::play) return;
    engine::GameObject* runnerObject = Modules.mainCharacter.Get();
    auto* runner = runnerObject ? runnerObject->GetComponent<HeroController>() : nullptr;
    int* count = nullptr;
    if (codeItem == "headStart") {
        // Leaves before the guide or the stock is touched, so a refused tap costs nothing.
        if (!Modules.allowUseHoverbike) return;
        if (Modules.gameGuide == "YES") {
            // During the guide the button answers at step 5 alone; moving on to 6 keeps a second
            // tap from passing here.
            if (Modules.stepGuide != 5) return;
            Modules.stepGuide = 6;
            if (engine::GameObject* panel = Modules.panelGameGuide.Get()) {
                if (engine::GameObject* text = ModulesRecord::GetChildObject(panel, "TextGuide"))
                    if (auto* label = text->GetComponent<engine::Text>())
                        label->SetText(AllLanguages::playBeginMove[Modules.indexLanguage]);
                if (engine::GameObject* icon = ModulesRecord::GetChildObject(panel, "IconItemBuy"))
                    if (auto* image = icon->GetComponent<engine::Image>()) image->SetEnabled(false);
            }
            Modules.gameGuide = "NO";
            Modules.SaveGameGuide();
            // The flag is already saved as "NO" by now; the delay just leaves the new text
            // readable for a second before the panel goes.
            Invoke(&ButtonItemBuy::RemoveGuide, 1.0f);
        }
        if (Modules.totalHeadStart < 1) return;
        --Modules.totalHeadStart;
        Modules.SaveHeadStart();
        // Points at the live counter, so the label and closing code below serve both items.
        count = &Modules.totalHeadStart;
        if (runner) runner->RunFunctionItem(TypeItems::hoverbike, runner->transform().position().x, true);
    } else if (codeItem == "scoreBooster") {
        if (Modules.gameGuide == "YES" || Modules.totalScoreBooster < 1) return;
        --Modules.totalScoreBooster;
        Modules.SaveScoreBooster();
        count = &Modules.totalScoreBooster;
        if (runner) runner->RunFunctionItem(TypeItems::scoreBooster, runner->transform().position().x, true);
    } else {
        // An unknown code must leave here, because count is still null and is read below.
        return;
    }
    if (engine::GameObject* number = gameObject()->FindChild("Number"))
        if (auto* label = number->GetComponent<engine::Text>()) label->SetText(std::to_string(*count));
    // Going from 3 to 2 just changes the label; going from 1 to 0 closes the button.
    if (*count <= 0) {
        *count = 0;
        // A closing button neither holds up the ones above it nor moves.
        if (auto* box = gameObject()->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
        if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>()) body->SetEnabled(false);
        // With a controller the button stays visible for its closing animation and CloseFinished
        // hides it afterwards; without one nothing would call that, so it is hidden directly.
        if (auto* animator = gameObject()->GetComponent<engine::Animator>(); animator && animator->controller)
            animator->SetTrigger("TriClose");
        else
            CloseFinished();
        // Comes after this button's own box and body are switched off, so the pushed buttons can
        // fall through its place.
        AddForeDown();
    }
}

void ButtonItemBuy::RemoveGuide() {
    if (engine::GameObject* panel = Modules.panelGameGuide.Get()) panel->SetActive(false);
    if (PageMainGame* page = PageMainGame::Find()) page->ShowMissionsChallenge();
}

void ButtonItemBuy::AddForeDown() {
    const engine::GameObject* buttons = Modules.containButtonBuy.Get();
    if (!buttons) return;
    for (engine::Transform* child : buttons->transform().children()) {
        auto* other = child->gameObject()->GetComponent<ButtonItemBuy>();
        // Skips the floor, which has no ButtonItemBuy, as well as this button and others of the
        // same item.
        if (!other || other == this || other->codeItem == codeItem) continue;
        if (auto* body = child->gameObject()->GetComponent<engine::Rigidbody2D>();
            body && body->isActiveAndEnabled()) {
            body->AddForce({1, -7000});
        } else {
            // Without a body the button steps straight down into the freed place.
            auto* mine = gameObject()->GetComponent<engine::RectTransform>();
            auto* at = child->gameObject()->GetComponent<engine::RectTransform>();
            // Moves a button standing higher and leaves lower ones alone: with this one at y 0 and
            // the other at 120, the other goes to 0; the other way round nothing moves.
            if (mine && at && at->anchoredPosition().y > mine->anchoredPosition().y)
                at->SetAnchoredPosition({at->anchoredPosition().x, mine->anchoredPosition().y});
        }
    }
}

} // namespace game
