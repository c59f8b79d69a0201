// What the runs did, for the headless summary and the soak runs: distance, score, coins, stumbles
// and crashes over every run played, the number of runs, the state, and a hash of the final state
// (the same runs give the same hash).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/state/RunTransition.h"

namespace engine {
class Engine;
}

namespace game {

class TerrainController;

class RunRecorder : public engine::Behaviour<RunRecorder> {
public:
    RunRecorder() { executionOrder = 1050; } // after the track has moved

    float distance = 0;      ///< world units the track has come towards the runner while playing
    float secondsPlayed = 0; ///< game seconds in `play`
    /// Runs begun (the game entering `play` from the menu or the intro walk).
    int runs = 0;
    /// Sums over the runs before the current one.
    double finishedScore = 0;
    long long finishedCoins = 0;
    int finishedStumbles = 0, finishedCrashes = 0;
    /// The current run as last seen (kept through its end until the next run begins).
    float runScore = 0;
    int runCoins = 0, runStumbles = 0, runCrashes = 0;
    /// Pick-ups by `TypeItems` code (boards put on count under the hoverboard), before the current
    /// run and in it.
    std::array<long long, 20> finishedPickups{};
    std::array<int, 20> runPickups{};
    engine::Ref<TerrainController> track;
    /// Over the whole session: save-me revives, balloon flights and bonus roads begun.
    int revives = 0, balloons = 0, bonusRoads = 0;

    double totalScore() const { return finishedScore + runScore; }
    long long totalCoins() const { return finishedCoins + runCoins; }
    int totalStumbles() const { return finishedStumbles + runStumbles; }
    int totalCrashes() const { return finishedCrashes + runCrashes; }
    long long totalPickups(int code) const {
        return finishedPickups[static_cast<size_t>(code)] + runPickups[static_cast<size_t>(code)];
    }

    /// Hash of the runner's pose and state, the score, coins, distance, game state, the runs and
    /// their sums, and the shown segments (codes and places).
    uint64_t StateHash() const;
    /// "distance=… score=… coins=… keys_picked=… powerups=sneaker:…,magnet:…,… stumbles=…
    /// crashes=… revives=… balloons=… bonus_roads=… runs=… state=… played=…s hash=…", the counts
    /// summed over every run.
    std::string Describe() const;

    void Awake() override;
    void Update() override;
    void OnRunTransition(RunTransition transition);

private:
    int lastStatus_ = -1;
};

/// The summary of the run in `engine`, or "" when no run is being recorded.
std::string DescribeRun(engine::Engine& engine);

} // namespace game
