// Render benchmark: the demonstration scene with 300 extra meshes and the full user-interface
// panel in a 720 × 1280 window, frames per second with whatever GL the display offers (Mesa's
// software renderer under Xvfb: run_bench.sh), and the renderer's CPU cost beside a minimal GL
// loop drawing the same frame (MinimalLoop.h). Prints its figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "DemoScene.h"
#include "MinimalLoop.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/systems/StandardSystems.h"

namespace {
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    int frames = 300, props = 300, samples = 0, width = 720, height = 1280;
    for (int i = 1; i + 1 < argc; i += 2) {
        int v = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--frames"))
            frames = std::max(v, 1);
        else if (!std::strcmp(argv[i], "--props"))
            props = std::max(v, 0);
        else if (!std::strcmp(argv[i], "--samples"))
            samples = std::max(v, 0);
        else if (!std::strcmp(argv[i], "--width"))
            width = std::max(v, 16);
        else if (!std::strcmp(argv[i], "--height"))
            height = std::max(v, 16);
    }
    if (!engine::SdlWindow::DisplayAvailable()) {
        std::fprintf(stderr, "render bench: needs a display (run_bench.sh starts Xvfb)\n");
        return 2;
    }
    engine::WindowConfig wc;
    wc.width = width;
    wc.height = height;
    wc.samples = samples;
    wc.fitToDesktop = false;
    std::string error;
    auto window = engine::SdlWindow::Open(wc, &error);
    if (!window) {
        std::fprintf(stderr, "render bench: %s\n", error.c_str());
        return 1;
    }
    auto gl = engine::GlRenderer::Create(&error);
    if (!gl) {
        std::fprintf(stderr, "render bench: %s\n", error.c_str());
        return 1;
    }
    char dataDir[] = "/tmp/lanedash-render-bench-XXXXXX";
    if (!mkdtemp(dataDir)) return 1;
    int result = 0;
    {
        engine::Platform platform(engine::PlatformConfig{dataDir});
        engine::Engine engine;
        engine::StandardSystems systems(engine);
        engine::RenderWorld& world = systems.render();
        world.SetBackend(gl.get());
        engine.screen().vSync = false;
        engine.screen().width = window->drawableWidth();
        engine.screen().height = window->drawableHeight();
        window->ApplyScreenSettings(engine.screen());
        RegisterDemoScene(engine, DemoOptions{props});
        engine.LoadSceneImmediate(kDemoScene);

        using Clock = std::chrono::steady_clock;
        auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
        const int warmUp = 30;
        double frameCpu = 0, swap = 0, build = 0;
        Clock::time_point start;
        for (int f = 0; f < warmUp + frames; ++f) {
            if (f == warmUp) {
                start = Clock::now();
                CountAllocations(true);
            }
            window->PumpEvents(engine);
            auto t0 = Clock::now();
            engine.Frame(1.0f / 60.0f);
            auto t1 = Clock::now();
            window->Swap();
            auto t2 = Clock::now();
            if (f >= warmUp) frameCpu += seconds(t1 - t0), swap += seconds(t2 - t1);
        }
        CountAllocations(false);
        double wall = seconds(Clock::now() - start);
        long allocations = AllocationCount();
        // The frame building alone (culling, sorting, instancing), without the GL calls.
        auto b0 = Clock::now();
        for (int i = 0; i < 100; ++i) world.BuildFrame();
        build = seconds(Clock::now() - b0) / 100;
        double panel = 0;
        if (auto* ui = engine.GetSystem<engine::OverlaySource>()) {
            auto p0 = Clock::now();
            for (int i = 0; i < 100; ++i) ui->BuildOverlay(engine.screen().width, engine.screen().height);
            panel = seconds(Clock::now() - p0) / 100;
        }
        const engine::RenderStats& s = world.stats();
        std::printf("render bench: %dx%d samples=%d %s\n", engine.screen().width, engine.screen().height,
                    samples, gl->Describe().c_str());
        std::printf("  scene: %d mesh renderers (%d extra props), %d visible, %d culled, %d instances, %d "
                    "triangles\n",
                    DemoMeshRendererCount(engine), props, s.visibleRenderers, s.culledRenderers, s.instances,
                    s.triangles);
        std::printf("  draw calls per frame: %d\n", s.drawCalls);
        std::printf("  frames per second: %.1f (%.2f ms a frame over %d frames)\n", frames / wall,
                    wall / frames * 1000.0, frames);
        std::printf("  engine frame incl. GL submission: %.2f ms, swap: %.2f ms\n",
                    frameCpu / frames * 1000.0, swap / frames * 1000.0);
        std::printf("  frame building, the same still frame 100 times: %.3f ms, of which the panel's draw "
                    "list %.3f ms\n",
                    build * 1000.0, panel * 1000.0);
        std::printf("  C++ heap allocations per steady frame: %.2f\n",
                    static_cast<double>(allocations) / frames);
        if (s.drawCalls >= 300) result = 3;

        // Side by side: the renderer building and drawing a frame, drawing the frame it built, and
        // the minimal loop drawing that same frame, in turns (the machine's speed drifts; the
        // ratio is taken per turn). The world moves between frames as in a run: the track comes
        // on, segments are laid ahead again, coins spin, are taken and come back, the runner
        // bobs, the bend wanders. The engine's frame (with the drawing switched off, and the
        // user interface's draw list made) is outside the timing; the timing is thread CPU time,
        // with GALLIUM_NOOP=1 GALLIUM_THREAD=0 the driver's CPU cost and ours, none of the pixels.
        engine::OverlaySource* ui = engine.GetSystem<engine::OverlaySource>();
        auto advance = [&] {
            world.SetBackend(nullptr);
            window->PumpEvents(engine);
            engine.Frame(1.0f / 60.0f);
            world.SetBackend(gl.get());
            if (ui) ui->BuildOverlay(engine.screen().width, engine.screen().height);
        };
        advance();
        MinimalLoop minimal(world.BuildFrame());
        std::vector<engine::MeshRenderer*> meshRenderers;
        engine.FindObjectsOfType<engine::MeshRenderer>(meshRenderers);
        constexpr int kTurns = 15, kPerTurn = 40;
        std::vector<double> ours, oursBuild, own, ownBuild, ownRatios, plain, plainBuild, drawing, least,
            ratios, plainRatios, drawRatios;
        long built = 0, drawn = 0;
        // Times a turn of building and drawing; `before` runs untimed ahead of each frame.
        const auto timeBuildAndDraw = [&](const auto& before, double& total, double& building) {
            for (int i = 0; i < kPerTurn; ++i) {
                advance();
                before();
                const double t0 = ThreadSeconds();
                const engine::RenderFrame& frame = world.BuildFrame();
                const double t1 = ThreadSeconds();
                gl->Draw(frame);
                window->Swap();
                total += ThreadSeconds() - t0;
                building += t1 - t0;
            }
        };
        const auto nothing = [] {};
        for (int turn = 0; turn < kTurns + 1; ++turn) {
            double a = 0, ab = 0, o = 0, ob = 0, p = 0, pb = 0, d = 0, m = 0;
            timeBuildAndDraw(nothing, a, ab);
            // The same with every mesh's world pose made current before the timing: what is left
            // is the renderer's own part (the poses of moved objects are the scene's work, done
            // by whoever reads them first; in this bench that is the frame building).
            timeBuildAndDraw(
                [&] {
                    for (engine::MeshRenderer* r : meshRenderers) r->transform().LocalToWorld();
                },
                o, ob);
            world.keepDrawRecords = false; // every renderer read, culled and sorted afresh
            timeBuildAndDraw(nothing, p, pb);
            world.keepDrawRecords = true;
            // Every way is timed with the same three clock readings (each is a system call).
            for (int i = 0; i < kPerTurn; ++i) { // the GL side alone
                advance();
                world.BuildFrame();
                const double t0 = ThreadSeconds();
                (void)ThreadSeconds();
                gl->Draw(world.frame());
                window->Swap();
                d += ThreadSeconds() - t0;
            }
            for (int i = 0; i < kPerTurn; ++i) {
                advance();
                minimal.Prepare(world.BuildFrame());
                built += world.stats().drawCalls;
                drawn += minimal.drawCalls();
                const double t0 = ThreadSeconds();
                (void)ThreadSeconds();
                minimal.Draw();
                window->Swap();
                m += ThreadSeconds() - t0;
            }
            if (turn == 0) continue; // warm-up
            ours.push_back(a / kPerTurn);
            oursBuild.push_back(ab / kPerTurn);
            own.push_back(o / kPerTurn);
            ownBuild.push_back(ob / kPerTurn);
            ownRatios.push_back(o / m);
            plain.push_back(p / kPerTurn);
            plainBuild.push_back(pb / kPerTurn);
            drawing.push_back(d / kPerTurn);
            least.push_back(m / kPerTurn);
            ratios.push_back(a / m);
            plainRatios.push_back(p / m);
            drawRatios.push_back(d / m);
        }
        const double calls = static_cast<double>(drawn) / ((kTurns + 1) * kPerTurn);
        std::printf(
            "  side by side, the world moving as in a run, CPU per frame of the drawing thread, median of %d "
            "turns of %d frames each:\n"
            "    renderer, building and drawing the frame:            %.3f ms (building %.3f ms)\n"
            "    the same, the world poses already current:           %.3f ms (building %.3f ms)\n"
            "    the same, every renderer read and sorted each frame: %.3f ms (building %.3f ms)\n"
            "    renderer, drawing the frame it built:                %.3f ms\n"
            "    minimal GL loop, the same frame (%.1f draw calls):   %.3f ms\n"
            "    ratio to the minimal loop: %.2f building and drawing (turns %.2f..%.2f), %.2f with the "
            "poses "
            "current, %.2f read afresh, %.2f drawing\n",
            kTurns, kPerTurn, Median(ours) * 1000.0, Median(oursBuild) * 1000.0, Median(own) * 1000.0,
            Median(ownBuild) * 1000.0, Median(plain) * 1000.0, Median(plainBuild) * 1000.0,
            Median(drawing) * 1000.0, calls, Median(least) * 1000.0, Median(ratios),
            *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
            Median(ownRatios), Median(plainRatios), Median(drawRatios));
        if (built != drawn) {
            std::fprintf(stderr, "render bench: the minimal loop drew %ld calls, the renderer %ld\n", drawn,
                         built);
            result = 4;
        }
    }
    std::filesystem::remove_all(dataDir);
    return result;
}
