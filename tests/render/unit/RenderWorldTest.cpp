// The render world: who draws (enabled, active, layers, cameras), how draws are grouped into
// instanced calls, the world-bend controller, overlays, and the steady frame.
#include <gtest/gtest.h>

#include <optional>

#include "AllocationCounter.h"
#include "RenderFixture.h"
#include "engine/core/Layers.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// Builds scenes of cubes, cameras, lights and overlays and checks the frame the render world makes
// of them. Most tests change the scene and call BuildFrame directly; a driver step comes in where
// a destroyed object has to go first. In the frame, passes point to ranges of packets, and packets
// to ranges of instances, so the checks follow those indices down to a matrix. The last test lets
// the driver do the drawing through a backend and counts allocations.
class RenderWorldTest : public testing_support::RenderFixture {};

TEST_F(RenderWorldTest, OnlyEnabledRenderersOnActiveObjectsDraw) {
    MeshRenderer* a = Cube({0, 0, 10});
    MeshRenderer* b = Cube({1, 0, 10});
    MeshRenderer* c = Cube({-1, 0, 10});
    EXPECT_EQ(Instances(world.BuildFrame()), 3);
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Instances(world.BuildFrame()), 1);
    a->SetEnabled(true);
    b->gameObject()->SetActive(true);
    // The step after Destroy lets the removal take effect, leaving the two cubes switched back on
    // above.
    Destroy(c->gameObject());
    driver.Step();
    EXPECT_EQ(Instances(world.BuildFrame()), 2);
    // A renderer without a mesh or material, or with an empty mesh, draws nothing and breaks nothing.
    a->mesh = nullptr;
    b->material = nullptr;
    Cube({0, 0, 12})->mesh = std::make_shared<Mesh>();
    EXPECT_EQ(Instances(world.BuildFrame()), 0);
}

// Uses the plain engine fixture because RenderFixture makes its world before any object exists,
// which is the order this test must avoid.
class LateWorldTest : public testing_support::EngineFixture {};

TEST_F(LateWorldTest, RenderersMadeBeforeTheWorldJoinIt) {
    MeshRef cube = Primitives::Box({1, 1, 1});
    auto mat = std::make_shared<Material>();
    Camera* cam = engine->CreateObject("Camera")->AddComponent<Camera>();
    engine->CreateObject("a")->AddComponent<MeshRenderer>(cube, mat)->transform().SetLocalPosition(
        {0, 0, 10});
    engine->CreateObject("b")->AddComponent<MeshRenderer>(cube, mat)->SetEnabled(false);
    // Held in an optional so the world can be ended and made again while the engine and its
    // objects live on.
    std::optional<RenderWorld> world;
    world.emplace(*engine);
    EXPECT_EQ(world->BuildFrame().packets.size(), 1u);
    EXPECT_EQ(world->mainCamera(), cam);
    // Components outlive a world that goes first, and a new world takes them in again.
    world.reset();
    world.emplace(*engine);
    EXPECT_EQ(world->BuildFrame().packets.size(), 1u);
}

TEST_F(RenderWorldTest, AnInstanceMaterialChangesOneObjectAndASharedOneChangesAll) {
    MeshRenderer* a = Cube({0, 0, 10});
    MeshRenderer* b = Cube({1, 0, 10});
    // The first call replaces the renderer's shared material with a copy and later calls return
    // that same copy.
    Material* own = a->InstanceMaterial();
    EXPECT_EQ(a->InstanceMaterial(), own); // copied once
    EXPECT_NE(own, material.get());
    own->color = {1, 0, 0};
    EXPECT_EQ(b->material->color, Color::White());
    // The two cubes share a mesh but no longer a material, so they cannot share a packet.
    EXPECT_EQ(world.BuildFrame().packets.size(), 2u);
    material->color = {0, 1, 0}; // the fence light's shared material
    EXPECT_EQ(b->material->color, Color(0, 1, 0));
    EXPECT_EQ(a->material->color, Color(1, 0, 0));
    // A copy of the object starts sharing the copied material and makes its own when asked.
    MeshRenderer* c = engine->Instantiate(*a->gameObject())->GetComponent<MeshRenderer>();
    EXPECT_EQ(c->material.get(), own);
    EXPECT_NE(c->InstanceMaterial(), own);
}

