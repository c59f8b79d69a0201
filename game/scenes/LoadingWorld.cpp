// The loading scene's world objects.
//
// [SECTION] Resources   [SECTION] Pools   [SECTION] Screen
#include "game/scenes/LoadingWorld.h"

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/BuildSettings.h"
#include "game/locale/LanguageResources.h"
#include "game/scenes/DailyItemsScene.h"
#include "game/scenes/GameSprites.h"
#include "game/scenes/ItemsScene.h"
#include "game/world/CreatePoolTerrains.h"
#include "game/world/ListResourcesGame.h"
#include "game/world/LoadController.h"
#include "game/world/RunEffectPanel.h"
#include "game/world/SegmentBuilder.h"
#include "game/world/SkyClouds.h"
#include "game/world/TrackAssets.h"
#include "game/world/TrackContent.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;

// Puts together what the loading scene needs and wires it to a `LoadController`, which then does
// the loading. `BuildLoadingWorld` fills the resource list first, then makes the two pools, the
// screen and the transition panel, and creates the loader last because it is handed the pools, the
// bar and the panel. Segment templates are not built here: the terrain pool receives a function
// that builds each one on request. The resource list also receives the waiting label, so its text
// can be set from outside.
constexpr int kAudioSources = 8; // one-shot sounds that may overlap

//-----------------------------------------------------------------------------
// [SECTION] Resources
//-----------------------------------------------------------------------------

void FillResources(ListResourcesGame& r, const engine::SpriteFactory& sprites,
                   const LanguageResources& languages) {
    // The fonts and icons come from `languages`, which is a local of `BuildLoadingWorld`, so the
    // list takes them over here.
    r.listIconLang = languages.listIconLang;
    r.listFontLangA = languages.listFontLangA;
    r.listFontLangB = languages.listFontLangB;
    // Timer-panel icons by TypeItems slot: hoverboard, sneakers, magnet, jetpack, multiplier, hoverbike.
    for (const char* name : {"hoverboard", "sneaker", "magnet", "jetpack", "multiplier", "rocket"})
        r.listIconItem.push_back(sprites.Get(name));
    // Reward icons: coins, keys, hoverboards, head starts, score boosters.
    for (const char* name : {"coin", "key", "hoverboard", "rocket", "multiplier"})
        r.listIconBonus.push_back(sprites.Get(name));
    // The same sprites as in the reward list, kept in fields of their own so that they can be read
    // without knowing a list position.
    r.iconHeadStart = sprites.Get("rocket");
    r.iconScoreBooster = sprites.Get("multiplier");
    r.iconAvatarNull = sprites.Get("character");

    const engine::SoundBank bank = engine::SoundBank::Load();
    // Pairs with `names` by position: entry 0 receives "audioBackgrond", entry 5 "audioSwipeMove".
    // A new sound needs an entry at the same place in both arrays.
    engine::AudioClipRef* clips[] = {
        &r.audioBackgrond,   &r.audioRoadBonus,   &r.audioButton,      &r.audioTapPlay,    &r.audioOpenBox,
        &r.audioSwipeMove,   &r.audioSwipeUp,     &r.audioSwipeDown,   &r.audioUpSkis,     &r.audioCollider,
        &r.audioColliderDie, &r.audioSurprise,    &r.audioShowMessage, &r.audioRocket,     &r.audioCable,
        &r.audioTrapoline,   &r.audioBrokenGlass, &r.audioParReborn,   &r.audioParColSkis, &r.audioBonusText,
        &r.audioEatBonusBox, &r.audioPoStart,     &r.audioPoNear,      &r.audioPoFar};
    const char* names[] = {"audioBackgrond",   "audioRoadBonus", "audioButton",      "audioTapPlay",
                           "audioOpenBox",     "audioSwipeMove", "audioSwipeUp",     "audioSwipeDown",
                           "audioUpSkis",      "audioCollider",  "audioColliderDie", "audioSurprise",
                           "audioShowMessage", "audioRocket",    "audioCable",       "audioTrapoline",
                           "audioBrokenGlass", "audioParReborn", "audioParColSkis",  "audioBonusText",
                           "audioEatBonusBox", "audioPoStart",   "audioPoNear",      "audioPoFar"};
    // Checks only that the lengths match. Two swapped entries would still compile and give the
    // wrong sounds.
    static_assert(std::size(clips) == std::size(names));
    for (size_t i = 0; i < std::size(clips); ++i) *clips[i] = bank.Get(names[i]);

    // The sources live as long as the application: sounds play on them in every scene.
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* speakers = engine.CreateObject("AudioSources");
    engine.DontDestroyOnLoad(speakers);
    // All the sources sit on one object, so keeping that object across scene changes keeps every
    // one of them.
    for (int i = 0; i < kAudioSources; ++i)
        r.audioSource.emplace_back(speakers->AddComponent<engine::AudioSource>());
}

