// Where the runner meets the power-ups, the hoverboard and the bonus road: the end of a flight,
// the tutorial's hoverboard step, and the entry points the hoverboard and the bonus road fill in.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroPanels.h"
#include "game/state/Modules.h"
#include "game/world/TrackKinds.h"

namespace game {

void HeroController::UseSkis() {
    if (Modules.statusGame != StatusGame::play || Modules.useBonus) return;
    if (Modules.useSkis || Modules.useJumper || Modules.useRocket || Modules.useCable) return;
    if (Modules.totalSkis < 1) return;
    if (Modules.gameGuide == "YES") {
        if (Modules.stepGuide == 4) {
            // The head-start step needs the run's head-start button to press: without one the
            // guide ends here rather than waiting for a button that is not there.
            const engine::GameObject* buttons = Modules.containButtonBuy.Get();
            if (Modules.totalHeadStart >= 1 && buttons && !buttons->transform().children().empty()) {
                Modules.SetAllowHoverbike(true);
                HeroPanels::AdvanceGuide(5, AllLanguages::playUseHoverbike);
                if (engine::GameObject* panel = Modules.panelGameGuide.Get())
                    if (engine::GameObject* icon = ModulesRecord::GetChildObject(panel, "IconItemBuy"))
                        icon->SetActive(true);
            } else {
                HeroPanels::AdvanceGuide(5, AllLanguages::playBeginMove);
                Modules.gameGuide = "NO";
                Modules.SaveGameGuide();
                Invoke(&HeroController::RemoveGuide, 1.0f);
            }
        }
        if (Modules.gameGuide == "YES" && Modules.stepGuide != 5) return;
    }
    PutOnSkis();
}

void HeroController::RemoveGuide() {
    if (engine::GameObject* panel = Modules.panelGameGuide.Get()) panel->SetActive(false);
    // The main page lives on the main container's camera, not on the container itself.
    if (PageMainGame* page = PageMainGame::Find()) page->ShowMissionsChallenge();
}

bool HeroController::FlightPanelShown() const {
    // The in-run timer panels live under `containMesItems`, one per kind, named "PanelItem<kind>".
    const engine::GameObject* container = Modules.containMesItems.Get();
    if (!container) return false;
    for (const char* name : {"PanelItem4", "PanelItem11"}) {
        const engine::GameObject* panel = ModulesRecord::GetChildObject(container, name);
        if (panel && panel->activeInHierarchy()) {
            if (Modules.useRocket && std::string_view(name) == "PanelItem4") return true;
            if (Modules.useCable && std::string_view(name) == "PanelItem11") return true;
        }
    }
    return false;
}

bool HeroController::RoofAhead() const {
    const int layer = engine::Layers::NameToLayer("Zel-Barrier");
    if (layer < 0) return false;
    // About as far as the track runs while the runner comes down from a flight's height.
    const float reach = 60.0f * Modules.speedGame * Modules.speedAddMoreUse;
    const float x = transform().position().x;
    for (float y : {kTunnelCeiling + 0.2f, kTunnelCeiling + 1.3f}) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast({x, y, -1.0f}, engine::Vec3::Forward(), hit, reach,
                                     engine::LayerMask{1u << layer}, engine::QueryTriggers::ignore))
            return true;
    }
    return false;
}

void HeroController::RemoveEffectItemFly() {
    Modules.speedAddMoreUse = 1;
    if (engine::ParticleSystem* lines = Modules.parSpeedFly.Get()) lines->Stop();
    if (engine::GameObject* col = myCollider.Get()) {
        engine::Vec3 s = col->transform().localScale();
        col->transform().SetLocalScale({originScaleX, s.y, s.z});
    }
}

void HeroController::SetAniAfterFall() {
    if (Modules.useSkis)
        typeAniRun = Modules.useMagnet ? TypeAniRun::runSkisMagnet : TypeAniRun::runSkis;
    else
        typeAniRun = Modules.useMagnet ? TypeAniRun::runMagnet : TypeAniRun::runNormal;
}

void HeroController::RemoveJumperItem(bool setAni) {
    Modules.useJumper = false;
    if (setAni) {
        if (typeAniRun == TypeAniRun::runJumper)
            CallAniNew(aniFallJumper, TypeAniRun::fallJumper, false, 1, 0, -1);
        SetAniAfterFall();
    }
    RemoveEffectItemFly();
}

void HeroController::RemoveRocketItem(bool setAni) {
    Modules.useRocket = false;
    TakeOffModel("Rocket");
    if (setAni) {
        if (typeAniRun == TypeAniRun::runRocket || typeAniRun == TypeAniRun::runRocketMagnet)
            CallAniNew(aniFallRocket, TypeAniRun::fallRocket, false, 1, 0, -1);
        SetAniAfterFall();
    }
    RemoveEffectItemFly();
}

void HeroController::RemoveCableItem(bool setAni) {
    Modules.useCable = false;
    TakeOffModel("Cable");
    if (setAni) {
        if (typeAniRun == TypeAniRun::runCable || typeAniRun == TypeAniRun::runCableMagnet)
            CallAniNew(aniFallCable, TypeAniRun::fallCable, false, 1, 0, -1);
        SetAniAfterFall();
    }
    RemoveEffectItemFly();
}

void HeroController::ResetItemUse() {
    for (const char* name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"})
        ModulesRecord::RemoveModelUseItem(&transform(), name);
    if (Modules.useXPoint) {
        Modules.xPointPlayer -= Modules.numberXpoint;
        UpdateXPoint();
    }
}

} // namespace game
