// The main scene's world objects, and the track preview.
#include "game/scenes/MainGameScene.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/WorldBend.h"
#include "game/flow/FlowAutoplay.h"
#include "game/flow/OpenAtMenu.h"
#include "game/flow/PageMainGame.h"
#include "game/runner/Autopilot.h"
#include "game/runner/CameraClearance.h"
#include "game/runner/RunRecorder.h"
#include "game/scenes/AchievementScene.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/ItemsScene.h"
#include "game/scenes/LoadingWorld.h"
#include "game/scenes/RunnerScene.h"
#include "game/scenes/ShopScenes.h"
#include "game/state/Modules.h"
#include "game/world/ChangeHeightFog.h"
#include "game/world/CurvedController.h"
#include "game/world/MeshKit.h"
#include "game/world/RotateSkyBox.h"
#include "game/world/TerrainController.h"
#include "game/world/TrackContent.h"
#include "game/world/TrackLayers.h"
#include "game/world/TrackLook.h"
#include "game/world/TrackPreview.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec3;

/// The camera's run pose behind the runner (the camera rig follows the runner from there).
constexpr Vec3 kRunCameraPoint{0, 5.6f, -9.5f};
// Tilts the view 17 degrees down. From a height of 5.6 its centre meets level ground about 18
// units ahead, near z 9, which keeps the runner in the lower part of the picture.
constexpr Vec3 kRunCameraAngles{17, 0, 0};
/// Where the intro walk begins, relative to where the runner stands in the menu (only x and z count).
constexpr Vec3 kIntroWalkFrom{0, 0, -1.5f};

/// A far skyline of blocks, tinted by the look and faded while flying.
engine::MeshRef FakeCityMesh() {
    MeshKit kit;
    // The blocks run from x -230 to 230. Their sizes come from remainders of `i` and not from
    // random numbers, so the skyline is the same each time.
    float x = -230;
    int i = 0;
    while (x < 230) {
        // Widths range from 10 to 24 and heights from 18 to 65. Block 0 is 10 wide and 18 high;
        // block 1 is 10 + 7 = 17 wide and 18 + 5 = 23 high.
        const float w = 10 + static_cast<float>((i * 37) % 15), h = 18 + static_cast<float>((i * 53) % 48);
        const float z = static_cast<float>((i * 29) % 24);
        // Half the height minus 12 puts the base of every block at y -12, whatever its height, so
        // no gap shows below the skyline.
        kit.Box({x + w * 0.5f, h * 0.5f - 12, z}, {w, h, 6}, Color{1, 1, 1, 1});
        // Every third block gets a narrow top, 6 high, standing exactly on its roof at `h - 12`.
        if (i % 3 == 0) kit.Box({x + w * 0.5f, h - 12 + 3, z}, {w * 0.3f, 6, 4}, Color{1, 1, 1, 1});
        // Gaps are 0 to 4 units. Since a block is at least 10 wide, `x` always advances and the
        // loop ends; block 1 starts at -220 and block 2 at -220 + 17 + 2 = -201.
        x += w + static_cast<float>((i * 17) % 5);
        ++i;
    }
    return kit.Build();
}

struct MainWorld {
    // This component sits on the `camera` object below, so the two share one lifetime.
    TerrainController* track = nullptr;
    engine::GameObject* camera = nullptr;
};

