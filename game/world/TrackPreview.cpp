// Running the track on its own.
#include "game/world/TrackPreview.h"
#include "game/flow/RunFlow.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/state/Modules.h"
#include "game/world/TerrainController.h"

namespace game {

// Runs the track without a runner by making the state changes and scene switches itself. Start
// puts the run into play, resets the terrain and chooses the opening scene. After that, two timed
// calls that queue themselves again carry it on: NextScene steps through the normal scenes, and
// CheckBonusRoad polls the flags in Modules until the bonus road is over.
void TrackPreview::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, TrackPreview, NextScene);
    ENGINE_OP(ops, TrackPreview, CheckBonusRoad);
}

void TrackPreview::Start() {
    TerrainController* t = track.Get();
    if (!t) return;
    // What the menu reset and the run start would do, without a runner or a page.
    Modules.gameGuide = "NO";
    RunFlow::Enter(RunTransition::play);
    if (startSpeed > 0) Modules.speedGame = startSpeed;
    t->ResetTerrain();
    const auto& bonus = t->listIndexScenesBonus;
    // A bonus scene needs the bonus transition, not a plain SetNewScene. The list is cut to this
    // one scene before SetBonusScene runs, leaving no other in it.
    if (std::find(bonus.begin(), bonus.end(), firstScene) != bonus.end()) {
        // The bonus road as a run reaches it: laid behind, swept in, then run forward.
        t->listIndexScenesBonus = {firstScene};
        Modules.useBonus = true;
        RunFlow::Enter(RunTransition::bonus);
        t->SetBonusScene();
        Invoke(&TrackPreview::CheckBonusRoad, 0.1f);
    } else if (firstScene >= 0 && firstScene != t->indexScenesNow) {
        t->SetNewScene(firstScene);
    }
    if (secondsPerScene > 0) Invoke(&TrackPreview::NextScene, secondsPerScene);
}

void TrackPreview::CheckBonusRoad() {
    TerrainController* t = track.Get();
    if (!t) return;
    if (Modules.startBonusRoad) {
        Modules.startBonusRoad = false;
        RunFlow::Enter(RunTransition::play);
    }
    // The road counts as finished when at most one terrain piece is still shown during play.
    // Returning without another Invoke ends the poll.
    if (Modules.useBonus && Modules.statusGame == StatusGame::play && t->listShowTerrain.size() <= 1) {
        Modules.useBonus = false;
        t->SetNewScene(-1);
        return;
    }
    Invoke(&TrackPreview::CheckBonusRoad, 0.1f);
}

void TrackPreview::NextScene() {
    TerrainController* t = track.Get();
    if (!t || t->listIndexScenesNormal.empty()) return;
    const auto& normal = t->listIndexScenesNormal;
    auto it = std::find(normal.begin(), normal.end(), t->indexScenesNow);
    // With normal scenes 2, 5, 7, scene 5 leads to 7; scene 7, or a scene outside the list, leads
    // to 2.
    const int next = it == normal.end() || it + 1 == normal.end() ? normal.front() : *(it + 1);
    t->SetNewScene(next);
    Invoke(&TrackPreview::NextScene, secondsPerScene);
}

} // namespace game
