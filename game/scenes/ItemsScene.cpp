// The items' scene content: timer-panel templates, the airborne pools and pick-up effects, the
// flight's speed lines and the board's crash burst, magnets and sparks on the worn models.
//
// [SECTION] Timer panels   [SECTION] Pools   [SECTION] Run effects   [SECTION] Worn models
#include "game/scenes/ItemsScene.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/PanelShowUseItem.h"
#include "game/locale/AllLanguages.h"
#include "game/runner/CharacterModels.h"
#include "game/runner/HighItemsController.h"
#include "game/runner/MagnetController.h"
#include "game/runner/PlaySparksSkis.h"
#include "game/scenes/GameSprites.h"
#include "game/state/Modules.h"
#include "game/world/SegmentBuilder.h"
#include "game/world/TrackAssets.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// Builds the item-related objects of a run in code and hands them over through fields of the page,
// of `Modules` and of `HighItemsController`. `PanelTemplate` makes both timer panels, whether they
// are wanted by the main page's run display or by a scene without one. `Burst` makes the one-shot
// particle effects for the pools and for the board's crash. `EquipItemTemplates` adds components
// to existing runner models instead of making new ones. The public functions work through
// `Engine::Current()`, so an engine must be current when they run.
constexpr Color kChip = Color::Hex(0x0f1d3a, 0.78f);
constexpr Color kBar = Color::Hex(0x4cd964);
constexpr Color kBarBack = Color::Hex(0x050b1c, 0.6f);
// Used for the panel's rectangle, its backing picture and its collider, so the physical outline
// stays equal to the drawn one.
constexpr Vec2 kPanelSize{220, 56};

//-----------------------------------------------------------------------------
// [SECTION] Timer panels
//-----------------------------------------------------------------------------

engine::RectTransform* Rect(engine::GameObject* go, Vec2 anchor, Vec2 size, Vec2 position) {
    // Adds a new RectTransform and never looks for an existing one, so this is for freshly created
    // objects. A container that may already have one is placed through GetComponent in
    // `BuildRunDisplayItems`.
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->Place(anchor, size, position);
    return rect;
}

// Makes one non-interactive image under `parent`. A null sprite is allowed, as the timer bar
// shows; the type then stays at its default for the caller to set.
engine::Image* Picture(engine::Engine& e, const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size,
                       Vec2 position, engine::SpriteRef sprite, Color color) {
    engine::GameObject* go = e.CreateObject(name, parent);
    Rect(go, anchor, size, position);
    auto* image = go->AddComponent<engine::Image>();
    // The parameter is moved from here, so the checks below must read `image->sprite` and not
    // `sprite`.
    image->sprite = std::move(sprite);
    image->color = color;
    // A sprite with a border is sliced so that its ends keep their shape when the picture is
    // stretched, as the pill is to 220 by 56. The null test must come first, since the sprite may
    // be missing.
    if (image->sprite && image->sprite->border.x > 0) image->type = engine::ImageType::sliced;
    // Decoration must not catch taps meant for what lies beneath it.
    image->raycastTarget = false;
    return image;
}

