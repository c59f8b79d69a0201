// The runner's part of the loading and main scenes, and the direct run.
#include "game/scenes/RunnerScene.h"
#include "game/flow/RunFlow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/SpriteFactory.h"
#include "game/flow/PageMainGame.h"
#include "game/runner/Autopilot.h"
#include "game/runner/CameraClearance.h"
#include "game/runner/CameraController.h"
#include "game/runner/CharacterClips.h"
#include "game/runner/CharacterModels.h"
#include "game/runner/CheckUseSkis.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/RunRecorder.h"
#include "game/runner/ShadowFixed.h"
#include "game/runner/SkisController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameSprites.h"
#include "game/scenes/ItemsScene.h"
#include "game/scenes/LoadingWorld.h"
#include "game/scenes/MainGameScene.h"
#include "game/state/ListCharacterUse.h"
#include "game/state/Modules.h"
#include "game/world/TerrainController.h"
#include "game/world/TrackLayers.h"

namespace game {

namespace {

/// Where the menu scenery stands, relative to the runner's ground.
constexpr engine::Vec3 kChaserStart{-3.2f, 0, -6.5f};
constexpr engine::Vec3 kPoliceCarAt{5.4f, 0, -7.5f};

/// Shows the menu on the first frame of the main scene, then starts the run.
class RunDirectStarter : public engine::Behaviour<RunDirectStarter> {
public:
    // A negative number leaves the saved track position alone, since `ShowRunDirectMenu` rewinds
    // the track fields for 0 and above.
    int scene = -1;
    float menuSeconds = 1.5f;
    static void DeclareOps(engine::OpTable& ops) { ENGINE_OP(ops, RunDirectStarter, Go); }
    // The menu has to come first: it creates the runner and stores it in `Modules.mainCharacter`,
    // and `StartRunDirect` returns without doing anything while that reference is empty.
    void Start() override {
        ShowRunDirectMenu(scene);
        Invoke(&RunDirectStarter::Go, menuSeconds);
    }
    void Go() { StartRunDirect(); }
};

PageMainGame* Page() {
    return PageMainGame::Find();
}

/// The catalogue's sale marks as the templates' badges (the templates follow the catalogue's order).
void MarkSales(const RunnerTemplates& t, const CharacterCatalogue& catalogue) {
    const engine::SpriteRef badge = GameSprites().Get("sale");
    // Templates and catalogue entries are paired by index, so both must keep the same order. The
    // loop stops at the shorter list, and empty slots or templates without the component are
    // passed over. An entry that is not on sale has its badge set to null, which also clears one
    // set earlier.
    for (size_t i = 0; i < t.characters.size() && i < catalogue.characters.size(); ++i)
        if (auto* hero = t.characters[i] ? t.characters[i]->GetComponent<HeroController>() : nullptr)
            hero->iconSale = catalogue.characters[i].sale ? badge : nullptr;
    for (size_t i = 0; i < t.boards.size() && i < catalogue.boards.size(); ++i)
        if (auto* board = t.boards[i] ? t.boards[i]->GetComponent<SkisController>() : nullptr)
            board->iconSale = catalogue.boards[i].sale ? badge : nullptr;
}

} // namespace

// Builds the templates from the catalogue, marks the sales on them, then publishes them through
// `ListCharacterUse` and `Modules`. The main scene builds none of its own:
// `CreateRunnerCharacters` looks them up again with `FindRunnerTemplates`.
void BuildLoadingRunner(engine::Scene&) {
    engine::Engine& engine = engine::Engine::Current();
    DefineTrackLayers();
    const CharacterCatalogue& catalogue = LoadCharacterCatalogue();
    const RunnerTemplates t = BuildRunnerTemplates(engine, catalogue);
    MarkSales(t, catalogue);
    if (ListCharacterUse* list = engine.FindObjectOfType<ListCharacterUse>(true)) {
        // Each list is filled only while it is empty, so running this again does not add the same
        // templates twice. The two lists are tested separately because one may be filled without
        // the other.
        if (list->listHeroUse.empty())
            for (engine::GameObject* c : t.characters) list->listHeroUse.push_back(c);
        if (list->listSkisUse.empty())
            for (engine::GameObject* b : t.boards) list->listSkisUse.push_back(b);
    }
    EquipItemTemplates(t);
    Modules.itemShoeLeft = t.shoeLeft;
    Modules.itemShoeRight = t.shoeRight;
    Modules.itemMagnet = t.magnet;
    Modules.itemRocket = t.rocket;
    Modules.itemCable = t.cable;
}

void AttachRunnerToCamera(engine::GameObject& camera) {
    const CameraSpec& entry = LoadCharacterCatalogue().camera;
    auto* animator = camera.AddComponent<engine::Animator>();
    // The rig gets the menu pose, the run pose and the time between them. The run pose is the same
    // `point` and `angle` given to the follow below, so the swing ends where the follow has its
    // origin. Changing one without the other would make the camera jump.
    animator->controller = ClipLibrary::Get().CameraRig(entry.menuPoint, entry.menuAngle, entry.point,
                                                        entry.angle, entry.menuToRunSeconds);
    auto* follow = camera.AddComponent<CameraController>();
    follow->originPoint = entry.point;
    follow->originAngle = entry.angle;
    follow->timeFollow = follow->originTimeFollow = entry.timeFollow;
    // `StartRunDirect` reaches the animator through this field to fire the camera's swing; left
    // empty, the run would start with the camera still in its menu pose.
    follow->animator = animator;
    camera.AddComponent<CameraClearance>();
    camera.AddComponent<PageMainGame>();
}

// Replaces the runner, the chaser and the police car, in that order. Returns null when no listed
// character has the id in `Modules.codeHeroUse`; by then the old runner is gone, while the chaser
// and the car have not been touched.
engine::GameObject* CreateRunnerCharacters(float groundY) {
    engine::Engine& engine = engine::Engine::Current();
    const RunnerTemplates t = FindRunnerTemplates(engine, LoadCharacterCatalogue());
    PageMainGame* page = Page();

    if (engine::GameObject* old = Modules.mainCharacter.Get()) {
        // The shadow is removed through the old runner's own component, so this has to happen
        // before the runner is destroyed.
        if (auto* shadow = old->GetComponent<ShadowFixed>()) shadow->RemoveShadow();
        engine::Destroy(old);
    }
    // Cleared before the search, so that a search without a match leaves no reference to the
    // destroyed runner.
    Modules.mainCharacter = nullptr;
    engine::GameObject* runner = nullptr;
    for (const auto& ref : Modules.listHeroUse) {
        const engine::GameObject* tmpl = ref.Get();
        const HeroController* h = tmpl ? tmpl->GetComponent<HeroController>() : nullptr;
        if (!h || h->idHero != Modules.codeHeroUse) continue;
        // The runner is placed 0.3 above the ground: with `groundY` at 2 it starts at height 2.3.
        // The chaser and the car get no such lift.
        runner = engine.Instantiate(*tmpl, {0, groundY + 0.3f, 0}, engine::Quat::Identity());
        break;
    }
    if (!runner) return nullptr;
    Modules.mainCharacter = runner;
    auto* hero = runner->GetComponent<HeroController>();
    hero->CallAniMenu(hero->aniActionMenu, 1, true);
    // The first board with the chosen id wins. Without a match `mySkis` keeps whatever the
    // character's template gave it, so the two calls after the loop must be prepared for an empty
    // board.
    for (const auto& ref : Modules.listSkisUse) {
        const engine::GameObject* board = ref.Get();
        const SkisController* s = board ? board->GetComponent<SkisController>() : nullptr;
        if (s && s->idSkis == Modules.codeSkisUse) {
            hero->mySkis = board;
            break;
        }
    }
    // "Skis" is the key under which `StartRunDirect` takes the board off again, so the two strings
    // must stay equal.
    ModulesRecord::SetModelUseItem(&runner->transform(), hero->codeBody, hero->mySkis.Get(), "Skis", true);
    CheckUseSkis::Carry(runner, hero->mySkis.Get());

    // The old scenery is known only through the page's two references, so it is destroyed here,
    // before they are overwritten further down.
    if (page) {
        if (engine::GameObject* car = page->carPolice.Get()) engine::Destroy(car);
        if (engine::GameObject* chaser = page->createEnemyLeft.Get()) engine::Destroy(chaser);
    }
    engine::GameObject* car = nullptr;
    // The car is made a child of the first track segment and so goes wherever that segment goes.
    // With no track, or an empty segment list, it gets no parent.
    const TerrainController* track = Modules.terrainController.Get();
    engine::GameObject* firstSegment =
        track && !track->listShowTerrain.empty() ? track->listShowTerrain[0].Get() : nullptr;
    if (t.policeCar) {
        car =
            engine.Instantiate(*t.policeCar, kPoliceCarAt + engine::Vec3{0, groundY, 0},
                               engine::Quat::Identity(), firstSegment ? &firstSegment->transform() : nullptr);
    }
    engine::GameObject* chaser = nullptr;
    if (t.chaser) {
        // Unlike the car, the chaser gets no parent, so it does not move with the track. Its
        // template must carry an `EnemyController`, which is used here and in `StartRunDirect`
        // without a null check.
        chaser = engine.Instantiate(*t.chaser, kChaserStart + engine::Vec3{0, groundY, 0},
                                    engine::Quat::Identity());
        auto* enemy = chaser->GetComponent<EnemyController>();
        enemy->CallAniMenu(enemy->aniIdleStart, 1);
    }
    if (page) {
        // Stored even when null, so a missing template leaves an empty reference rather than one
        // to the destroyed object.
        page->carPolice = car;
        page->createEnemyLeft = chaser;
    }
    return runner;
}

// Resets the shared run state, enters the menu state, lays the track, places the characters on it
// and last puts the camera in place. The steps depend on each other: the characters take their
// height, and the car its parent, from the track as it stands after the reset.
void ShowRunDirectMenu(int scene) {
    engine::Engine& engine = engine::Engine::Current();
    if (scene >= 0) {
        // From the start of that scene's sequence, as a fresh install would.
        Modules.indexTypeTerrain = scene;
        // With `scene` at 2, the type becomes 2 and the positions and the list of laid pieces
        // start from nothing. With -1 this block is skipped and `ResetTerrain` works from the
        // values already in `Modules`.
        Modules.indexRunTerrain = 0;
        Modules.pointRunTerrain = 0;
        Modules.pointHeroTerrain = 0;
        Modules.listCodeTerrain.clear();
    }
    // The menu reset's shared state, and no guided run: this is not the first run of a player.
    Modules.gameGuide = "NO";
    Modules.speedGame = ModulesRecord::kStartSpeedGame;
    Modules.speedAddMoreUse = 1;
    Modules.coinPlayer = 0;
    Modules.scorePlayer = 0;
    Modules.xPointPlayer = 1;
    Modules.distanceEnemy = 1;
    Modules.useSkis = Modules.usePower = Modules.useMagnet = Modules.useRocket = false;
    Modules.useJumper = Modules.useXPoint = Modules.useCable = Modules.useBonus = false;
    Modules.allowUseHoverbike = true;
    RunFlow::Enter(RunTransition::menu);

    if (TerrainController* track = Modules.terrainController.Get()) track->ResetTerrain();
    // `pointHeroTerrain` serves as the ground height and is read after `ResetTerrain`, not before,
    // so that a value changed by the reset is the one used.
    CreateRunnerCharacters(Modules.pointHeroTerrain);
    if (CameraController* camera = engine.FindObjectOfType<CameraController>()) camera->CallStart();
}

// Needs the runner that `ShowRunDirectMenu` created and does nothing without it. The page, the
// chaser and the camera are optional: the run starts even if one of them is missing.
void StartRunDirect() {
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* runner = Modules.mainCharacter.Get();
    if (!runner) return;
    ModulesRecord::RemoveModelUseItem(&runner->transform(), "Skis");
    RunFlow::Enter(RunTransition::play);
    auto* hero = runner->GetComponent<HeroController>();
    hero->SetupShowMenu(0);
    hero->ReStart();
    if (PageMainGame* page = Page())
        if (engine::GameObject* chaser = page->createEnemyLeft.Get())
            chaser->GetComponent<EnemyController>()->ReStart(false);
    if (CameraController* camera = engine.FindObjectOfType<CameraController>())
        if (engine::Animator* a = camera->animator.Get()) a->SetTrigger("TriPlay");
}

// The engine is captured by reference and must outlive both registered builders. The options are
// captured by value, because the parameter is gone by the time the main scene is built.
void RegisterRunDirect(engine::Engine& engine, RunDirectOptions options) {
    engine.RegisterScene(kRunDirectScene, [&engine](engine::Scene& scene) {
        BuildLoadingScene(engine);
        BuildLoadingWorld(scene, kRunDirectMainScene);
        BuildLoadingRunner(scene);
    });
    engine.RegisterScene(kRunDirectMainScene, [&engine, options](engine::Scene& scene) {
        engine::GameObject* camera = BuildMainWorld(scene);
        // Without a camera object there is no follow, no page and no run effects, but the starter
        // and the recorder are still created below.
        if (camera) {
            AttachRunnerToCamera(*camera);
            BuildRunEffects(*camera);
        }
        BuildTimerPanelsAlone();
        // The main page's container, which the run flow fills with the page; the runner's shadow
        // shows while it does.
        if (!Modules.containMainGame) Modules.containMainGame = engine.CreateObject("ContainMainGame");
        engine::GameObject* run = engine.CreateObject("RunDirect");
        auto* starter = run->AddComponent<RunDirectStarter>();
        // `RunDirectStarter::Start` reads both fields, so they have to be filled in before it
        // runs.
        starter->scene = options.scene;
        starter->menuSeconds = options.menuSeconds;
        run->AddComponent<RunRecorder>();
        if (options.autopilot) run->AddComponent<Autopilot>();
    });
}

} // namespace game
