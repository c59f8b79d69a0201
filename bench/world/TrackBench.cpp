// The track at top speed: loading time to "MainGame", CPU time per frame, allocations per frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "HeapCount.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderWorld.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LoadingWorld.h"
#include "game/scenes/MainGameScene.h"
#include "game/state/Modules.h"
#include "game/world/TerrainController.h"

namespace {

using Clock = std::chrono::steady_clock;
// Wall time from `since` to the moment of the call, so one start point can be read several times,
// as the loading figures do.
double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Averages over a whole run; a rare allocation shows as a small fraction, such as 0.001 for about
// four in 3600 frames.
struct Measure {
    double microsPerFrame = 0;
    double allocationsPerFrame = 0;
};

/// `frames` frames; with `render`, each frame's draw lists are built too (as a window would).
Measure Run(engine::HeadlessDriver& driver, int frames, engine::RenderWorld* render) {
    // Read before the clock starts, so the call itself is not timed. `frames` must be above zero,
    // since both results are divided by it.
    const size_t allocations = HeapAllocations();
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        driver.Step();
        if (render) render->BuildFrame();
    }
    // A braced list is evaluated from left to right, so the clock is read before the second
    // allocation count is taken.
    return {Seconds(start) * 1e6 / frames, static_cast<double>(HeapAllocations() - allocations) / frames};
}

} // namespace

int main() {
    engine::SetLogLevel(engine::LogLevel::warning);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "lanedash-track-bench";
    // Clears whatever an earlier run left behind, so each run loads from the same empty data
    // directory.
    std::filesystem::remove_all(data);
    engine::Platform platform(engine::PlatformConfig{data});
    engine::Engine engine(engine::EngineConfig{0.02f, 1});
    // Held by pointer so that the systems can be taken out of the engine for one measurement and
    // destroyed explicitly at the end, while the engine still exists.
    auto render = std::make_unique<engine::RenderWorld>(engine);
    auto physics = std::make_unique<engine::PhysicsWorld>(engine);
    auto animation = std::make_unique<engine::AnimationSystem>(engine); // the loading panel fades
    // Both scenes have to be registered before the first load, because the loading scene goes on
    // to the main one by itself.
    engine.RegisterScene(game::kFirstScene, [&engine](engine::Scene& scene) {
        game::BuildLoadingScene(engine);
        game::BuildLoadingWorld(scene);
    });
    engine.RegisterScene(game::kMainGameScene, [](engine::Scene& scene) { game::BuildMainGame(scene); });
    engine::HeadlessDriver driver(engine, 1.0f / 60.0f);

    // Loading, from the first scene to the main one.
    auto start = Clock::now();
    // `build` and `loading` share one start point, so the scene build is a part of the loading
    // time and not an addition to it.
    engine.LoadSceneImmediate(game::kFirstScene);
    const double build = Seconds(start);
    driver.RunUntil([&] { return engine.activeScene().name() == game::kMainGameScene; }, 60);
    const double loading = Seconds(start);
    const float gameSeconds = engine.time().time;

    auto* track = engine.FindObjectOfType<game::TerrainController>();
    if (!track) {
        std::fprintf(stderr, "world_track_bench: no track in the main scene\n");
        return 1;
    }
    // Puts the game into a run by hand, as nobody presses play here. The guide setting goes in
    // before the reset, so the track is laid anew with it in force.
    game::Modules.gameGuide = "NO";
    track->ResetTerrain();
    game::Modules.statusGame = game::StatusGame::play;
    game::Modules.speedGame = game::Modules.maxSpeedGame;
    const float worldSpeed = track->numEditSpeed * game::Modules.maxSpeedGame;
    driver.RunSeconds(20); // every segment laid and re-armed at least once

    // At 1/60 s a frame, each of the three measurements covers 60 seconds of game time.
    const int frames = 3600;
    // The difference taken after the last measurement spans all three runs, 10800 frames, and
    // tells whether a steady run still creates objects.
    const uint64_t created = engine.createdObjectCount();
    // The heaviest setup runs first and each later one leaves something out, so the cost of a
    // layer is the difference between neighbouring figures: 500 us with physics and 200 us without
    // would make physics 300 us.
    const Measure full = Run(driver, frames, render.get());
    // Copied now, while the statistics still belong to the last frame built; the later runs build
    // none.
    const int drawCalls = render->stats().drawCalls, triangles = render->stats().triangles;
    // The render world is still one of the engine's systems here; only the BuildFrame call is left
    // out.
    const Measure withPhysics = Run(driver, frames, nullptr);
    // The track and the segments' components on their own: the engine's other systems out.
    engine.RemoveSystem(physics.get());
    engine.RemoveSystem(render.get());
    const Measure track1 = Run(driver, frames, nullptr);
    // Removing a system did not destroy it, as the pointers above own it, so the same objects go
    // back in.
    engine.AddSystem(physics.get());
    engine.AddSystem(render.get());
    const uint64_t madeDuringRun = engine.createdObjectCount() - created;

    std::printf(
        "world_track_bench: loading %.3f s wall (scene build %.3f s, %.2f s of game time) to MainGame\n",
        loading, build, static_cast<double>(gameSeconds));
    std::printf("world_track_bench: top speed %.1f units/s, %d frames each\n",
                static_cast<double>(worldSpeed), frames);
    std::printf("  track and segment components: %8.1f us/frame, %.3f allocations/frame\n",
                track1.microsPerFrame, track1.allocationsPerFrame);
    std::printf("  with the physics world:       %8.1f us/frame, %.3f allocations/frame\n",
                withPhysics.microsPerFrame, withPhysics.allocationsPerFrame);
    std::printf("  and the render frame built:   %8.1f us/frame, %.3f allocations/frame\n",
                full.microsPerFrame, full.allocationsPerFrame);
    std::printf("  draw calls %d, triangles %d, objects made during the run %llu\n", drawCalls, triangles,
                static_cast<unsigned long long>(madeDuringRun));
    // The systems were given the engine when they were made, so they go first, in reverse order of
    // creation.
    animation.reset();
    physics.reset();
    render.reset();
    std::filesystem::remove_all(data);
    return 0;
}
