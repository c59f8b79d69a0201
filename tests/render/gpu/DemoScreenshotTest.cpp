// The executable's screenshot mode on the demonstration scene: `lanedash --demo --screenshot`
// under the test display, then colour probes where the scene says its parts are: the sky, the fog
// at the far end of the track, the sunlit crate, the gravel, and the user-interface panel.
#include <cmath>
#include <cstdlib>

#include "DemoScene.h"
#include "DemoUi.h"
#include "GpuFixture.h"
#include "TempDir.h"
#include "engine/render/Light.h"
#include "engine/systems/StandardSystems.h"

using namespace engine;
using render_testing::ColorNear;

namespace {

constexpr int kW = 720, kH = 1280, kFrames = 12;

class DemoScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!render_testing::XvfbDisplay::available()) GTEST_SKIP() << "Xvfb is not installed";
    }
    // The picture's pixel under a world point, as the bend draws it.
    static Rgba8 At(const Bitmap& img, const DemoProbes& p, Vec3 world, const WorldBendState& bend) {
        Vec3 s = p.camera->WorldToScreenPoint(world, kW, kH, bend);
        return img.AtScreen(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // The sky shader's colour in direction `d`.
    static Color SkyAt(Vec3 d, const Material& sky, Color horizon) {
        float h = Clamp01(d.y), s = Clamp01(h / 0.55f);
        Color c = Color::Lerp(horizon, sky.color, s * s * (3 - 2 * s));
        const Texture& t = *sky.texture;
        float u = std::atan2(d.x, d.z) / (2 * kPi) + sky.GetFloat("_Rotation") / 360.0f;
        float v = std::asin(h) / (0.5f * kPi);
        // Bilinear between the four nearest texels, wrapping round as the texture repeats.
        float fx = u * t.width() - 0.5f, fy = v * t.height() - 0.5f;
        int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        float ax = fx - x0, ay = fy - y0;
        float texel[4] = {};
        for (int k = 0; k < 4; ++k) {
            int x = ((x0 + (k & 1)) % t.width() + t.width()) % t.width();
            int y = ((y0 + (k >> 1)) % t.height() + t.height()) % t.height();
            float w = ((k & 1) ? ax : 1 - ax) * ((k >> 1) ? ay : 1 - ay);
            for (int ch = 0; ch < 4; ++ch)
                texel[ch] += w * t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4 + ch] / 255.0f;
        }
        if (d.y <= 0) return c;
        return Color::Lerp(c, {texel[0], texel[1], texel[2]}, texel[3]);
    }
    // What a face at `at` with normal `n` and colour `c` looks like in the demo's light and fog.
    static Color Lit(Color c, Vec3 at, Vec3 n, const DemoProbes& p, const RenderFrame& f) {
        const RenderSettings& s = *f.settings;
        float up = n.y * 0.5f + 0.5f, sun = std::max(0.0f, -Vec3::Dot(n, f.lightDirection));
        auto ch = [&](float base, float sky, float ground, float light) {
            return base * (ground + (sky - ground) * up + light * sun);
        };
        Color lit{ch(c.r, s.ambientLight.r, s.ambientGroundLight.r, f.lightColor.r),
                  ch(c.g, s.ambientLight.g, s.ambientGroundLight.g, f.lightColor.g),
                  ch(c.b, s.ambientLight.b, s.ambientGroundLight.b, f.lightColor.b)};
        float distance = Vec3::Distance(at, p.camera->transform().position());
        float keep = Clamp01((s.fogEndDistance - distance) / (s.fogEndDistance - s.fogStartDistance));
        return Color::Lerp(s.fogColor, lit, keep);
    }
};

