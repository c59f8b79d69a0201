// Drawing with the GL backend: the world bend moving far vertices, linear fog, the sun, blended
// and instanced draws, overlays with coverage textures and clipping, and GPU copies that follow
// their CPU meshes and textures.
#include <cmath>

#include "GpuFixture.h"
#include "engine/core/Layers.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/WorldBend.h"

using namespace engine;
using render_testing::ColorNear;

namespace {

class DrawTest : public render_testing::GpuTest {
protected:
    MeshRenderer* Box(Vec3 at, Vec3 size, MaterialRef m) {
        GameObject* o = engine->CreateObject("Box");
        o->transform().SetLocalPosition(at);
        return o->AddComponent<MeshRenderer>(Primitives::Box(size, Color::White(), 8), std::move(m));
    }
    static MaterialRef Unlit(Color c) { return std::make_shared<Material>(c, ShaderKind::unlit); }
    // Centre of the pixels brighter than `threshold` in red.
    static Vec2 Centroid(const Bitmap& img, int threshold = 128) {
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.AtScreen(x, y).r > threshold) sx += x + 0.5, sy += y + 0.5, ++n;
        return n ? Vec2{static_cast<float>(sx / n), static_cast<float>(sy / n)} : Vec2{-1, -1};
    }
};

TEST_F(DrawTest, TheBendMovesFarVerticesAndLeavesNearOnesAlone) {
    Camera* cam = MakeCamera();
    world.settings().fog = false;
    MeshRenderer* far = Box({0, 0, 60}, {2, 2, 2}, Unlit(Color::White()));
    Vec2 straight = Centroid(Draw());
    ASSERT_GT(straight.x, 0);
    EXPECT_NEAR(straight.x, 128, 1.0f);

    auto* bend = engine->CreateObject("Curved")->AddComponent<WorldBend>();
    bend->bend = {3.0f, -1.5f};
    bend->bias = {10, 10};
    Vec2 bent = Centroid(Draw());
    // Where the bend formula puts the box's centre.
    Vec3 want = cam->WorldToScreenPoint({0, 0, 60}, kWidth, kHeight, world.bend());
    EXPECT_GT(bent.x, straight.x + 20);
    EXPECT_LT(bent.y, straight.y - 10);
    EXPECT_NEAR(bent.x, want.x, 2.0f);
    EXPECT_NEAR(bent.y, want.y, 2.0f);

    // Closer than the bias nothing moves.
    far->transform().SetLocalPosition({0, 0, 8});
    far->transform().SetLocalScale({0.2f, 0.2f, 0.2f});
    Vec2 nearBent = Centroid(Draw());
    bend->gameObject()->SetActive(false);
    Vec2 nearStraight = Centroid(Draw());
    EXPECT_NEAR(nearBent.x, nearStraight.x, 0.5f);
    EXPECT_NEAR(nearBent.y, nearStraight.y, 0.5f);
}

TEST_F(DrawTest, FogBlendsLinearlyFromItsStartToItsEnd) {
    MakeCamera();
    RenderSettings& s = world.settings();
    s.fogColor = {0.2f, 0.4f, 0.8f};
    s.fogStartDistance = 10;
    s.fogEndDistance = 30;
    struct Case {
        float distance, keep;
    } cases[] = {{5, 1}, {15, 0.75f}, {20, 0.5f}, {29, 0.05f}, {45, 0}};
    MeshRenderer* wall = Box({0, 0, 0}, {40, 40, 0.01f}, Unlit({1, 1, 1}));
    for (const Case& c : cases) {
        wall->transform().SetLocalPosition({0, 0, c.distance});
        Bitmap img = Draw();
        EXPECT_TRUE(ColorNear(img.AtScreen(128, 128), Color::Lerp(s.fogColor, Color::White(), c.keep), 3))
            << c.distance;
    }
    // A material that ignores fog keeps its colour.
    wall->material->fog = false;
    EXPECT_TRUE(ColorNear(Draw().AtScreen(128, 128), Color::White(), 1));
}

TEST_F(DrawTest, SunAndAmbientLightFacesByTheirTurn) {
    MakeCamera()->transform().SetLocalPosition({0, 0, -6});
    world.settings().fog = false;
    world.settings().ambientLight = {0.3f, 0.3f, 0.3f};
    world.settings().ambientGroundLight = {0.1f, 0.1f, 0.1f};
    GameObject* sun = engine->CreateObject("Sun");
    sun->transform().SetLocalEulerAngles({0, 180, 0}); // shining back at the camera
    sun->AddComponent<Light>()->color = {0.5f, 0.5f, 0.5f};
    const Color base{0.8f, 0.4f, 0.2f};
    Box({0, 0, 0}, {2, 2, 2}, std::make_shared<Material>(base));
    // The face we see points along -z: with the sun behind the box it gets the ambient only,
    // halfway between sky and ground.
    auto scaled = [&](float k) { return Color{base.r * k, base.g * k, base.b * k}; };
    EXPECT_TRUE(ColorNear(Draw().AtScreen(128, 128), scaled(0.2f), 3));
    sun->transform().SetLocalEulerAngles({0, 0, 0}); // from behind the camera, straight onto it
    EXPECT_TRUE(ColorNear(Draw().AtScreen(128, 128), scaled(0.7f), 3));
    sun->transform().SetLocalEulerAngles({0, 60, 0}); // at 60° from the face's normal
    EXPECT_TRUE(ColorNear(Draw().AtScreen(128, 128), scaled(0.2f + 0.5f * 0.5f), 3));
}

