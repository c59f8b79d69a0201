// The record's run-lifecycle operations: the menu reset of the shared state, the end of a run, the
// game-over counter and the "+n" effect. What they do to the scene is done by the main page, which
// registered itself when it was created (`pageMainGame`).
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/flow/EffectAddPoint.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/RunFlow.h"
#include "game/state/Modules.h"

namespace game {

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
    runEnded = false;
    runGameOverEffect = false;
    getPointFirst = false;
    // The run's mission and challenge counters (ResetMissions, ResetChallenge) reset where those
    // features hear the `menu` transition.
    if (PageMainGame* page = pageMainGame.Get()) page->ResetRunDisplay();
    // The pooled items' reset (HighItemsController.ResetAllItems on poolOthers) comes with the
    // collectibles.
    startViewOnline = false;
    RunFlow::Enter(RunTransition::menu);
}

void ModulesRecord::HandleGameOver() {
    if (PageMainGame* page = pageMainGame.Get()) page->HandleGameOver();
}

void ModulesRecord::CheckShowAds() {
    if (runTimeShowInterstitial < timeShowInterstitial - 1)
        ++runTimeShowInterstitial;
    else
        runTimeShowInterstitial = 0;
}

void ModulesRecord::ShowPanelEffectAddPoint(int pointAdd, engine::Vec3 location, engine::GameObject* parent,
                                            float timeDestroy) {
    EffectAddPoint::Show(panelEffectAddPoint.Get(), pointAdd, location, parent, timeDestroy);
}

} // namespace game
