// The ad layer's button: channel visibility, the press by kind, and the clicks on 3D objects.
#include "game/ads/TavoBtn.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/ads/TavoGlobal.h"
#include "game/ads/TavoTools.h"

namespace game {

// Makes an object act as an ad-layer button on its own channel. The first OnEnable hooks up a UI
// button, while Update casts a ray for 3D objects; both presses end in Click, which acts by button
// type. Accompanying buttons send their request on being enabled instead.
void TavoBtn::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, TavoBtn, Click);
}

// NONE on the button means it belongs to whichever channel is current.
bool TavoBtn::BelongsTo(TavoType::Channel mine, TavoType::Channel current) {
    return mine == TavoType::Channel::NONE || mine == current;
}

void TavoBtn::OnEnable() {
    const bool ours = BelongsTo(channel, TavoGlobal::GetChannel());
    if (!set_) {
        // The setup runs once, so enabling the object again neither adds a second Click listener
        // nor applies isActive again.
        set_ = true;
        if (!ours) {
            gameObject()->SetActive(isActive);
            return;
        }
        if (useType == UseType::UGUI) {
            auto* button = gameObject()->GetComponent<engine::Button>();
            if (!button) button = gameObject()->AddComponent<engine::Button>();
            button->onClick.AddOp(this, "Click");
        }
    }
    // Outside the one-time setup: the request goes out each time the object is enabled.
    if (ours && btnType == BtnType::ACCOMPANYING) RequestWithFollowUp();
}

void TavoBtn::RequestWithFollowUp() const {
    const std::string next = callBack;
    TavoAction follow;
    // Captures a copy of the key, not this, so the follow-up still works if the button is gone by
    // then.
    if (!next.empty()) follow = [next] { TavoGlobal::StartAds().CallAds(next); };
    TavoGlobal::StartAds().CallAds(key, std::move(follow));
}

void TavoBtn::Click() {
    // Checked again because a button of another channel stays visible when isActive is true.
    if (!BelongsTo(channel, TavoGlobal::GetChannel())) return;
    engine::GameObject* tools = engine::Engine::Current().Find(TavoTools::kObjectName);
    switch (btnType) {
    case BtnType::AGE:
        if (tools) tools->SendMessage("ShowAgeAppropriateTips");
        break;
    case BtnType::PRIVACY:
        if (tools) tools->SendMessage("ShowPrivacyPolicy");
        break;
    case BtnType::AD_CLICK_EVENT:
        RequestWithFollowUp();
        break;
    case BtnType::MORE_GAME:
        TavoGlobal::MoreGame();
        break;
    // Its request already went out in OnEnable.
    case BtnType::ACCOMPANYING:
        break;
    }
}

void TavoBtn::Update() {
    if (useType != UseType::COLLISION || !BelongsTo(channel, TavoGlobal::GetChannel())) return;
    engine::Engine& engine = engine::Engine::Current();
    // Tested before the lookups by name, so they run only in a frame with a press.
    if (!engine.input().GetPointerDown()) return;
    engine::GameObject* cameraObject = engine.Find("MainCamera");
    engine::Camera* camera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    engine::PhysicsWorld* physics = engine.GetSystem<engine::PhysicsWorld>();
    if (!camera || !physics) return;
    const engine::Screen& screen = engine.screen();
    const engine::Ray ray =
        camera->ScreenPointToRay(engine.input().pointerPosition(), screen.width, screen.height);
    engine::RaycastHit hit;
    // Each collision button casts its own ray; only the one whose object was hit reacts.
    if (physics->Raycast(ray.origin, ray.direction, &hit) && hit.gameObject == gameObject()) Click();
}

} // namespace game