TEST_F(DrawTest, BlendedDrawsMixWithWhatIsBehindAndSkyFillsTheRest) {
    Camera* cam = MakeCamera();
    world.settings().fog = false;
    Box({0, 0, 20}, {30, 30, 0.1f}, Unlit({0, 0, 1}));
    auto glass = std::make_shared<Material>(Color{1, 0, 0, 0.5f}, ShaderKind::unlit, BlendMode::alpha);
    Box({-2, 0, 10}, {2, 2, 0.1f}, glass);
    auto glow = std::make_shared<Material>(Color{0, 1, 0, 0.5f}, ShaderKind::unlit, BlendMode::additive);
    Box({2, 0, 10}, {2, 2, 0.1f}, glow);
    Vec3 left = cam->WorldToScreenPoint({-2, 0, 10}, kWidth, kHeight),
         right = cam->WorldToScreenPoint({2, 0, 10}, kWidth, kHeight);
    Bitmap img = Draw();
    EXPECT_TRUE(
        ColorNear(img.AtScreen(static_cast<int>(left.x), static_cast<int>(left.y)), {0.5f, 0, 0.5f}, 3));
    EXPECT_TRUE(
        ColorNear(img.AtScreen(static_cast<int>(right.x), static_cast<int>(right.y)), {0, 0.5f, 1}, 3));
    // With a sky, what no object covers shows it: straight ahead at the horizon it is the fog colour.
    world.settings().skybox = std::make_shared<Material>(Color{0, 0, 1}, ShaderKind::sky);
    world.settings().fog = true;
    world.settings().fogColor = {0.9f, 0.6f, 0.3f};
    cam->clearFlags = CameraClear::skybox;
    for (GameObject* root : engine->activeScene().roots())
        if (root->name() == "Box") root->SetActive(false);
    img = Draw();
    EXPECT_TRUE(ColorNear(img.AtScreen(128, 128), {0.9f, 0.6f, 0.3f}, 3));
    // Higher up the sky turns towards its colour above.
    EXPECT_LT(img.AtScreen(128, 255).r, img.AtScreen(128, 128).r);
    EXPECT_GT(img.AtScreen(128, 255).b, img.AtScreen(128, 128).b);
}