//-----------------------------------------------------------------------------
// [SECTION] Pools
//-----------------------------------------------------------------------------

engine::GameObject* BuildTerrainPool() {
    // Reads the track catalogue, gives the pool one list of segment codes per scene, and leaves it
    // a function that turns a code into a template. Problems in the content are logged and do not
    // stop the loading.
    engine::Engine& engine = engine::Engine::Current();
    // Held by a shared pointer because `makeTemplate` still needs the catalogue after this
    // function has returned.
    auto catalogue = std::make_shared<const TrackCatalogue>(LoadTrackCatalogue());
    for (const std::string& p : catalogue->problems) LOG_WARN("track content: %s", p.c_str());

    engine::GameObject* poolObject = engine.CreateObject("PoolTerrains");
    auto* pool = poolObject->AddComponent<CreatePoolTerrains>();
    for (const SceneSpec& scene : catalogue->scenes) {
        SharedList<std::string> codes;
        for (const std::string& code : scene.sequence) {
            // A code without a segment is dropped and the rest keep their order: A, X, B with X
            // unknown becomes A, B. The pool is therefore not given codes it cannot build.
            if (catalogue->FindSegment(code))
                codes.push_back(code);
            else
                LOG_WARN("track content: scene \"%s\" names segment \"%s\", which does not exist; left out",
                         scene.name.c_str(), code.c_str());
        }
        // Runs for each scene, even when none of its codes were kept, so a position in this list
        // stays equal to the scene's position in the catalogue.
        pool->listSceneTerrain.emplace_back(codes);
    }
    // Each template is made the first time the pool needs it, one per physics step at most.
    auto assets = std::make_shared<TrackAssets>();
    // Both pointers are captured by value, which keeps the catalogue and the assets alive as long
    // as the pool holds this function. The templates share one `TrackAssets` instead of loading
    // their own.
    pool->makeTemplate = [catalogue, assets](const std::string& code) -> engine::GameObject* {
        const SegmentSpec* segment = catalogue->FindSegment(code);
        // Codes from the sequences were checked above; this covers a request for any other code,
        // and the caller must expect null.
        if (!segment) return nullptr;
        const LookSpec* look = catalogue->FindLook(segment->look);
        // Static, so the default look is made once. A segment that names an unknown look is still
        // built, with this one.
        static const LookSpec fallback;
        std::vector<std::string> problems;
        // Both sides of the choice are existing const objects, so the look is passed by reference
        // and not copied.
        engine::GameObject* made = BuildSegmentTemplate(*segment, look ? *look : fallback, *assets, problems);
        for (const std::string& p : problems) LOG_WARN("track content: %s", p.c_str());
        return made;
    };
    return poolObject;
}

//-----------------------------------------------------------------------------
// [SECTION] Screen
//-----------------------------------------------------------------------------

