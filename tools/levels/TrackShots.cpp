// lanedash-track-shots: runs the track preview of every scene in a hidden window and writes a
// picture of each in the run pose, as a player would see it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/FrameLoop.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/runner/BarrierController.h"
#include "game/runner/ItemInformation.h"
#include "game/scenes/MainGameScene.h"
#include "game/world/TrackContent.h"

// Renders each track scene off screen and saves one frame of it as PNG, plus one frame of the
// loading screen. The window, the GL renderer and the scene catalogue are made once and shared,
// while each pass builds its own platform, engine and systems, runs the frame loop until a
// callback ends it, and reads the pixels back. A failed write is counted and the remaining passes
// still run. The exit code is 2 for wrong usage, 1 for a missing window or renderer or a failed
// write, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [SECONDS]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // Text that is not a number gives 0, and then the first clear frame of the run is taken.
    const float seconds = argc > 2 ? std::strtof(argv[2], nullptr) : 12.0f;
    std::error_code ec;
    // The error_code overload does not throw; a directory that could not be made shows up later as
    // a failed write.
    std::filesystem::create_directories(out, ec);
    const int width = 720, height = 1280;

    engine::WindowConfig wc;
    wc.hidden = true;
    wc.samples = 0;
    wc.width = width;
    wc.height = height;
    std::string error;
    auto window = engine::SdlWindow::Open(wc, &error);
    if (!window) {
        std::fprintf(stderr, "lanedash-track-shots: no window: %s\n", error.c_str());
        return 1;
    }
    auto gl = engine::GlRenderer::Create(&error);
    if (!gl || !gl->SetOffscreen(width, height, 4)) {
        std::fprintf(stderr, "lanedash-track-shots: cannot draw: %s\n", error.c_str());
        return 1;
    }
    const game::TrackCatalogue content = game::LoadTrackScenes();
    int failed = 0;
    // One pass per scene, and a first one that stops half-way through the loading screen.
    for (int pass = -1; pass < static_cast<int>(content.scenes.size()); ++pass) {
        const size_t scene = pass < 0 ? 0 : static_cast<size_t>(pass);
        const std::filesystem::path data = std::filesystem::temp_directory_path() / "lanedash-track-shots";
        // Emptied before each pass, so files left there by an earlier pass or run cannot influence
        // this one.
        std::filesystem::remove_all(data, ec);
        engine::Platform platform(engine::PlatformConfig{data});
        engine::Engine engine(engine::EngineConfig{0.02f, 1});
        // Held by pointers so that they can be destroyed in a chosen order at the end of the pass,
        // while the engine still exists.
        auto render = std::make_unique<engine::RenderWorld>(engine);
        auto ui = std::make_unique<engine::UiSystem>(engine);
        auto physics = std::make_unique<engine::PhysicsWorld>(engine);
        render->SetBackend(gl.get());
        engine.screen().width = width;
        engine.screen().height = height;
        game::RegisterTrackPreview(engine, 0, static_cast<int>(scene));
        engine.LoadSceneImmediate(game::kTrackPreviewScene);

        engine::FrameLoopOptions loop;
        // A fixed step makes the result independent of the machine's speed and lets the code below
        // count time in frames, 30 to the second.
        loop.fixedFrameSeconds = 1.0f / 30.0f;
        loop.swap = false;
        loop.pace = false;
        // Stays at -1 until the main scene is active, so loading time does not count towards the
        // wanted seconds.
        int shownFrames = -1;
        const int wanted = static_cast<int>(seconds * 30);
        // Without a runner the trains run through the camera: take the picture when none is there.
        auto clearAhead = [&] {
            std::vector<game::BarrierController*> obstacles;
            engine.FindObjectsOfType(obstacles);
            for (const game::BarrierController* b : obstacles) {
                const engine::Vec3 p = b->transform().position();
                // Tests whether the barrier's extent along z, centred on its position, overlaps
                // -12..12 near the middle of the track. A barrier of length 20 at z = 20 starts at
                // 10 and blocks the view; at z = 23 it starts at 13 and does not.
                if (std::fabs(p.x) < 3 && p.z - b->lengthBarrier * 0.5f < 12 &&
                    p.z + b->lengthBarrier * 0.5f > -12)
                    return false;
            }
            std::vector<game::ItemInformation*> items;
            engine.FindObjectsOfType(items);
            for (const game::ItemInformation* i : items) {
                const engine::Vec3 p = i->transform().position();
                // Items count as points without length, and only matter up to 6 ahead.
                if (std::fabs(p.x) < 3 && p.z < 6 && p.z > -12) return false;
            }
            return true;
        };
        loop.afterFrame = [&](int frame) {
            if (pass < 0) return frame < 48; // 1.6 s into loading: the bar is filling
            if (shownFrames < 0 && engine.activeScene().name() == game::kTrackPreviewMainScene)
                shownFrames = 0;
            if (shownFrames >= 0) ++shownFrames;
            // True keeps the loop going. After the wanted time it waits for a clear view, but no
            // longer than 3600 frames (120 s) in total, loading included; then the picture is
            // taken as it is.
            return (shownFrames < wanted || !clearAhead()) && frame < 30 * 120;
        };
        engine::RunFrameLoop(engine, *window, loop);
        std::string name = content.scenes[scene].name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        const std::filesystem::path file =
            pass < 0 ? out / "loading.png" : out / ("track_" + std::to_string(scene) + "_" + name + ".png");
        // The pixels and the statistics must be read before the render world is reset below.
        if (engine::WritePng(file, gl->ReadPixels(), &error)) {
            std::printf("%s (draw calls %d, triangles %d)\n", file.c_str(), render->stats().drawCalls,
                        render->stats().triangles);
        } else {
            std::fprintf(stderr, "lanedash-track-shots: cannot write %s: %s\n", file.c_str(), error.c_str());
            ++failed;
        }
        // Reverse order of creation, all before the engine goes out of scope.
        physics.reset();
        ui.reset();
        render.reset();
    }
    return failed == 0 ? 0 : 1;
}