TEST_F(RenderWorldTest, SameMeshAndMaterialDrawAsOneInstancedCall) {
    auto red = std::make_shared<Material>(Color{1, 0, 0});
    auto glass = std::make_shared<Material>(Color{1, 1, 1, 0.5f}, ShaderKind::lit, BlendMode::alpha);
    // x runs from -2 to 1.5 and z from 10 to 49, which keeps the cubes in view so that culling
    // does not disturb the counts.
    for (int i = 0; i < 40; ++i) Cube({(static_cast<float>(i % 8) - 4) * 0.5f, 0, 10.0f + i});
    for (int i = 0; i < 10; ++i) Cube({0, 1, 10.0f + i}, red);
    for (int i = 0; i < 3; ++i) Cube({0, -1, 10.0f + i * 5}, glass);
    const RenderFrame& f = world.BuildFrame();
    ASSERT_EQ(f.passes.size(), 1u);
    // Forty cubes with the fixture's material and ten red ones make two packets, whatever their
    // number.
    EXPECT_EQ(f.passes[0].opaqueCount, 2u);
    // Blended ones are sorted back to front, so they are drawn one by one.
    ASSERT_EQ(f.passes[0].blendedCount, 3u);
    // Within a pass the blended packets follow straight after the opaque ones.
    const DrawPacket* blended = &f.packets[f.passes[0].firstPacket + f.passes[0].opaqueCount];
    // Element 14 of the matrix is the z position, so the first blended cube is the farthest.
    EXPECT_GT(f.instances[blended[0].firstInstance].model.m[14],
              f.instances[blended[2].firstInstance].model.m[14]);
    EXPECT_EQ(Instances(f), 53);
    // Two opaque packets and three blended ones make five calls; 53 cubes of 12 triangles make
    // 636.
    EXPECT_EQ(world.stats().drawCalls, 5);
    EXPECT_EQ(world.stats().triangles, 53 * 12);
    // Each instance carries its own object's matrix.
    const DrawPacket& first = f.packets[0];
    // All the cubes lie at z = 10 or beyond, so a matrix that was never filled in would fall
    // short.
    for (uint32_t i = 0; i < first.instanceCount; ++i)
        EXPECT_GE(f.instances[first.firstInstance + i].model.m[14], 10.0f);
}

TEST_F(RenderWorldTest, CamerasDrawTheirLayersInDepthOrderAndCullWhatTheyCannotSee) {
    Layers::Define(12, "Zel-Night");
    const int night = Layers::NameToLayer("Zel-Night");
    Cube({0, 0, 10});
    Cube({0, 0, -10}); // behind the camera
    Cube({0, 0, 10})->gameObject()->SetLayer(night);
    GameObject* second = engine->CreateObject("Night Camera");
    auto* nightCam = second->AddComponent<Camera>();
    // The lower depth draws first, so this camera's pass comes before that of the fixture's
    // camera, and it also becomes the main camera.
    nightCam->depth = -1;
    nightCam->cullingMask = LayerMask::GetMask({"Zel-Night"});
    nightCam->clearFlags = CameraClear::solidColor;
    // Clearing the bit keeps the night cube out of the first camera's pass, so each pass ends up
    // with one packet.
    camera->cullingMask.value &= ~(1u << night);
    const RenderFrame& f = world.BuildFrame();
    ASSERT_EQ(f.passes.size(), 2u);
    EXPECT_EQ(world.mainCamera(), nightCam);
    EXPECT_EQ(f.passes[0].clear, CameraClear::solidColor);
    EXPECT_EQ(f.passes[0].opaqueCount, 1u);
    EXPECT_EQ(f.passes[1].opaqueCount, 1u);
    EXPECT_EQ(world.stats().culledRenderers, 1); // the one behind (the night camera skips its layer)
    // A camera drawing into part of the screen gets that part.
    nightCam->rect = {0.5f, 0, 0.5f, 0.25f};
    // The rect is a fraction of the screen, here 720 × 1280: half of the width is 360 and a
    // quarter of the height is 320.
    EXPECT_EQ(world.BuildFrame().passes[0].viewport, (Rect{360, 0, 360, 320}));
    nightCam->SetEnabled(false);
    EXPECT_EQ(world.BuildFrame().passes.size(), 1u);
    EXPECT_EQ(world.mainCamera(), camera);
}