// Builds what the game and the preview have in common: sky, sun, bend, city and the camera with
// its track components. The game passes its rig as the parent; by default the camera has none. The
// materials made here are shared by pointer, so a change by one component shows wherever else they
// are used.
MainWorld BuildWorld(engine::Transform* cameraParent = nullptr, const char* cameraName = "MainCamera") {
    engine::Engine& engine = engine::Engine::Current();
    DefineTrackLayers();
    const TrackCatalogue content = LoadTrackScenes();

    auto sky = std::make_shared<engine::Material>(Color::Hex(0x3f8fe6), engine::ShaderKind::sky);
    // Without a render world the settings are skipped and the rest is still built.
    if (engine::RenderWorld* world = engine::RenderWorld::Find()) {
        engine::RenderSettings& s = world->settings();
        s.fog = true;
        s.fogStartDistance = 70;
        s.fogEndDistance = 130;
        s.skybox = sky;
    }
    auto* sun = engine.CreateObject("Sun")->AddComponent<engine::Light>();
    sun->intensity = 1.0f;

    // The world bend and its slow wander.
    engine::GameObject* bendObject = engine.CreateObject("WorldBend");
    auto* bend = bendObject->AddComponent<engine::WorldBend>();
    // The starting values lie inside the ranges given to the controller below, and the bias of 6
    // is the middle of 0 to 12, so the wander begins without a jump.
    bend->bend = {0.0f, -0.45f};
    bend->bias = {6, 6};
    auto* curved = bendObject->AddComponent<CurvedController>();
    curved->minXBend = -0.55f, curved->maxXBend = 0.55f;
    curved->minYBend = -0.7f, curved->maxYBend = -0.25f;
    curved->minXBias = 0, curved->maxXBias = 12;
    curved->minYBias = 0, curved->maxYBias = 12;

    // The far city behind the track.
    auto cityMaterial = std::make_shared<engine::Material>(Color::White(), engine::ShaderKind::unlit,
                                                           engine::BlendMode::alpha);
    // The city stands at z 160, beyond the fog's end at 130, and would vanish into plain fog
    // colour if fog applied to it.
    cityMaterial->fog = false;
    // A low queue value draws the city early, so the track and everything nearer is painted over
    // it.
    cityMaterial->renderQueue = -10;
    engine::GameObject* city = engine.CreateObject("PanelFakeCity");
    city->transform().SetLocalPosition({0, 0, 160});
    city->AddComponent<engine::MeshRenderer>(FakeCityMesh(), cityMaterial);
    Modules.panelFakeCity = city;

    // The main camera: the track, the fog of flights, the sky's turn, the scene's look.
    engine::GameObject* camera = engine.CreateObject(cameraName, cameraParent);
    camera->transform().SetLocalPosition(kRunCameraPoint);
    camera->transform().SetLocalEulerAngles(kRunCameraAngles);
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = 62;
    // Must reach well past the city, whose outer blocks are about 300 units from the camera.
    cam->farClipPlane = 600;
    auto* track = camera->AddComponent<TerrainController>();
    track->listIndexScenesNormal = content.normal;
    track->listIndexScenesBonus = content.bonus;
    track->numEditSpeed = content.tuning.numEditSpeed;
    track->maxShowTerrainFront = content.tuning.maxShowTerrainFront;
    track->maxShowTerrainBack = content.tuning.maxShowTerrainBack;
    auto* fog = camera->AddComponent<ChangeHeightFog>();
    // The very material the city mesh was given, so fading it here fades the skyline.
    fog->matBGFakeCity = cityMaterial;
    // Starts switched off; `TrackLook` receives a pointer to it below.
    fog->SetEnabled(false);
    auto* rotate = camera->AddComponent<RotateSkyBox>();
    rotate->myMatSky = sky;
    rotate->speed = 0.6f;
    auto* look = camera->AddComponent<TrackLook>();
    look->track = track;
    look->sun = sun;
    look->sky = sky;
    look->heightFog = fog;
    // Adds one look per scene, with a default where the name is unknown, so a scene's index also
    // finds its look.
    for (size_t i = 0; i < content.scenes.size(); ++i) {
        const LookSpec* entry = content.FindLook(content.scenes[i].look);
        look->looks.push_back(entry ? *entry : LookSpec{});
    }
    // Comes last because it applies the first look, which needs the list filled and the sun, sky
    // and fog already set.
    look->Apply(0);
    return {track, camera};
}

} // namespace