struct Ui {
    // Both members are references, so a `Ui` must not outlive the engine or the sprite factory. It
    // is meant as a local helper while a screen is being built.
    engine::Engine& engine;
    const engine::SpriteFactory& sprites;

    // The common base of `Picture` and `Label`: each asks it for a placed object and then adds its
    // own component.
    engine::RectTransform* Element(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size,
                                   Vec2 position) {
        auto* rt = engine.CreateObject(name, parent)->AddComponent<engine::RectTransform>();
        rt->Place(anchor, size, position);
        return rt;
    }
    engine::Image* Picture(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size, Vec2 position,
                           const char* sprite, Color color) {
        auto* image =
            Element(name, parent, anchor, size, position)->gameObject()->AddComponent<engine::Image>();
        // A null name means no sprite and leaves a plain coloured rectangle, as the backdrop, the
        // bar and the effect panel use.
        image->sprite = sprite ? sprites.Get(sprite) : nullptr;
        image->color = color;
        // Bordered sprites are sliced so that their rounded ends are not stretched; the null test
        // has to come first.
        if (image->sprite && image->sprite->border.x > 0) image->type = engine::ImageType::sliced;
        image->raycastTarget = false;
        return image;
    }
    // Returns the text component so the caller can keep it and change the words later, as is done
    // with the waiting label.
    engine::Text* Label(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size, Vec2 position,
                        std::string_view text, const engine::FontRef& font, int fontSize, Color color) {
        auto* label =
            Element(name, parent, anchor, size, position)->gameObject()->AddComponent<engine::Text>();
        label->font = font;
        label->fontSize = fontSize;
        label->color = color;
        label->alignment = engine::TextAnchor::middleCenter;
        label->SetText(text);
        return label;
    }
};

/// The panel's fades: "TriClose" covers the screen, "TriOpen" uncovers it.
std::shared_ptr<engine::AnimatorController> PanelController() {
    // Makes a half-second clip that drives `SetFade` from one value to the other. The target is
    // named by a string, so renaming it gives no compile error here.
    auto fade = [](const char* name, float from, float to) {
        auto clip = std::make_shared<engine::AnimationClip>(name, 0.5f);
        clip->AddFloatKey("", "SetFade", 0, from, engine::KeyInterpolation::smooth);
        clip->AddFloatKey("", "SetFade", 0.5f, to);
        return clip;
    };
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle");
    // Close ends at 1, where Open begins, so covering the screen and then uncovering it runs
    // without a jump in between.
    controller->AddState("Close", fade("PanelClose", 0, 1));
    controller->AddState("Open", fade("PanelOpen", 1, 0));
    // With "*" as the source, neither fade depends on the other having been played first.
    controller->OnTrigger("*", "Close", "TriClose");
    controller->OnTrigger("*", "Open", "TriOpen");
    return controller;
}

} // namespace