TEST_F(DrawTest, OverlaysDrawCoverageTexturesAndClipToTheirRectangles) {
    MakeCamera();
    auto atlas = std::make_shared<Texture>(2, 1, Texture::Format::alpha8);
    atlas->pixels() = {255, 128};
    atlas->linearFilter = false;
    struct Panel : OverlaySource {
        DrawList2D list;
        const DrawList2D& BuildOverlay(int, int) override { return list; }
    } panel;
    auto quad = [&](Rect r, Vec2 uv0, Vec2 uv1, Color c) {
        auto base = static_cast<uint32_t>(panel.list.vertices.size());
        uint32_t rgba = DrawList2D::PackColor(c);
        panel.list.vertices.push_back({{r.x, r.y}, {uv0.x, uv0.y}, rgba});
        panel.list.vertices.push_back({{r.x + r.width, r.y}, {uv1.x, uv0.y}, rgba});
        panel.list.vertices.push_back({{r.x + r.width, r.y + r.height}, {uv1.x, uv1.y}, rgba});
        panel.list.vertices.push_back({{r.x, r.y + r.height}, {uv0.x, uv1.y}, rgba});
        panel.list.indices.insert(panel.list.indices.end(),
                                  {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    quad({0, 0, 128, 64}, {0.25f, 0.5f}, {0.25f, 0.5f}, {1, 0, 0, 1});   // full coverage texel
    quad({128, 0, 128, 64}, {0.75f, 0.5f}, {0.75f, 0.5f}, {1, 0, 0, 1}); // half coverage texel
    panel.list.commands.push_back({atlas.get(), {}, 0, 12});
    quad({0, 128, 256, 128}, {}, {}, {0, 1, 0, 1}); // clipped to its left half
    panel.list.commands.push_back({nullptr, {0, 0, 128, 256}, 12, 6});
    world.AddOverlaySource(&panel);
    Bitmap img = Draw();
    EXPECT_TRUE(ColorNear(img.AtScreen(64, 32), {1, 0, 0}, 1));
    EXPECT_TRUE(ColorNear(img.AtScreen(192, 32), {0.5f, 0, 0}, 2));
    EXPECT_TRUE(ColorNear(img.AtScreen(64, 192), {0, 1, 0}, 1));
    EXPECT_TRUE(ColorNear(img.AtScreen(192, 192), {0, 0, 0}, 1));
    // A changed texture is uploaded again; a command reaching past the indices is skipped.
    atlas->pixels() = {0, 0};
    atlas->MarkChanged();
    panel.list.commands.push_back({nullptr, {}, 12, 600});
    img = Draw();
    EXPECT_TRUE(ColorNear(img.AtScreen(64, 32), {0, 0, 0}, 1));
    world.RemoveOverlaySource(&panel);
}

TEST_F(DrawTest, ACameraDrawsIntoATextureOnceAndTheOverlayShowsIt) {
    Camera* screen = MakeCamera();
    world.settings().fog = false;
    screen->clearFlags = CameraClear::solidColor;
    screen->backgroundColor = {0, 0, 1};
    screen->cullingMask = LayerMask::None();
    // A red box far from the screen's camera, seen only by a camera drawing into the texture's
    // right half, over a see-through background.
    Layers::Define(13, "Pictures");
    MeshRenderer* box = Box({100, 0, 10}, {2, 2, 2}, Unlit({1, 0, 0}));
    box->gameObject()->SetLayer(13);
    auto picture = Texture::RenderTarget(64, 32);
    GameObject* eye = engine->CreateObject("PictureCamera");
    eye->transform().SetLocalPosition({100, 0, 0});
    Camera* cam = eye->AddComponent<Camera>();
    cam->targetTexture = picture;
    cam->renderOnDemand = true;
    cam->rect = {0.5f, 0, 0.5f, 1};
    cam->clearFlags = CameraClear::solidColor;
    cam->backgroundColor = {0, 1, 0, 0};
    cam->cullingMask = LayerMask::GetMask({"Pictures"});
    EXPECT_EQ(world.mainCamera(), screen) << "a texture camera is not the screen's";
    struct Panel : OverlaySource {
        DrawList2D list;
        const DrawList2D& BuildOverlay(int, int) override { return list; }
    } panel;
    // The whole texture over the whole screen.
    const uint32_t white = DrawList2D::PackColor(Color::White());
    panel.list.vertices = {{{0, 0}, {0, 0}, white},
                           {{256, 0}, {1, 0}, white},
                           {{256, 256}, {1, 1}, white},
                           {{0, 256}, {0, 1}, white}};
    panel.list.indices = {0, 1, 2, 0, 2, 3};
    panel.list.commands.push_back({picture.get(), {}, 0, 6});
    world.AddOverlaySource(&panel);
    Bitmap img = Draw();
    EXPECT_EQ(world.frame().passes.size(), 2u);
    // Right half: the box in the middle of its half, the clear colour's alpha round it (the screen
    // shows through); left half: never drawn, so nothing of the texture shows.
    EXPECT_TRUE(ColorNear(img.AtScreen(192, 128), {1, 0, 0}, 2));
    EXPECT_TRUE(ColorNear(img.AtScreen(250, 250), {0, 0, 1}, 2));
    EXPECT_TRUE(ColorNear(img.AtScreen(64, 128), {0, 0, 1}, 2));
    // Drawn once: the box moves away, the picture keeps it until asked again.
    box->transform().SetLocalPosition({130, 0, 10});
    img = Draw();
    EXPECT_EQ(world.frame().passes.size(), 1u);
    EXPECT_TRUE(ColorNear(img.AtScreen(192, 128), {1, 0, 0}, 2));
    cam->RequestRender();
    img = Draw();
    EXPECT_TRUE(ColorNear(img.AtScreen(192, 128), {0, 0, 1}, 2));
    world.RemoveOverlaySource(&panel);
    Destroy(eye);
    Destroy(box->gameObject());
}

TEST_F(DrawTest, GpuCopiesFollowMeshesAndBadDataDrawsNothing) {
    MakeCamera();
    world.settings().fog = false;
    Draw(); // lets go of what earlier tests left
    size_t before = gl()->meshCount();
    MeshRenderer* a = Box({0, 0, 10}, {1, 1, 1}, Unlit({1, 0, 0}));
    Draw();
    EXPECT_EQ(gl()->meshCount(), before + 1);
    // Edited in place: drawn as it is now.
    a->mesh->colors.assign(a->mesh->vertexCount(), DrawList2D::PackColor({0, 0, 0}));
    a->mesh->MarkChanged();
    EXPECT_TRUE(ColorNear(Draw().AtScreen(128, 128), {0, 0, 0}, 1));
    // Broken meshes and textures are skipped.
    a->mesh->indices.push_back(9999);
    a->mesh->indices.push_back(0);
    a->mesh->indices.push_back(1);
    a->mesh->MarkChanged();
    auto bad = std::make_shared<Texture>(4, 4);
    bad->pixels().resize(3);
    MeshRenderer* b = Box({0, 0, 12}, {3, 3, 3}, Unlit({0, 1, 0}));
    b->material->texture = bad;
    Bitmap img = Draw();
    EXPECT_TRUE(ColorNear(img.AtScreen(128, 128), {0, 1, 0}, 1));
    // Gone on the CPU side, gone on the GPU.
    Destroy(a->gameObject());
    Destroy(b->gameObject());
    driver.Step();
    Draw();
    EXPECT_EQ(gl()->meshCount(), before);
}

} // namespace
