// What a run did, for the headless summary and the soak runs: distance, score, coins, stumbles,
// crashes, the state, and a hash of the final state (the same run gives the same hash).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
}

namespace game {

class TerrainController;

class RunRecorder : public engine::Behaviour<RunRecorder> {
public:
    RunRecorder() { executionOrder = 1050; }  // after the track has moved

    float distance = 0;        ///< world units the track has come towards the runner while playing
    float secondsPlayed = 0;   ///< game seconds in `play`
    engine::Ref<TerrainController> track;

    /// Hash of the runner's pose and state, the score, coins, distance, game state and the shown
    /// segments (codes and places).
    uint64_t StateHash() const;
    /// "distance=… score=… coins=… stumbles=… crashes=… state=… played=…s hash=…".
    std::string Describe() const;

    void Update() override;
};

/// The summary of the run in `engine`, or "" when no run is being recorded.
std::string DescribeRun(engine::Engine& engine);

}  // namespace game
