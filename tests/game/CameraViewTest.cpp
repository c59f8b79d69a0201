// What the camera shows during the autopilot's two-minute survival runs, 20 seeds on each normal
// scene at top speed and 6 at the start speed: the camera's near plane never inside a piece of the track (a
// train, a wall, a roof), and never an item (coin, power-up) drawn larger than a third of the screen's width
// as it passes the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "game/runner/ItemInformation.h"
#include "game/runner/RunRecorder.h"
#include "game/scenes/RunnerScene.h"
#include "game/state/Modules.h"

namespace {

using game::Modules;

constexpr int kScreenW = 720, kScreenH = 1280;

struct Fault {
    int frames = 0;
    std::string first;
    void Add(const std::string& what) {
        if (frames++ == 0) first = what;
    }
};

/// A point of the near plane (its centre, corners and edge middles) inside a solid track piece.
bool NearPlaneInsideTrack(const engine::Camera& camera, std::vector<engine::Collider*>& found) {
    const engine::LayerMask solid = engine::LayerMask::GetMask({"Zel-Barrier", "Zel-Terrain"});
    const engine::Transform& t = camera.transform();
    const float halfH = camera.nearClipPlane * std::tan(camera.fieldOfView * engine::kDeg2Rad * 0.5f);
    const float halfW = halfH * static_cast<float>(kScreenW) / kScreenH;
    const engine::Vec3 centre = t.position() + t.forward() * camera.nearClipPlane;
    if (engine::Physics::OverlapSphere(centre, halfH + halfW, found, solid, engine::QueryTriggers::ignore) ==
        0)
        return false;
    for (const float u : {-1.0f, 0.0f, 1.0f})
        for (const float r : {-1.0f, 0.0f, 1.0f}) {
            const engine::Vec3 p = centre + t.up() * (u * halfH) + t.right() * (r * halfW);
            for (const engine::Collider* c : found)
                if (c->ContainsPoint(p)) return true;
        }
    return false;
}

/// The widest item on the screen that has passed the runner on its way past the camera, as a part of
/// the screen's width (1 when one in view reaches the lens).
float LargestItemNearCamera(const engine::Camera& camera, std::vector<engine::Collider*>& found) {
    const float runnerZ = Modules.mainCharacter ? Modules.mainCharacter->transform().position().z : 0;
    const engine::Vec3 eye = camera.transform().position();
    engine::Physics::OverlapSphere(eye, 8, found, engine::LayerMask::All(), engine::QueryTriggers::collide);
    const engine::RenderWorld* world = engine::RenderWorld::Find();
    const engine::WorldBendState bend = world ? world->bend() : engine::WorldBendState{};
    float largest = 0;
    std::vector<engine::MeshRenderer*> renderers;
    for (engine::Collider* c : found) {
        const auto* item = c->gameObject()->GetComponentInParent<game::ItemInformation>();
        if (!item || !item->gameObject()->activeInHierarchy()) continue;
        renderers.clear();
        item->gameObject()->GetComponentsInChildren(renderers);
        for (const engine::MeshRenderer* r : renderers) {
            if (!r->enabled() || !r->gameObject()->activeInHierarchy()) continue;
            // The box of the model on the screen, from its eight corners as the world bend draws them.
            const engine::Bounds b = r->worldBounds();
            if (b.center.z > runnerZ - 1) continue;
            float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
            int before = 0;
            for (int i = 0; i < 8; ++i) {
                const engine::Vec3 corner = b.center + engine::Vec3{(i & 1) ? b.extents.x : -b.extents.x,
                                                                    (i & 2) ? b.extents.y : -b.extents.y,
                                                                    (i & 4) ? b.extents.z : -b.extents.z};
                const engine::Vec3 s = camera.WorldToScreenPoint(corner, kScreenW, kScreenH, bend);
                if (s.z <= camera.nearClipPlane) {
                    ++before;
                    continue;
                }
                minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
                minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
            }
            if (before == 8) continue; // behind the camera
            float width;
            if (before > 0) {
                // Cut by the near plane: it fills the view wherever the part in front shows.
                if (maxX < 0 || minX > kScreenW || maxY < 0 || minY > kScreenH) continue;
                width = 1;
            } else {
                if (maxX < 0 || minX > kScreenW || maxY < 0 || minY > kScreenH) continue;
                width = (std::min(maxX, float(kScreenW)) - std::max(minX, 0.0f)) / kScreenW;
            }
            largest = std::max(largest, width);
        }
    }
    return largest;
}

struct Runs {
    int scene;
    bool top;  ///< the game speed held at its maximum
    int seeds; ///< seeds 1 to this
};
void PrintTo(const Runs& r, std::ostream* os) {
    *os << "scene " << r.scene << (r.top ? " at top speed" : " at the start speed");
}

class CameraView : public ::testing::TestWithParam<Runs> {};

TEST_P(CameraView, NeverInsideTheTrackNorAnItemFillingTheScreen) {
    const int scene = GetParam().scene;
    const bool top = GetParam().top;
    std::vector<engine::Collider*> found;
    for (uint64_t seed = 1; seed <= static_cast<uint64_t>(GetParam().seeds); ++seed) {
        SCOPED_TRACE("scene " + std::to_string(scene) + " seed " + std::to_string(seed));
        game_testing::HarnessOptions options;
        options.seed = seed;
        game_testing::GameHarness game(options);
        game.AddScene("Blank", [](engine::Scene&) {});
        game.Boot("Blank");
        game::RegisterRunDirect(game.engine(), game::RunDirectOptions{true, scene, 0.0f});
        game.engine().LoadSceneImmediate(game::kRunDirectScene);
        ASSERT_TRUE(game.RunUntil([&] { return Modules.statusGame == game::StatusGame::play; }, 60));
        if (top) Modules.speedGame = Modules.maxSpeedGame;
        auto* recorder = game.FindComponent<game::RunRecorder>();
        ASSERT_NE(recorder, nullptr);
        Fault inside, items;
        while (recorder->secondsPlayed < 125 && Modules.statusGame == game::StatusGame::play) {
            game.StepFrames(1);
            const engine::Camera* camera = engine::Camera::main();
            ASSERT_NE(camera, nullptr);
            const std::string when = "at " + std::to_string(recorder->secondsPlayed) + " s";
            if (NearPlaneInsideTrack(*camera, found)) inside.Add(when);
            const float widest = LargestItemNearCamera(*camera, found);
            if (widest > 1.0f / 3) items.Add(when + " an item " + std::to_string(widest) + " of the width");
        }
        // The camera is watched for as long as the run lasts; whether the autopilot survives it is
        // the survival tests' business.
        EXPECT_GT(recorder->secondsPlayed, 20);
        EXPECT_EQ(inside.frames, 0) << "the near plane inside the track, first " << inside.first;
        EXPECT_EQ(items.frames, 0) << "an item across a third of the screen, first " << items.first;
    }
}

// At the start speed too, on fewer seeds: the runner takes longer to leave a lane there, so the
// camera, trailing it sideways, lingered over the roofs of the trains it passed (seeds 2 to 6 of
// the city met it).
INSTANTIATE_TEST_SUITE_P(NormalScenes, CameraView,
                         ::testing::Values(Runs{0, true, 20}, Runs{1, true, 20}, Runs{2, true, 20},
                                           Runs{0, false, 6}, Runs{1, false, 6}, Runs{2, false, 6}));

} // namespace