TEST_F(RenderWorldTest, TextureCamerasDrawIntoTheirPartOfTheTextureWhenAsked) {
    Cube({0, 0, 10});
    GameObject* eye = engine->CreateObject("PictureCamera");
    auto* picture = eye->AddComponent<Camera>();
    // The lowest depth would make this the main camera if drawing into a texture did not rule it
    // out.
    picture->depth = -5;
    picture->targetTexture = Texture::RenderTarget(640, 320);
    picture->rect = {0.25f, 0.5f, 0.25f, 0.5f};
    // Every frame while it is not on demand, into its part of the texture, never the screen's.
    EXPECT_EQ(world.mainCamera(), camera);
    const RenderFrame& f = world.BuildFrame();
    ASSERT_EQ(f.passes.size(), 2u);
    EXPECT_EQ(f.passes[0].target, picture->targetTexture.get());
    // A quarter of 640 and half of 320 both give 160, for the offset and the size alike.
    EXPECT_EQ(f.passes[0].viewport, (Rect{160, 160, 160, 160}));
    EXPECT_EQ(f.passes[1].target, nullptr);
    EXPECT_EQ(world.BuildFrame().passes.size(), 2u);
    // On demand: the frame after it is made or asked, and no other.
    picture->renderOnDemand = true;
    struct Step {
        bool ask;
        size_t passes;
    };
    // A request is used up by the next frame, so the steps without one draw the screen's pass
    // alone. Two such steps in a row show that nothing is left over.
    const Step steps[] = {{false, 1}, {true, 2}, {false, 1}, {false, 1}, {true, 2}};
    // This request is spent on the frame below, so the loop starts with none waiting.
    picture->RequestRender();
    EXPECT_EQ(world.BuildFrame().passes.size(), 2u);
    for (const Step& s : steps) {
        if (s.ask) picture->RequestRender();
        EXPECT_EQ(world.BuildFrame().passes.size(), s.passes) << s.ask;
    }
    // A texture of pixels is not a place to draw: that camera draws nowhere.
    picture->renderOnDemand = false;
    picture->targetTexture = std::make_shared<Texture>(8, 8);
    EXPECT_EQ(world.BuildFrame().passes.size(), 1u);
}

TEST_F(RenderWorldTest, BendFollowsItsControllerObject) {
    EXPECT_FALSE(world.BuildFrame().bend.enabled);
    GameObject* curved = engine->CreateObject("Curved");
    auto* bend = curved->AddComponent<WorldBend>();
    bend->bend = {0.3f, -0.6f};
    bend->bias = {5, 7};
    // Copied out of the frame, so the values stay put when another frame is built.
    WorldBendState s = world.BuildFrame().bend;
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.bend, Vec2(0.3f, -0.6f));
    EXPECT_EQ(s.bias, Vec2(5, 7));
    curved->SetActive(false);
    EXPECT_FALSE(world.BuildFrame().bend.enabled);
    curved->SetActive(true);
    bend->SetEnabled(false);
    EXPECT_FALSE(world.BuildFrame().bend.enabled);
    // Enabled again first, so that the last check fails if destroying the object does not end the
    // bend.
    bend->SetEnabled(true);
    Destroy(curved);
    driver.Step();
    EXPECT_FALSE(world.BuildFrame().bend.enabled);
}

TEST_F(RenderWorldTest, TheSunLightsTheFrame) {
    EXPECT_EQ(world.BuildFrame().lightColor, Color::Black());
    GameObject* sun = engine->CreateObject("Sun");
    // A quarter turn about x swings the forward direction from +z to straight down.
    sun->transform().SetLocalEulerAngles({90, 0, 0});
    auto* light = sun->AddComponent<Light>();
    light->color = {1, 0.5f, 0.25f};
    light->intensity = 2;
    const RenderFrame& f = world.BuildFrame();
    EXPECT_NEAR(f.lightDirection.y, -1, 1e-5f);
    // The colour is multiplied by the intensity and not capped at 1: red comes out as 2.
    EXPECT_EQ(f.lightColor, Color(2, 1, 0.5f));
}

