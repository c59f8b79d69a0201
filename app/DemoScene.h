// The demonstration scene: a stretch of three-lane track running towards the camera through a
// bright low-poly town, lit by a low sun, fogged into a turning sky and bent over the horizon, with
// coins, a runner with its blob shadow, particles and the user-interface panel. `lanedash --demo`
// shows it; the render test and the render benchmark draw it.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Engine;
class Scene;
class Camera;
} // namespace engine

inline constexpr const char* kDemoScene = "Demo";

struct DemoOptions {
    /// Extra props (coins and crates) drawn one by one on top of the town, for the render
    /// benchmark's mesh count. = 0
    int extraProps = 0;
};

/// Makes the scene "Demo" loadable on `engine`.
void RegisterDemoScene(engine::Engine& engine, DemoOptions options = {});

/// Where the render test looks, read from the scene as it stands.
struct DemoProbes {
    engine::Camera* camera = nullptr;
    /// The top and front faces of the orange crate beside the track (world points).
    engine::Vec3 crateTop, crateFront;
    engine::Color crateColor;
    /// A point of the track far beyond the fog's end (between the left and middle lanes, where
    /// nothing stands in the way), and one of its gravel close by (left of the left lane, clear
    /// of the runner's sparkles).
    engine::Vec3 farGround, nearGround;
    engine::Color nearGroundColor;
    /// The colour of the sky straight up and the fog colour (the sky's horizon).
    engine::Color zenith, fog;
};
DemoProbes FindDemoProbes(engine::Engine& engine);

/// Mesh renderers in the running scene (for the summaries and the benchmark).
int DemoMeshRendererCount(engine::Engine& engine);