TEST_F(DemoScreenshotTest, TheDemoDrawsItsSkyFogLitMeshesAndPanel) {
    testing_support::TempDir dir;
    const auto png = dir.path() / "demo.png";
    std::string command = std::string(LANEDASH_EXECUTABLE) + " --demo --screenshot '" + png.string() +
                          "' --frames " + std::to_string(kFrames) +
                          " --width 720 --height 1280 --data-dir '" + (dir.path() / "data").string() +
                          "' > '" + (dir.path() / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto img = ReadPng(png);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, kW);
    ASSERT_EQ(img->height, kH);

    // The same scene, run headless for the same frames, says where everything is.
    Platform platform(PlatformConfig{dir.path() / "data-headless"});
    Engine engine;
    engine::StandardSystems systems(engine);
    RegisterDemoScene(engine);
    engine.LoadSceneImmediate(kDemoScene);
    HeadlessDriver(engine).Step(kFrames);
    RenderWorld& world = systems.render();
    const RenderFrame& frame = world.BuildFrame();
    DemoProbes p = FindDemoProbes(engine);
    ASSERT_TRUE(p.camera);
    const WorldBendState bend = world.bend();
    ASSERT_TRUE(bend.enabled);

    // Sky: along the top of the picture, the gradient from the horizon up with the turned cloud
    // panorama over it.
    const Material& sky = *world.settings().skybox;
    ASSERT_TRUE(sky.texture);
    for (int x = 8; x < kW; x += 64) {
        Vec3 d = p.camera->ScreenPointToRay({x + 0.5f, kH - 0.5f}, kW, kH).direction;
        EXPECT_TRUE(ColorNear(img->AtScreen(x, kH - 1), SkyAt(d, sky, p.fog), 5)) << "x " << x;
    }

    // Fog: follow the gravel between two lanes away from the camera. The first stretch past the
    // fog's end that is still in sight (not yet dropped behind the bent track's crest) shows the
    // fog colour, and so does the sky's horizon just above the crest.
    const Vec3 eye = p.camera->transform().position();
    float highest = -1, probeY = -1, crestZ = 0;
    Vec3 probe;
    for (float z = 0; z < p.farGround.z; z += 0.25f) {
        Vec3 s = p.camera->WorldToScreenPoint({p.farGround.x, 0, z}, kW, kH, bend);
        if (s.y > highest) {
            highest = s.y;
            crestZ = z;
            if (probeY < 0 &&
                Vec3::Distance(eye, {p.farGround.x, 0, z}) > world.settings().fogEndDistance + 3) {
                probeY = s.y;
                probe = s;
            }
        }
    }
    ASSERT_GT(probeY, 0) << "the track drops out of sight at z " << crestZ << ", before the fog's end";
    EXPECT_TRUE(ColorNear(img->AtScreen(static_cast<int>(probe.x), static_cast<int>(probe.y)), p.fog, 4));
    Vec3 crest = p.camera->WorldToScreenPoint({p.farGround.x, 0, crestZ}, kW, kH, bend);
    EXPECT_TRUE(ColorNear(img->AtScreen(static_cast<int>(crest.x), static_cast<int>(crest.y) + 3), p.fog, 4));

    // The gravel near the runner is lit and clear of fog; the crate ahead, a little fogged, takes
    // more sun on its top than on its front.
    EXPECT_TRUE(ColorNear(At(*img, p, p.nearGround, bend),
                          Lit(p.nearGroundColor, p.nearGround, Vec3::Up(), p, frame), 6));
    Rgba8 crateTop = At(*img, p, p.crateTop, bend), crateFront = At(*img, p, p.crateFront, bend);
    EXPECT_TRUE(ColorNear(crateTop, Lit(p.crateColor, p.crateTop, Vec3::Up(), p, frame), 6));
    EXPECT_TRUE(ColorNear(crateFront, Lit(p.crateColor, p.crateFront, Vec3::Back(), p, frame), 6));
    EXPECT_GT(crateTop.r + crateTop.g, crateFront.r + crateFront.g);

    // The panel is drawn over it all.
    DemoUiProbe ui = DemoPanelProbe();
    EXPECT_TRUE(
        ColorNear(img->AtScreen(static_cast<int>(ui.point.x), static_cast<int>(ui.point.y)), ui.color, 16));
}

} // namespace
