// The track preview: runs the track at game speed without a runner, the camera in its run pose,
// moving on to the next normal scene every so often. For watching and measuring the world.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class TerrainController;

class TrackPreview : public engine::Behaviour<TrackPreview> {
public:
    engine::Ref<TerrainController> track;
    int firstScene = -1;        ///< scene to show first; -1: the saved track position's scene
    float secondsPerScene = 40; ///< then the next normal scene; 0 stays
    float startSpeed = 0;       ///< game speed to start at; 0: the run's usual start

    static void DeclareOps(engine::OpTable& ops);
    void Start() override;
    /// The next normal scene (timed).
    void NextScene();
    /// Plays the runner's part of the bonus road: running once the road is laid, leaving it at
    /// its end (timed poll).
    void CheckBonusRoad();
};

} // namespace game
