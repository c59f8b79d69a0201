// Loading: one second, then the pool build with its progress polled every 0.02 s, then the panel
// closes and 1.2 s later the main scene loads.
#include "game/world/LoadController.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/ads/TavoGlobal.h"
#include "game/state/Modules.h"
#include "game/world/CreatePoolTerrains.h"
#include "game/world/RunEffectPanel.h"

namespace game {

void LoadController::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, LoadController, CallStart);
    ENGINE_OP(ops, LoadController, CallRun);
    ENGINE_OP(ops, LoadController, CheckProgress);
    ENGINE_OP(ops, LoadController, NextScene);
}

void LoadController::CallStart() {
    Modules.poolTerrains = poolTerrains;
    Modules.poolOthers = poolOthers;
    Invoke(&LoadController::CallRun, 1.0f);
}

void LoadController::CallRun() {
    if (engine::GameObject* pool = Modules.poolTerrains.Get())
        if (auto* create = pool->GetComponent<CreatePoolTerrains>()) create->CallStart();
    Invoke(&LoadController::CheckProgress, 0.02f);
}

void LoadController::CheckProgress() {
    const engine::GameObject* pool = Modules.poolTerrains.Get();
    const auto* create = pool ? pool->GetComponent<CreatePoolTerrains>() : nullptr;
    // An empty pool has nothing to wait for; without a pool there is nothing to count.
    const float progress = create ? create->GetPercent() : 0.0f;
    float fill = progress;
    if (engine::Image* bar = imgProgress.Get()) {
        bar->fillAmount = progress;
        bar->color = engine::Color::Lerp(colorStart, colorEnd, bar->fillAmount);
        fill = bar->fillAmount;
    }
    if (fill < 1.0f) {
        Invoke(&LoadController::CheckProgress, 0.02f);
        return;
    }
    if (engine::GameObject* panel = effectPanel.Get()) {
        panel->SetActive(true);
        if (auto* effect = panel->GetComponent<RunEffectPanel>()) effect->CallClose();
    }
    Invoke(&LoadController::NextScene, 1.2f);
}

void LoadController::NextScene() {
    CancelInvoke();
    TavoGlobal::StartAds().CallRefreshBanner("ban", true);
    TavoGlobal::StartAds().CallAds("flo");
    engine::Engine::Current().LoadScene(nameSceneLoad);
}

} // namespace game
