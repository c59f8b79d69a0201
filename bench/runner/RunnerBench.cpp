// The runner at work on the real track: CPU time per frame and heap allocations per frame, at the
// start speed and at top speed, with the autopilot playing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <tuple>
#include <vector>

#include "HeapCount.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"
#include "engine/systems/StandardSystems.h"
#include "game/runner/Autopilot.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/RunRecorder.h"
#include "game/scenes/RunnerScene.h"
#include "game/state/Modules.h"

namespace {

using Clock = std::chrono::steady_clock;
using game::Modules;

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

struct Figures {
    double frameMicros = 0; ///< the whole frame, median
    double allocations = 0; ///< per frame
};

/// Puts a crashed runner back into the run, as a revive does, so the measure stays in play.
void Revive(engine::Engine& engine) {
    Modules.statusGame = game::StatusGame::play;
    Modules.distanceEnemy = 2;
    if (engine::GameObject* r = Modules.mainCharacter.Get())
        r->GetComponent<game::HeroController>()->ReStart();
    if (auto* e = engine.FindObjectOfType<game::EnemyController>()) e->ReStart(false);
}

Figures Measure(engine::Engine& engine, engine::HeadlessDriver& driver, int frames, int& revives) {
    std::vector<double> frame;
    frame.reserve(static_cast<size_t>(frames));
    size_t made = 0;
    for (int i = 0; i < frames; ++i) {
        const size_t before = HeapAllocations();
        const auto a = Clock::now();
        driver.Step();
        const auto b = Clock::now();
        if (Modules.statusGame != game::StatusGame::play) {
            // A crash frame and the revive are not a steady frame.
            Revive(engine);
            ++revives;
            continue;
        }
        made += HeapAllocations() - before;
        frame.push_back(Micros(a, b));
    }
    std::sort(frame.begin(), frame.end());
    return {frame[frame.size() / 2], static_cast<double>(made) / static_cast<double>(frame.size())};
}

/// Switches the runner's side of the frame on or off: its controller and body, the chaser, the
/// camera follow and the autopilot. Off, the frame is the track's and the engine's alone.
void SetRunner(engine::Engine& engine, bool on) {
    if (engine::GameObject* r = Modules.mainCharacter.Get()) {
        r->GetComponent<game::HeroController>()->SetEnabled(on);
        r->GetComponent<engine::Rigidbody>()->SetEnabled(on);
    }
    if (auto* e = engine.FindObjectOfType<game::EnemyController>()) e->SetEnabled(on);
    if (auto* c = engine.FindObjectOfType<game::CameraController>()) c->SetEnabled(on);
    if (auto* a = engine.FindObjectOfType<game::Autopilot>()) a->SetEnabled(on);
}

} // namespace

int main() {
    engine::SetLogLevel(engine::LogLevel::warning);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "lanedash-runner-bench";
    std::filesystem::remove_all(data);
    engine::Platform platform(engine::PlatformConfig{data});
    engine::Engine engine(engine::EngineConfig{0.02f, 1});
    auto systems = std::make_unique<engine::StandardSystems>(engine);
    game::RegisterRunDirect(engine, game::RunDirectOptions{true, 0, 0.0f});
    engine::HeadlessDriver driver(engine, 1.0f / 60.0f);
    // The headless sound device keeps a record of every sound played (for tests); room for it now,
    // so its growth is not counted against the game's frames.
    engine::HeadlessAudioDevice::Instance().played.reserve(1 << 16);
    engine.LoadSceneImmediate(game::kRunDirectScene);
    if (!driver.RunUntil([] { return Modules.statusGame == game::StatusGame::play; }, 60)) {
        std::fprintf(stderr, "runner_bench: the run never started\n");
        return 1;
    }
    driver.RunSeconds(3); // past the camera's swing and the first pieces made on demand
    std::printf("  run at the start of the measure: %s\n",
                engine.FindObjectOfType<game::RunRecorder>()->Describe().c_str());

    constexpr int kFrames = 3600;
    int revivesStart = 0, revivesTop = 0, none = 0;
    const Figures start = Measure(engine, driver, kFrames, revivesStart);
    SetRunner(engine, false);
    const Figures startBase = Measure(engine, driver, kFrames, none);
    SetRunner(engine, true);
    Modules.speedGame = Modules.maxSpeedGame;
    driver.RunSeconds(1);
    const Figures top = Measure(engine, driver, kFrames, revivesTop);
    SetRunner(engine, false);
    const Figures topBase = Measure(engine, driver, kFrames, none);

    const auto* recorder = engine.FindObjectOfType<game::RunRecorder>();
    std::printf("runner_bench (%d frames each at 60 fps; medians; the runner's share is the frame with it "
                "minus without it):\n",
                kFrames);
    for (const auto& [name, speed, with, without] :
         {std::tuple{"start", 0.78, start, startBase},
          std::tuple{"top", static_cast<double>(Modules.maxSpeedGame), top, topBase}})
        std::printf("  %-5s speed %.2f: frame %.1f us (runner, chaser, camera, autopilot: %.1f us), "
                    "allocations/frame %.3f "
                    "(without the runner %.3f)\n",
                    name, speed, with.frameMicros, with.frameMicros - without.frameMicros, with.allocations,
                    without.allocations);
    std::printf(
        "  crashes put right by a revive during the measure: %d at the start speed, %d at top speed\n",
        revivesStart, revivesTop);
    std::printf("  run: %s\n", recorder ? recorder->Describe().c_str() : "(none)");
    systems.reset();
    return 0;
}