// Builds the world first, then the runner on its camera, then the pages, which are stored on the
// `PageMainGame` found there.
void BuildMainGame(engine::Scene&, const MainGameOptions& options, const MenuOpening& opening) {
    engine::Engine& engine = engine::Engine::Current();
    // The main container holds the camera rig; the rig is lifted to the ground the menu stands on,
    // so the camera's menu pose and swing (local to it) frame the runner wherever it stands.
    engine::GameObject* container = engine.CreateObject("ContainMainGame");
    engine::GameObject* rig = engine.CreateObject("CamRig", &container->transform());
    const MainWorld world = BuildWorld(&rig->transform(), "CamContent");
    AttachRunnerToCamera(*world.camera);
    BuildRunEffects(*world.camera);
    // `BuildWorld` adds no `PageMainGame`, so the runner has to be attached before this lookup,
    // and the result is used at once.
    auto* page = world.camera->GetComponent<PageMainGame>();
    page->containMainGame = container;
    page->parentCam = rig;
    // The intro walk starts a step behind where the runner stood.
    engine::GameObject* walkFrom = engine.CreateObject("PointShowHero", &container->transform());
    // Local to the container and not to the rig, so lifting the rig does not move this point.
    walkFrom->transform().SetLocalPosition(kIntroWalkFrom);
    page->pointShowHero = walkFrom;
    BuildMainPage(*page);
    page->containShopItem = BuildShopPage();
    page->containOpenBox = BuildMysteryBoxPage();
    BuildOnlinePages(*page);
    page->containHeroConstruct = BuildHeroPage();
    // Only ever sets the flag; without the option its present value is left as it is.
    if (options.startAtOnce) Modules.autoTapPlay = true;

    // Either request is enough, and the other may stay empty.
    if (!opening.dialog.empty() || !opening.language.empty()) {
        auto* open = engine.CreateObject("OpenAtMenu")->AddComponent<OpenAtMenu>();
        open->dialog = opening.dialog;
        open->language = opening.language;
    }
    if (options.autoplay) {
        engine::GameObject* player = engine.CreateObject("Autoplay");
        auto* pilot = player->AddComponent<Autopilot>();
        // The pilot starts disabled and is handed to `FlowAutoplay`, which can switch it on when a
        // run needs it.
        pilot->SetEnabled(false);
        auto* flow = player->AddComponent<FlowAutoplay>();
        flow->autopilot = pilot;
        flow->letGoSeconds = options.letGoSeconds;
        player->AddComponent<RunRecorder>();
    }
}

// The options are taken by value and copied into the builder, because it runs later, when the
// scene is loaded and the caller's objects may be gone.
void RegisterMainGame(engine::Engine& engine, MainGameOptions options, MenuOpening opening) {
    engine.RegisterScene(
        kMainGameScene, [options, opening](engine::Scene& scene) { BuildMainGame(scene, options, opening); });
}

// The same world as the preview gets, with a camera that has no parent and no runner attached.
engine::GameObject* BuildMainWorld(engine::Scene&) {
    return BuildWorld().camera;
}

// Registers two scenes: a loading scene that leads to the preview instead of the default main
// scene, and the preview itself. Both builders keep a reference to `engine`, which must outlive
// them.
void RegisterTrackPreview(engine::Engine& engine, float secondsPerScene, int firstScene) {
    engine.RegisterScene(kTrackPreviewScene, [&engine](engine::Scene& scene) {
        // The start-up objects come first, as `BuildLoadingWorld` expects.
        BuildLoadingScene(engine);
        BuildLoadingWorld(scene, kTrackPreviewMainScene);
    });
    engine.RegisterScene(kTrackPreviewMainScene, [&engine, secondsPerScene, firstScene](engine::Scene&) {
        const MainWorld world = BuildWorld();
        world.camera->AddComponent<CameraClearance>();
        auto* preview = engine.CreateObject("TrackPreview")->AddComponent<TrackPreview>();
        // The preview works on the track component that `BuildWorld` put on the camera, so it
        // shows the same track setup as the game.
        preview->track = world.track;
        preview->secondsPerScene = secondsPerScene;
        preview->firstScene = firstScene;
    });
}

} // namespace game