/// "TriOpen" springs the panel up, "TriClose" shrinks it away within the 0.3 s before it goes.
std::shared_ptr<engine::AnimatorController> PanelAnimation() {
    auto open = std::make_shared<engine::AnimationClip>("PanelOpen", 0.25f, engine::WrapMode::once);
    // The scale starts at half size, overshoots to 1.1 at 0.16 s and settles at 1 at 0.25 s, which
    // gives the spring.
    open->AddScaleKey("", 0, {0.5f, 0.5f, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 0.16f, {1.1f, 1.1f, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 0.25f, {1, 1, 1}, engine::KeyInterpolation::smooth);
    // At 0.28 s the clip leaves 0.02 s before the panel goes. A longer clip would be cut off
    // before its last key.
    auto close = std::make_shared<engine::AnimationClip>("PanelClose", 0.28f, engine::WrapMode::once);
    close->AddScaleKey("", 0, {1, 1, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 0.28f, {0.1f, 0.1f, 1}, engine::KeyInterpolation::smooth);
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle");
    c->AddState("Open", open);
    c->AddState("Close", close);
    // The source is "*" and not a named state, so a panel can be told to close without having
    // reached Open first.
    c->OnTrigger("*", "Open", "TriOpen");
    c->OnTrigger("*", "Close", "TriClose");
    return c;
}

// Builds one panel as a template, mirrored for the right column by the sign of `side`. Offsets are
// multiplied by `side`, so one set of numbers serves both: the bar's centre is at x 22 on the left
// panel and at -22 on the right one.
engine::GameObject* PanelTemplate(engine::Engine& e, bool right, const engine::SpriteFactory& sprites,
                                  const engine::FontRef& digits) {
    engine::GameObject* root = e.CreateTemplate(right ? "PanelShowEatItemsRight" : "PanelShowEatItemsLeft");
    Rect(root, {0.5f, 0.5f}, kPanelSize, {});
    engine::Transform* t = &root->transform();
    const float side = right ? -1.0f : 1.0f; // the icon sits at the outer end of its column
    Picture(e, "Back", t, {0.5f, 0.5f}, kPanelSize, {}, sprites.Get("pill"), kChip);
    // On the left panel the icon spans x -110 to -46: it starts at the panel's edge and ends where
    // the 136-wide bar track begins (22 - 68 = -46). Resizing one of them means moving the other.
    Picture(e, "Icon", t, {0.5f, 0.5f}, {64, 64}, {-side * 78, 2}, sprites.Get("magnet"), Color::White());
    Picture(e, "BarBack", t, {0.5f, 0.5f}, {136, 16}, {side * 22, -10}, sprites.Get("pill"), kBarBack);
    // 130 by 10 inside the 136 by 16 track leaves a rim of 3 units on each side.
    engine::Image* bar = Picture(e, "RunTime", t, {0.5f, 0.5f}, {130, 10}, {side * 22, -10}, nullptr, kBar);
    // Set after `Picture`, which picks a type only for sprites that have a border.
    bar->type = engine::ImageType::filled;
    bar->fillMethod = engine::FillMethod::horizontal;
    // The fill is anchored at the end next to the icon in both layouts, so the bar drains towards
    // the icon on either side of the screen.
    bar->fillOrigin = right ? engine::kOriginRight : engine::kOriginLeft;
    engine::GameObject* numberObject = e.CreateObject("Number", t);
    Rect(numberObject, {0.5f, 0.5f}, {120, 30}, {side * 22, 12});
    auto* number = numberObject->AddComponent<engine::Text>();
    number->font = digits;
    number->fontSize = 24;
    number->color = Color::White();
    number->alignment = engine::TextAnchor::middleCenter;
    // With the body below, this makes the panel a physical box that can rest on something or be
    // stacked.
    root->AddComponent<engine::BoxCollider2D>()->size = kPanelSize;
    auto* body = root->AddComponent<engine::Rigidbody2D>();
    // The panel may move up and down in its column but not drift sideways out of it.
    body->freezePositionX = true;
    root->AddComponent<engine::Animator>()->controller = PanelAnimation();
    // Must carry the same flag that mirrored the layout, or the panel would behave as part of the
    // other column.
    root->AddComponent<PanelShowUseItem>()->rightColumn = right;
    return root;
}

//-----------------------------------------------------------------------------
// [SECTION] Pools
//-----------------------------------------------------------------------------

/// A burst that plays once where something is taken.
engine::GameObject* Burst(engine::Engine& e, const char* name, engine::Transform* parent, Color a, Color b,
                          int count, float speed) {
    engine::GameObject* go = e.CreateObject(name, parent);
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->looping = false;
    // Nothing is emitted when the object appears; the effect waits until it is played.
    p->playOnAwake = false;
    p->duration = 0.4f;
    // With no steady rate, the single burst at time 0 is the whole effect: all `count` particles
    // leave at once.
    p->rateOverTime = 0;
    p->bursts.push_back({0, count});
    p->shape = engine::ParticleSystem::Shape::sphere;
    p->radius = 0.4f;
    p->startLifetime = {0.25f, 0.45f};
    // Speeds spread from half to full, so the item burst with speed 6 throws particles at 3 to 6
    // units a second and fills a ball, not a thin shell.
    p->startSpeed = {speed * 0.5f, speed};
    p->startSize = {0.25f, 0.5f};
    p->startColor = a;
    p->startColor2 = b;
    p->endSize = 0.2f;
    // The cap equals one burst, so a larger `count` raises both together.
    p->maxParticles = count;
    return go;
}

} // namespace

// Places the container the page already has, or makes one under `runDisplay`. With neither there
// is no container, yet both templates are still registered on the page.
void BuildRunDisplayItems(PageMainGame& page, engine::Transform* runDisplay,
                          const engine::SpriteFactory& sprites, const engine::FontRef& digits) {
    engine::Engine& e = engine::Engine::Current();
    // The two columns sit low on the screen, clear of the score, the coins and the rival above
    // and of the runner's lane in the middle; the item buttons take the left column's place.
    if (engine::GameObject* container = page.containMesItems.Get()) {
        if (auto* rect = container->GetComponent<engine::RectTransform>())
            rect->Place({0.5f, 0}, {10, 10}, {75, 250});
        // At 0.72 a 220 by 56 panel shows at about 158 by 40 units. The same placement and scale
        // are repeated for the new container below and in `BuildTimerPanelsAlone`; change them
        // together.
        container->transform().SetLocalScale({0.72f, 0.72f, 1});
    } else if (runDisplay) {
        engine::GameObject* made = e.CreateObject("ContainMesItems", runDisplay);
        Rect(made, {0.5f, 0}, {10, 10}, {75, 250});
        made->transform().SetLocalScale({0.72f, 0.72f, 1});
        page.containMesItems = made;
    }
    page.panelShowEatItemsLeft = PanelTemplate(e, false, sprites, digits);
    page.panelShowEatItemsRight = PanelTemplate(e, true, sprites, digits);
}

// Does nothing if a container is already registered, so a second call makes no second canvas and
// an existing run display keeps its panels.
void BuildTimerPanelsAlone() {
    if (Modules.containMesItems) return;
    engine::Engine& e = engine::Engine::Current();
    engine::GameObject* canvas = e.CreateObject("ItemsCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* container = e.CreateObject("ContainMesItems", &canvas->transform());
    Rect(container, {0.5f, 0}, {10, 10}, {75, 250});
    container->transform().SetLocalScale({0.72f, 0.72f, 1});
    const engine::SpriteFactory& sprites = GameSprites();
    const engine::FontRef digits = AllLanguages::FontLangA(0);
    // This is the field the guard at the top tests, so setting it is what makes a repeated call
    // harmless.
    Modules.containMesItems = container;
    Modules.panelShowEatItemsLeft = PanelTemplate(e, false, sprites, digits);
    Modules.panelShowEatItemsRight = PanelTemplate(e, true, sprites, digits);
}

// Everything made here is a child of `poolOthers` and so shares its lifetime. A null pool is
// ignored.
void BuildItemPools(engine::GameObject* poolOthers) {
    if (!poolOthers) return;
    engine::Engine& e = engine::Engine::Current();
    auto* high = poolOthers->AddComponent<HighItemsController>();
    // The rows run at the flights' height, where the runner's reach is.
    high->heighItems = 20;
    engine::Transform* t = &poolOthers->transform();
    // One asset set and one default look serve all 24 coins and 12 power-ups, so pooled items do
    // not follow the look of a particular track scene.
    TrackAssets assets;
    const LookSpec look;
    for (int i = 0; i < 24; ++i)
        high->listCoins.emplace_back(BuildAirborneItem(TypeItems::coin, assets, look, t));
    // The power-ups a flight can offer beside its coin lane, two of each.
    for (TypeItems kind : {TypeItems::magnet, TypeItems::sneaker, TypeItems::xpoint, TypeItems::key,
                           TypeItems::jetpack, TypeItems::hoverbike})
        for (int i = 0; i < 2; ++i) high->listItems.emplace_back(BuildAirborneItem(kind, assets, look, t));
    const Color gold = Color::Hex(0xffd23f), white = Color::Hex(0xfff6c8);
    // Eight bursts, each gone within about a second, let pick-ups in quick succession show side by
    // side. Items are taken less often and get four larger ones.
    for (int i = 0; i < 8; ++i)
        high->listParEatCoins.emplace_back(Burst(e, "EatCoin", t, gold, white, 10, 4));
    for (int i = 0; i < 4; ++i)
        high->listParEatItems.emplace_back(
            Burst(e, "EatItem", t, Color::Hex(0x7fe7ff), Color::Hex(0xff8ad8), 24, 6));
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* sparkle = Burst(e, "CoinSparkle", t, white, gold, 6, 1.5f);
        // The sparkle's particles stay with its object when that moves, instead of being left
        // behind in the world.
        sparkle->GetComponent<engine::ParticleSystem>()->worldSpace = false;
        high->listParCoins.emplace_back(sparkle);
    }
    const engine::SoundBank bank = engine::SoundBank::Load();
    high->audioEatCoin = bank.Get("EatCoin");
    // The item sound is the same bank entry that the resource list uses for `audioBonusText`, so
    // replacing that clip changes both.
    high->audioEatItem = bank.Get("audioBonusText");
}

void BuildRunEffects(engine::GameObject& camera) {
    engine::Engine& e = engine::Engine::Current();
    // Streaks rushing past the camera while the track runs at flight speed.
    engine::GameObject* lines = e.CreateObject("SpeedLines", &camera.transform());
    // The emitter stands 24 units ahead of the camera and is turned round to fire back at it. At
    // 60 to 80 units a second for 0.35 to 0.5 s a streak travels 21 to 40 units, so most of them
    // pass the viewer before they fade.
    lines->transform().SetLocalPosition({0, 0, 24});
    lines->transform().SetLocalEulerAngles({0, 180, 0});
    auto* p = lines->AddComponent<engine::ParticleSystem>();
    p->playOnAwake = false;
    p->shape = engine::ParticleSystem::Shape::box;
    p->boxSize = {26, 16, 2};
    // At 60 a second and at most 0.5 s of life, about 30 streaks are alive at once, well under the
    // cap of 60.
    p->rateOverTime = 60;
    p->startLifetime = {0.35f, 0.5f};
    p->startSpeed = {60, 80};
    p->startSize = {0.08f, 0.14f};
    p->startColor = Color(1, 1, 1, 0.7f);
    p->startColor2 = Color(0.8f, 0.9f, 1, 0.5f);
    p->maxParticles = 60;
    // The streaks live in the camera's space, so its own movement neither outruns nor bends them.
    p->worldSpace = false;
    Modules.parSpeedFly = p;

    // Made without a parent, unlike the speed lines, so the burst can be put where the crash
    // happens and does not move with the camera.
    engine::GameObject* crash =
        Burst(e, "SkisCrash", nullptr, Color::Hex(0x9fe8ff), Color::Hex(0xffffff), 40, 9);
    Modules.parSkisCollider = crash->GetComponent<engine::ParticleSystem>();
}

// Changes the templates themselves, so it has to run before copies of them are made. The magnet
// and shoe models may be null and are then skipped; the entries of `boards` must be real objects.
void EquipItemTemplates(const RunnerTemplates& templates) {
    engine::Engine& e = engine::Engine::Current();
    auto magnetOn = [](engine::GameObject* model, TypeMagnet type) {
        if (!model) return;
        auto* m = model->AddComponent<MagnetController>();
        m->typeMagnet = type;
        // Pulled coins come in quickly enough to read as drawn in, not as floating.
        m->speedMove = type == TypeMagnet::magnet ? 0.9f : 0.6f;
        m->radiusEnd = 0.6f;
        // Shoes and boards get a fixed radius of 4, while the real magnet keeps the component's
        // own default.
        if (type != TypeMagnet::magnet) m->radiusMagnet = 4;
    };
    magnetOn(templates.magnet, TypeMagnet::magnet);
    // Only the left shoe gets the component, so a worn pair brings one magnet and not two.
    magnetOn(templates.shoeLeft, TypeMagnet::sneaker);
    for (engine::GameObject* board : templates.boards) {
        magnetOn(board, TypeMagnet::hoverboard);
        auto* sparks = board->AddComponent<PlaySparksSkis>();
        for (int side = 0; side < 2; ++side) {
            engine::GameObject* s =
                e.CreateObject(side == 0 ? "SparksLeft" : "SparksRight", &board->transform());
            s->transform().SetLocalPosition({side == 0 ? -0.45f : 0.45f, 0, 0});
            // The yaw of 90 degrees to either side points the emitter outwards and the pitch of
            // -30 tilts it upwards, so sparks fly up and away from the board's edges.
            s->transform().SetLocalEulerAngles({-30, side == 0 ? -90.0f : 90.0f, 0});
            auto* p = s->AddComponent<engine::ParticleSystem>();
            p->playOnAwake = false;
            p->looping = false;
            p->duration = 0.5f;
            // 80 a second over the 0.5 s duration gives 40 sparks, exactly the cap below.
            p->rateOverTime = 80;
            p->startLifetime = {0.15f, 0.3f};
            p->startSpeed = {4, 8};
            p->startSize = {0.06f, 0.12f};
            p->startColor = Color::Hex(0xffe14d);
            p->startColor2 = Color::Hex(0xff7a1a);
            // Pulls the rising sparks back down, which turns their paths into short arcs.
            p->gravity = 9;
            p->maxParticles = 40;
            (side == 0 ? sparks->parLeft : sparks->parRight) = p;
        }
    }
}

} // namespace game
