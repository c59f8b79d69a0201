// The main page's run flow: the first frame, the menu reset with its scenery and the run display's
// reset, the tap to play, the intro walk and the hand-over to the runner, and the per-frame step.
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/PlayerControls.h"
#include "game/flow/RunFlow.h"
#include "game/locale/AllLanguages.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/scenes/RunnerScene.h"
#include "game/state/Modules.h"
#include "game/world/ChangeHeightFog.h"
#include "game/world/TerrainController.h"

namespace game {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void DestroyChildren(const engine::Ref<engine::GameObject>& object) {
    engine::GameObject* o = object.Get();
    if (!o) return;
    for (engine::Transform* child : o->transform().children()) engine::Destroy(child->gameObject());
}

/// The guide panel as the guided run finds it: step 0, every part shown, the first text, the arrow
/// pointing left and the head-start hint off.
void PrepareGuidePanel(engine::GameObject* panel) {
    if (!panel) return;
    for (engine::Transform* child : panel->transform().children()) child->gameObject()->SetActive(true);
    if (engine::GameObject* text = panel->FindChild("TextGuide"))
        if (auto* label = text->GetComponent<engine::Text>()) label->SetText("Swipe left");
    if (engine::GameObject* arrow = panel->FindChild("ArrowGuide"))
        arrow->transform().SetLocalEulerAngles({0, 0, 0});
    if (engine::GameObject* icon = panel->FindChild("IconItemBuy"))
        if (auto* image = icon->GetComponent<engine::Image>()) image->SetEnabled(false);
}

EnemyController* ChaserOf(const engine::Ref<engine::GameObject>& chaser) {
    engine::GameObject* c = chaser.Get();
    return c ? c->GetComponent<EnemyController>() : nullptr;
}

} // namespace

PageMainGame* PageMainGame::Find() {
    return Modules.pageMainGame.Get();
}

void PageMainGame::Start() {
    // A page without its menu overlay (the runner's input tests) only reads input.
    if (!containUIMenu) return;
    // The first check comes at once, so the menu's counters do not read 0 while the stock waits
    // for the first 2 s check (slow frames stretch those 2 s); later checks follow every 2 s.
    InvokeRepeating(&PageMainGame::EffectAddSkisKeys, 0.1f, 2.0f);
    ResetGame();
}

//-----------------------------------------------------------------------------
// Menu reset
//-----------------------------------------------------------------------------

void PageMainGame::ResetGame() {
    if (engine::ParticleSystem* speed = Modules.parSpeedFly.Get()) speed->Stop();
    SetShown(containUIMenu, true);
    SetShown(containUIPlay, false);
    if (engine::Text* coins = Modules.textCoinPlay.Get()) coins->SetText("0");
    Modules.PlayAudioClipLoop(Modules.audioBackgrond, &transform());
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) {
        animator->SetTrigger("TriReset");
        animator->SetEnabled(true);
    }
    SetShown(containMainGame, true);
    for (const engine::Ref<engine::GameObject>* page :
         {&containHeroConstruct, &containAchievement, &containShopItem, &containHighScore, &containOpenBox})
        SetShown(*page, false);
    // The menu's mission and challenge messages (StartShowMessage(false)) come with missions and
    // challenges.
    WriteTotals();
    Modules.ResetGame();
    if (auto* track = gameObject()->GetComponent<TerrainController>()) track->ResetTerrain();
    if (auto* camera = gameObject()->GetComponent<CameraController>()) camera->CallStart();
    if (auto* fog = gameObject()->GetComponent<ChangeHeightFog>()) {
        fog->ResetValue();
        fog->SetEnabled(false);
    }
    ShowLanguageFlag();
    mesAniStart = false;
    CreateCharacters();
    CheckTapNow();
}

void PageMainGame::ResetRunDisplay() {
    for (const engine::Ref<engine::GameObject>* panel :
         {&panelCrackGlass, &panelHighScoreNow, &panelViewEnemy, &panelBonus, &panelBGEffectBonus,
          &panelTextEffectBonus, &panelTextEffectWinLose, &parentResultOnline})
        SetShown(*panel, false);
    if (Modules.gameGuide == "YES") {
        Modules.stepGuide = 0;
        PrepareGuidePanel(panelGameGuide.Get());
    }
    DestroyChildren(containButtonBuy);
    DestroyChildren(containMesItems);
    if (engine::Text* text = textXPointPlay.Get()) {
        char line[16];
        std::snprintf(line, sizeof line, "x%d", Modules.xPointPlayer);
        text->SetText(line);
    }
}

void PageMainGame::CreateCharacters() {
    if (engine::GameObject* rig = parentCam.Get())
        rig->transform().SetPosition({0, Modules.pointHeroTerrain, 0});
    CancelInvoke(&PageMainGame::HideCarPolice);
    CreateRunnerCharacters(Modules.pointHeroTerrain);
}

void PageMainGame::CheckTapNow() {
    if (Modules.autoTapPlay) {
        Modules.autoTapPlay = false;
        ClickPlayGame(false);
        return;
    }
    if (Modules.totalUseGame >= 3 && Modules.clickRate == 0) Invoke(&PageMainGame::ShowRateBox, 1.0f);
}

//-----------------------------------------------------------------------------
// Run start and intro walk
//-----------------------------------------------------------------------------

void PageMainGame::ClickPlayGame(bool playAudio) {
    // One tap starts one run: the overlay is already gone while the camera swings round.
    if (Modules.statusGame != StatusGame::menu) return;
    if (const engine::GameObject* menu = containUIMenu.Get(); menu && !menu->activeSelf()) return;
    if (playAudio) Modules.PlayAudioClipFree(Modules.audioTapPlay);
    Modules.PlayAudioClipFree(Modules.audioPoStart);
    SetShown(containUIMenu, false);
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    if (animator && animator->controller && animator->enabled())
        animator->SetTrigger("TriPlay");
    else
        StartMainGame(); // no swing to wait for
}