// An overlay with a fixed list of quads that notes the size it was asked to build for. It hands
// out a reference to its own list, so it must live as long as the frame that points to it.
class CountingOverlay : public OverlaySource {
public:
    explicit CountingOverlay(int order, int quads) : order_(order) {
        for (int i = 0; i < quads; ++i) {
            list.vertices.resize(list.vertices.size() + 4);
            list.indices.insert(list.indices.end(), {0, 1, 2, 0, 2, 3});
        }
        // Without quads there is no command, which makes the overlay count as empty.
        if (quads) list.commands.push_back({nullptr, {}, 0, static_cast<uint32_t>(list.indices.size())});
    }
    const DrawList2D& BuildOverlay(int w, int h) override {
        width = w;
        height = h;
        return list;
    }
    int OverlayOrder() const override { return order_; }
    DrawList2D list;
    int width = 0, height = 0, order_;
};

// Registers as an engine system and is never passed to AddOverlaySource, so the world has to
// discover that it is an overlay too. It takes itself off the engine when destroyed, so no pointer
// to it stays behind there.
class OverlaySystem : public System, public CountingOverlay {
public:
    explicit OverlaySystem(Engine& e) : CountingOverlay(5, 1), engine_(e) { e.AddSystem(this); }
    ~OverlaySystem() override { engine_.RemoveSystem(this); }
    Engine& engine_;
};

TEST_F(RenderWorldTest, OverlaysDrawInTheirOrderAndAnOverlaySystemIsFoundByItself) {
    // The orders are given out of sequence, and the system's 5 falls between them: -3, 5, 10 is
    // the expected result, with the empty one left out.
    CountingOverlay late(10, 1), early(-3, 2), empty(0, 0);
    world.AddOverlaySource(&late);
    world.AddOverlaySource(&early);
    world.AddOverlaySource(&empty);
    world.AddOverlaySource(&early); // twice is once
    OverlaySystem ui(*engine);
    engine->screen().width = 400;
    const RenderFrame& f = world.BuildFrame();
    ASSERT_EQ(f.overlays.size(), 3u);
    EXPECT_EQ(f.overlays[0], &early.list);
    EXPECT_EQ(f.overlays[1], &ui.list);
    EXPECT_EQ(f.overlays[2], &late.list);
    EXPECT_EQ(late.width, 400);
    // Even an overlay that ends up left out is asked to build, since its list must be seen to know
    // that it is empty.
    EXPECT_EQ(empty.height, 1280);
    world.RemoveOverlaySource(&early);
    EXPECT_EQ(world.BuildFrame().overlays.size(), 2u);
}

// Adds up packets in a plain integer, so it makes no allocations of its own to upset the count.
class RecordingBackend : public RenderBackend {
public:
    void Draw(const RenderFrame& f) override { packets += static_cast<int>(f.packets.size()); }
    int packets = 0;
};

TEST_F(RenderWorldTest, ASteadyFrameAllocatesNothing) {
    // Without a working counter the result would be 0 whatever happened, so the test is skipped.
    if (!render_testing::AllocationCountingAvailable())
        GTEST_SKIP() << "allocations are not counted in this build";
    RecordingBackend backend;
    world.SetBackend(&backend);
    for (int i = 0; i < 200; ++i) Cube({static_cast<float>(i % 10) - 5, 0, 5.0f + i});
    GameObject* fx = engine->CreateObject("Sparks");
    fx->transform().SetLocalPosition({0, 0, 10});
    auto* sparks = fx->AddComponent<ParticleSystem>();
    // Emission goes on during the counted steps, so the particle pool is tested while in use and
    // not just at rest.
    sparks->rateOverTime = 200;
    sparks->bursts.push_back({0.5f, 30});
    CountingOverlay panel(0, 20);
    world.AddOverlaySource(&panel);
    driver.Step(120); // warm up: every list has reached its size
    render_testing::CountAllocations(true);
    driver.Step(120);
    // Counting stops before the checks, whose own allocations would otherwise be included.
    render_testing::CountAllocations(false);
    EXPECT_EQ(render_testing::AllocationCount(), 0);
    // Frames that drew nothing would also allocate nothing, so these two checks make sure there
    // was work to do.
    EXPECT_GT(backend.packets, 0);
    EXPECT_GT(sparks->particleCount(), 0);
}

} // namespace