// The order matters at the end: the loader is given pointers to the pools, the bar and the panel,
// so all of them must exist before it.
void BuildLoadingWorld(engine::Scene&, std::string_view mainScene) {
    engine::Engine& engine = engine::Engine::Current();
    const engine::SpriteFactory& sprites = GameSprites();
    const LanguageResources languages = LanguageResources::Build(sprites);

    auto* resources = engine.CreateObject("ListResourcesGame")->AddComponent<ListResourcesGame>();
    FillResources(*resources, sprites, languages);
    BuildDailyItemModels(*resources, sprites);

    engine::GameObject* poolTerrains = BuildTerrainPool();
    engine::GameObject* poolOthers = engine.CreateObject("PoolOthers");
    // The pooled items, effects and their controller hang on this object and are needed during the
    // run, so they must survive the change to the main scene.
    engine.DontDestroyOnLoad(poolOthers);
    BuildItemPools(poolOthers);

    // The screen: a night-blue backdrop, the title, the bar and its label, the panel on top.
    Ui ui{engine, sprites};
    engine::GameObject* canvas = engine.CreateObject("LoadingCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::Transform* root = &canvas->transform();
    // Made far larger than the screen so that it covers every aspect ratio, and created first so
    // that the rest lies over it.
    ui.Picture("Backdrop", root, {0.5f, 0.5f}, {4000, 4000}, {}, nullptr, Color::Hex(0x17305a));
    ui.Picture("Glow", root, {0.5f, 0.5f}, {900, 900}, {0, 140}, "glow", Color::Hex(0x3d7be0, 0.55f));
    // Calling `front()` on an empty list is undefined, so a missing font list gives a null font
    // instead.
    const engine::FontRef title = languages.listFontLangA.empty() ? nullptr : languages.listFontLangA.front();
    const engine::FontRef body = languages.listFontLangB.empty() ? nullptr : languages.listFontLangB.front();
    ui.Label("Title", root, {0.5f, 0.5f}, {680, 140}, {0, 180}, build::kGameName, title, 96,
             Color::Hex(0xffd23f));
    ui.Picture("Coin", root, {0.5f, 0.5f}, {120, 120}, {0, 20}, "coin", Color::White());
    // The 516 by 24 bar inside this 540 by 44 track leaves 12 units at each end and 10 above and
    // below.
    ui.Picture("BarBack", root, {0.5f, 0.5f}, {540, 44}, {0, -360}, "pill", Color::Hex(0x0c1a33));
    // A plain bar inside the rounded track: a filled sprite would stretch its rounded ends.
    engine::Image* bar =
        ui.Picture("Bar", root, {0.5f, 0.5f}, {516, 24}, {0, -360}, nullptr, Color::Hex(0xff6b3d));
    // A filled image shows only the part given by `fillAmount`. It starts at 0, so the bar is
    // empty until progress is reported.
    bar->type = engine::ImageType::filled;
    bar->fillMethod = engine::FillMethod::horizontal;
    bar->fillOrigin = engine::kOriginLeft;
    bar->fillAmount = 0;
    // Starts with no words. The label is stored in the resource list so that the text can be
    // supplied later in the chosen language.
    resources->textWaitAMoment =
        ui.Label("WaitAMoment", root, {0.5f, 0.5f}, {600, 60}, {0, -420}, "", body, 30, Color::Hex(0xdce6ff));

    // Created after the other pictures so that it covers them, and oversized like the backdrop.
    // Its own colour is opaque; the fade comes from the CanvasGroup's alpha.
    engine::Image* panelImage =
        ui.Picture("EffectPanel", root, {0.5f, 0.5f}, {4000, 4000}, {}, nullptr, Color::Hex(0x0c1a33));
    engine::GameObject* panel = panelImage->gameObject();
    // Alpha 0 matches the first key of the Close fade, so the panel does not flash when it is
    // first shown.
    panel->AddComponent<engine::CanvasGroup>()->alpha = 0;
    panel->AddComponent<engine::Animator>()->controller = PanelController();
    panel->AddComponent<RunEffectPanel>()->startOpen = false;
    // Switched off after its components are set up; it has to be made active before a fade can be
    // seen.
    panel->SetActive(false);

    auto* loader = engine.CreateObject("LoadController")->AddComponent<LoadController>();
    // Copied into a string of its own, because the loader outlives the text behind the
    // `string_view`.
    loader->nameSceneLoad = std::string(mainScene);
    loader->poolTerrains = poolTerrains;
    loader->poolOthers = poolOthers;
    loader->imgProgress = bar;
    // The same colour the bar was created with, so the first progress update does not change it
    // abruptly.
    loader->colorStart = Color::Hex(0xff6b3d);
    loader->colorEnd = Color::Hex(0x4cd964);
    loader->effectPanel = panel;
    // The scene starts the loader once, on its first frame.
    loader->Invoke(&LoadController::CallStart, 0.0f);
    // The main scene's skies are painted while the timers run, not after them.
    loader->gameObject()->AddComponent<PrepareSkyClouds>();
}

} // namespace game
