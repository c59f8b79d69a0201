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
        std::printf("  frame building (culling, sorting, instancing): %.3f ms, of which the panel's draw "
                    "list %.3f ms\n",
                    build * 1000.0, panel * 1000.0);
        std::printf("  C++ heap allocations per steady frame: %.2f\n",
                    static_cast<double>(allocations) / frames);
        if (s.drawCalls >= 300) result = 3;

        // Side by side: the renderer building and drawing this frame, and the minimal loop drawing
        // the frame it built, in turns (the machine's speed drifts; the ratio is taken per turn).
        // Thread CPU time: with GALLIUM_NOOP=1 GALLIUM_THREAD=0 it is the driver's CPU cost and
        // ours, nothing of the pixels.
        world.BuildFrame();
        MinimalLoop minimal(world.frame());
        constexpr int kTurns = 15, kPerTurn = 40;
        std::vector<double> ours, drawing, least, ratios, drawRatios;
        for (int turn = 0; turn < kTurns + 1; ++turn) {
            const double a0 = ThreadSeconds();
            for (int i = 0; i < kPerTurn; ++i) {
                gl->Draw(world.BuildFrame());
                window->Swap();
            }
            const double a1 = ThreadSeconds();
            for (int i = 0; i < kPerTurn; ++i) { // the built frame drawn again: the GL side alone
                gl->Draw(world.frame());
                window->Swap();
            }
            const double a2 = ThreadSeconds();
            for (int i = 0; i < kPerTurn; ++i) {
                minimal.Draw();
                window->Swap();
            }
            const double a3 = ThreadSeconds();
            if (turn == 0) continue; // warm-up
            ours.push_back((a1 - a0) / kPerTurn);
            drawing.push_back((a2 - a1) / kPerTurn);
            least.push_back((a3 - a2) / kPerTurn);
            ratios.push_back((a1 - a0) / (a3 - a2));
            drawRatios.push_back((a2 - a1) / (a3 - a2));
        }
        std::printf(
            "  side by side, CPU per frame of the drawing thread, median of %d turns of %d frames each:\n"
            "    renderer, building and drawing the frame: %.3f ms\n"
            "    renderer, drawing the frame it built:     %.3f ms\n"
            "    minimal GL loop, the same %d draw calls:  %.3f ms\n"
            "    ratio to the minimal loop: %.2f building and drawing (turns %.2f..%.2f), %.2f drawing\n",
            kTurns, kPerTurn, Median(ours) * 1000.0, Median(drawing) * 1000.0, minimal.drawCalls(),
            Median(least) * 1000.0, Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
            *std::max_element(ratios.begin(), ratios.end()), Median(drawRatios));
    }
    std::filesystem::remove_all(dataDir);
    return result;
}