void PageMainGame::StartMainGame() {
    if (Modules.statusGame != StatusGame::menu) return;
    RunFlow::Enter(RunTransition::start);
    SetupCharacterStart();
}

void PageMainGame::SetupCharacterStart() {
    Modules.PlayAudioClipFree(Modules.audioSurprise);
    runTimeAniStart = 0;
    mesAniStart = true;
    Invoke(&PageMainGame::HideCarPolice, 5.0f);
    engine::GameObject* runner = Modules.mainCharacter.Get();
    if (HeroController* hero = Runner()) {
        ModulesRecord::RemoveModelUseItem(&runner->transform(), "Skis");
        pointHeroTarget = runner->transform().position();
        const engine::GameObject* from = pointShowHero.Get();
        const engine::Vec3 at = from ? from->transform().position() : pointHeroTarget;
        runner->transform().SetPosition({at.x, Modules.pointHeroTerrain, at.z});
        for (const auto& ref : hero->listObjectHide)
            if (engine::GameObject* o = ref.Get()) o->SetActive(false);
        timeAniStart = hero->CallAniMenu(hero->aniOhNoMenu, 1, false);
    }
    if (EnemyController* chaser = ChaserOf(createEnemyLeft)) {
        chaser->CallAniMenu(chaser->aniRun, 1);
        pointEnemyLeftTarget = {chaser->pointX, chaser->transform().position().y, chaser->pointZNear};
    }
}

void PageMainGame::IntroWalkStep() {
    if (!mesAniStart) return;
    if (runTimeAniStart >= timeAniStart) {
        EndIntroWalk();
        return;
    }
    const float dt = engine::GetTime().deltaTime;
    const float step = speedAniStart * dt;
    if (engine::GameObject* runner = Modules.mainCharacter.Get())
        runner->transform().SetPosition(
            engine::Vec3::MoveTowards(runner->transform().position(), pointHeroTarget, step));
    if (engine::GameObject* chaser = createEnemyLeft.Get())
        chaser->transform().SetPosition(
            engine::Vec3::MoveTowards(chaser->transform().position(), pointEnemyLeftTarget, step));
    runTimeAniStart += dt;
}

void PageMainGame::EndIntroWalk() {
    mesAniStart = false;
    if (engine::GameObject* runner = Modules.mainCharacter.Get())
        runner->transform().SetPosition(pointHeroTarget);
    RunFlow::Enter(RunTransition::play);
    SetShown(containUIPlay, true);
    // The pause button comes with the pause dialog.
    CreateButtonItemBuys();
    if (HeroController* hero = Runner()) {
        hero->SetupShowMenu(0);
        hero->ReStart();
    }
    if (EnemyController* chaser = ChaserOf(createEnemyLeft)) chaser->ReStart(false);
    Invoke(&PageMainGame::CheckAvatarEnemy, 1.0f);
    SetShown(panelMissions, false);
    SetShown(panelChallenge, false);
    if (Modules.gameGuide != "YES") {
        ShowMissionsChallenge();
        return;
    }
    if (Modules.startViewOnline) {
        // A multiplayer race skips the guide until the application starts again.
        Modules.gameGuide = "NO";
        return;
    }
    Modules.SetAllowHoverbike(false);
    SetShown(panelGameGuide, true);
    if (engine::GameObject* panel = panelGameGuide.Get())
        if (engine::GameObject* text = panel->FindChild("TextGuide"))
            if (auto* label = text->GetComponent<engine::Text>()) {
                label->font = AllLanguages::FontLangA(Modules.indexLanguage);
                label->SetText(AllLanguages::playSwipeLeft[Modules.indexLanguage]);
            }
    Modules.distanceEnemy = 2;
}

void PageMainGame::HideCarPolice() {
    SetShown(carPolice, false);
}

//-----------------------------------------------------------------------------
// Per-frame step
//-----------------------------------------------------------------------------

void PageMainGame::Update() {
    if (engine::GetTime().timeScale == 0) {
        InputButtonUp();
        return;
    }
    const engine::Input& input = engine::GetInput();
    // The back key, the remapped pause key and the controller's Start all pause a run.
    if (input.GetKeyDown(engine::Key::escape) ||
        ActionDown(input, Modules.keyBindings, ControlAction::pause)) {
        // An open dialog takes the back key itself; on the menu and during the intro it does nothing.
        if (!CheckNoMessageShow()) return;
        if (Modules.statusGame == StatusGame::play) ButtonPauseGameClick();
    }
    // At a keyboard, Enter or Space is the tap on the menu; at a controller, A or Start, while Back
    // opens the settings.
    if (Modules.statusGame == StatusGame::menu && CheckNoMessageShow()) {
        if (input.GetKeyDown(engine::Key::enter) || input.GetKeyDown(engine::Key::space) ||
            input.GetPadButtonDown(engine::PadButton::a) || input.GetPadButtonDown(engine::PadButton::start))
            ClickPlayGame(true);
        else if (input.GetPadButtonDown(engine::PadButton::back))
            ButtonSettingClick();
    }
    IntroWalkStep();
    if (engine::Text* coins = textTotalCoins.Get()) {
        char line[16];
        std::snprintf(line, sizeof line, "%d", Modules.totalCoin);
        coins->SetText(line);
    }
    ReadInput();
}

} // namespace game
