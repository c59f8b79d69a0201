// The record's run-lifecycle operations: the menu reset of the shared state, the end of a run, the
// game-over counter and the "+n" effect.
#include <climits>
#include <cstdio>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/RunFlow.h"
#include "game/locale/LocalText.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"

namespace game {

namespace {

void Hide(const engine::Ref<engine::GameObject>& object) {
    if (engine::GameObject* o = object.Get()) o->SetActive(false);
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

} // namespace

void ModulesRecord::ResetGame() {
    // The chosen language (`indexLanguage`, loaded at start-up and set by the language list) is the
    // player's and stays as it is: a reset that put it back to the default would bring every text
    // that follows the choice back in Chinese after each run.
    startBonusRoad = false;
    speedGame = kStartSpeedGame;
    speedAddMoreUse = 1;
    coinPlayer = 0;
    scorePlayer = 0;
    xPointPlayer = 1;
    numberXpoint = 1;
    useSkis = usePower = useMagnet = useRocket = false;
    useJumper = useXPoint = useCable = useBonus = false;
    allowUseHoverbike = true;
    distanceEnemy = 1;
    timeSaveMe = 0;
    totalMysteryBox = 0;
    pitchCoin = 0.95f;
    oldTime = 0;
    showScorePlay = false;
    runGameOverEffect = false;
    getPointFirst = false;
    // The run's mission and challenge counters (ResetMissions, ResetChallenge) reset where those
    // features hear the `menu` transition.

    for (const engine::Ref<engine::GameObject>* panel :
         {&panelCrackGlass, &panelHighScoreNow, &panelViewEnemy, &panelBonus, &panelBGEffectBonus,
          &panelTextEffectBonus, &panelTextEffectWinLose, &parentResultOnline})
        Hide(*panel);
    if (gameGuide == "YES") {
        stepGuide = 0;
        PrepareGuidePanel(panelGameGuide.Get());
    }
    DestroyChildren(containButtonBuy);
    DestroyChildren(containMesItems);
    if (engine::Text* text = textXPointPlay.Get()) {
        char line[16];
        std::snprintf(line, sizeof line, "x%d", xPointPlayer);
        text->SetText(line);
    }
    // The pooled items' reset (HighItemsController.ResetAllItems on poolOthers) comes with the
    // collectibles.
    startViewOnline = false;
    RunFlow::Enter(RunTransition::menu);
}

void ModulesRecord::HandleGameOver() {
    // A run ends once: whatever asks again before the next menu reset (a second offer ending, a
    // fall after the crash) must not pay the run's coins twice.
    if (showScorePlay) return;
    // The run's end is one event on disk: the track position, the wallet and the best together.
    SaveLoadData::Batch saves;
    CheckShowAds();
    UpdateIndexRunTerrain();
    showScorePlay = true;
    // A wallet at the top of the integer range stays there rather than wrapping to a debt.
    const long long coins = static_cast<long long>(totalCoin) + coinPlayer;
    totalCoin = coins > INT_MAX ? INT_MAX : coins < 0 ? 0 : static_cast<int>(coins);
    SaveCoin();
    const bool newHighScore = scorePlayer > totalScore;
    if (newHighScore) {
        totalScore = scorePlayer;
        SaveScore();
    }
    // The new-high-score, mystery-box and leaderboard pages (with the leaderboard's score post)
    // come with the online and shop features; until then one result panel shows every run's end.
    if (PageMainGame* page = PageMainGame::Find()) page->ShowRunResult(newHighScore);
    RunFlow::Enter(RunTransition::over);
}

void ModulesRecord::CheckShowAds() {
    if (runTimeShowInterstitial < timeShowInterstitial - 1)
        ++runTimeShowInterstitial;
    else
        runTimeShowInterstitial = 0;
}

void ModulesRecord::ShowPanelEffectAddPoint(int pointAdd, engine::Vec3 location, engine::GameObject* parent,
                                            float timeDestroy) {
    const engine::GameObject* original = panelEffectAddPoint.Get();
    if (!original) return;
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* effect = engine.Instantiate(*original, parent ? &parent->transform() : nullptr);
    effect->transform().SetLocalPosition(location);
    effect->transform().SetLocalRotation(engine::Quat::Identity());
    effect->SetActive(true);
    if (engine::GameObject* text = effect->FindChild("TextXPoint"))
        if (auto* label = text->GetComponent<engine::Text>()) {
            char line[24];
            std::snprintf(line, sizeof line, "%s%d", pointAdd < 0 ? "" : "+", pointAdd);
            label->SetText(line);
        }
    engine.Destroy(effect, timeDestroy);
}

} // namespace game
