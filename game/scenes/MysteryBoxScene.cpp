// The mystery-box page as a scene editor would save it: the page camera looking at a spinning box
// in its glow, the burst of the opening, the five reward models over the totals and the title.
// Its 3D objects live on the layer "Zel-Hero" and its camera draws only that layer, so the track
// left standing under the hidden main page never shows through.
#include <array>
#include <cmath>
#include <iterator>
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "game/runner/GameLayers.h"
#include "game/scenes/PageKit.h"
#include "game/scenes/ShopScenes.h"
#include "game/shop/ItemBonusInformation.h"
#include "game/shop/PageOpenMysteryBox.h"
#include "game/state/Modules.h"
#include "game/world/MeshKit.h"

namespace game {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vec3;
using namespace kit;

// Builds the mystery-box page from code-made meshes, animation clips and interface parts, and
// wires it all into one PageOpenMysteryBox component. The box, its glow, the explosion and the
// five rewards are made as templates, while the camera, the reward holder and the canvas are live
// objects under one container. The box, glow and holder controllers share the trigger "TriOpen",
// which takes each of them from its waiting clip to its opening one. Everything drawn in 3D must
// be on the layer the camera keeps. The container is returned inactive, so nothing runs until a
// caller shows it.
constexpr Vec3 kBoxStage{0, 400, 0};

// Makes a looping turn about the y axis, with an optional opening clip. The last key, 360 degrees,
// is the same pose as the first, so the loop restarts without a visible jump. With seconds = 4 the
// keys fall at 0, 2 and 4 s. Rewards pass withOpen = false and so have no reaction to "TriOpen".
std::shared_ptr<engine::AnimatorController> Spin(float seconds, bool withOpen) {
    auto spin = std::make_shared<engine::AnimationClip>("Spin", seconds, engine::WrapMode::loop);
    spin->AddEulerKey("", 0, {0, 0, 0})
        .AddEulerKey("", seconds * 0.5f, {0, 180, 0})
        .AddEulerKey("", seconds, {0, 360, 0});
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Spin", spin);
    if (withOpen) {
        // The lid bursts: the box swells and sinks away in the 0.4 s before it is destroyed.
        auto open = std::make_shared<engine::AnimationClip>("Open", 0.4f, engine::WrapMode::once);
        // By 0.15 s the box is wider and flatter, 1.35 across and 0.8 high, and from there it
        // shrinks evenly to 0.1 at 0.4 s, the clip's full length. Moving the last key means
        // changing that length too.
        open->AddScaleKey("", 0, {1, 1, 1}, engine::KeyInterpolation::smooth)
            .AddScaleKey("", 0.15f, {1.35f, 0.8f, 1.35f}, engine::KeyInterpolation::smooth)
            .AddScaleKey("", 0.4f, {0.1f, 0.1f, 0.1f}, engine::KeyInterpolation::smooth);
        c->AddState("Open", open);
        c->OnTrigger("*", "Open", "TriOpen");
    }
    return c;
}

/// A flat disc of light in the x/y plane, bright at the centre and fading out to its rim, seen from
/// both sides: the glow behind the box and its reward.
engine::MeshRef GlowDisc(Color centre) {
    constexpr int kSegments = 40;
    constexpr float kPi = 3.14159265f;
    // Radii and opacities from the centre outwards. The middle vertex stands for the first entry,
    // so the loop below starts at index 1.
    const struct Ring {
        float radius, alpha;
    } rings[] = {{0.0f, 1.0f}, {0.35f, 0.7f}, {0.7f, 0.25f}, {1.0f, 0.0f}};
    engine::MeshBuilder b;
    const engine::Vec3 normal{0, 0, -1};
    // Scales the caller's own opacity by the ring's: a centre alpha of 0.55 gives 0.385 on the
    // ring at 0.7 and 0 at the rim.
    auto colour = [&](float a) {
        return engine::DrawList2D::PackColor({centre.r, centre.g, centre.b, centre.a * a});
    };
    const uint32_t middle = b.AddVertex({0, 0, 0}, normal, colour(1));
    uint32_t previous = middle;
    for (size_t r = 1; r < std::size(rings); ++r) {
        // Taken before the ring's vertices are added, so it is the index of the first of them: 1,
        // 41 and 81 for the three rings of 40.
        const uint32_t first = static_cast<uint32_t>(b.vertexCount());
        for (int i = 0; i < kSegments; ++i) {
            const float t = 2 * kPi * static_cast<float>(i) / kSegments;
            b.AddVertex({rings[r].radius * std::cos(t), rings[r].radius * std::sin(t), 0}, normal,
                        colour(rings[r].alpha));
        }
        for (int i = 0; i < kSegments; ++i) {
            // The remainder closes the ring: segment 39 joins vertex 39 back to vertex 0 instead
            // of running into the next ring's indices.
            const uint32_t a = first + static_cast<uint32_t>(i),
                           c = first + static_cast<uint32_t>((i + 1) % kSegments);
            // The innermost ring has a single point inside it, so it is a fan of triangles; the
            // later rings join two circles and need two triangles per segment.
            if (r == 1) {
                // Each triangle is added in both windings, so one of the pair faces the viewer
                // from either side even when back faces are culled.
                b.AddTriangle(middle, a, c);
                b.AddTriangle(middle, c, a);
                continue;
            }
            const uint32_t pa = previous + static_cast<uint32_t>(i),
                           pc = previous + static_cast<uint32_t>((i + 1) % kSegments);
            // The four corners split along the diagonal from pa to c, which both triangles share,
            // so no gap opens between them.
            for (auto [x, y, z] : {std::array<uint32_t, 3>{pa, a, c}, {pa, c, pc}}) {
                b.AddTriangle(x, y, z);
                b.AddTriangle(x, z, y);
            }
        }
        previous = first;
    }
    return b.Build();
}

/// A pop from nothing when "TriOpen" fires (the glow and the reward's holder).
std::shared_ptr<engine::AnimatorController> Grow(float to) {
    auto idle = std::make_shared<engine::AnimationClip>("Idle", 0.1f, engine::WrapMode::once);
    // A single key holds the scale at 0.6 until the trigger fires.
    idle->AddScaleKey("", 0, {0.6f, 0.6f, 0.6f});
    auto grow = std::make_shared<engine::AnimationClip>("Grow", 0.35f, engine::WrapMode::once);
    // Overshoots by 15 percent and then settles. With to = 1.3 the scale goes from 0.2 to 1.495 at
    // 0.25 s and back to 1.3 at 0.35 s.
    grow->AddScaleKey("", 0, {0.2f, 0.2f, 0.2f}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 0.25f, {to * 1.15f, to * 1.15f, to * 1.15f}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 0.35f, {to, to, to}, engine::KeyInterpolation::smooth);
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Idle", idle);
    c->AddState("Grow", grow);
    c->OnTrigger("*", "Grow", "TriOpen");
    return c;
}

// Turns everything added to the kit so far into one mesh under one renderer, so each model needs a
// MeshKit of its own.
engine::GameObject* Model(engine::Engine& e, const char* name, engine::Transform* parent, MeshKit& kit,
                          const engine::MaterialRef& material, bool isTemplate) {
    engine::GameObject* go = isTemplate ? e.CreateTemplate(name, parent) : e.CreateObject(name, parent);
    go->AddComponent<engine::MeshRenderer>(kit.Build(), material);
    return go;
}

// The body is a unit cube about the origin. Bands and strap are 1.05 across, standing 0.025 proud
// of each side so that their faces do not coincide with the body's. The clasp sits at negative z,
// the side the page's camera looks from.
void BoxMesh(MeshKit& kit) {
    const Color wood{0.72f, 0.46f, 0.24f}, gold{1.0f, 0.80f, 0.18f}, purple{0.55f, 0.3f, 0.9f};
    kit.Box({0, 0, 0}, {1, 1, 1}, purple);
    for (float y : {-0.32f, 0.32f}) kit.Box({0, y, 0}, {1.05f, 0.12f, 1.05f}, gold);
    kit.Box({0, 0, 0}, {0.22f, 1.05f, 1.05f}, gold);
    kit.Box({0, 0.56f, 0}, {1.1f, 0.14f, 1.1f}, wood);
    kit.Box({0, 0.2f, -0.55f}, {0.24f, 0.3f, 0.06f}, gold);
}

// The kind is the same number that picks the value range and fills indexInfo in
// BuildMysteryBoxPage, so the cases and that table must keep one order. Kind 4, and any other
// number, falls to the default shape.
void RewardMesh(MeshKit& kit, int kind) {
    const Color gold{1.0f, 0.80f, 0.18f}, blue{0.25f, 0.7f, 1.0f};
    switch (kind) {
    case 0: // a stack of coins
        // The discs step up by 0.22, at heights -0.45, -0.23, -0.01 and 0.21, and shift 0.05 left
        // and right in turn so the stack looks hand-piled.
        for (int i = 0; i < 4; ++i)
            kit.Cylinder({(i % 2) * 0.1f - 0.05f, -0.45f + 0.22f * static_cast<float>(i), 0}, 0.6f, 0.2f,
                         i % 2 ? gold : Color{0.95f, 0.7f, 0.1f}, 14);
        break;
    case 1: // a key
        kit.Cylinder({0, 0.45f, 0}, 0.45f, 0.16f, blue, 12, {90, 0, 0});
        kit.Box({0, -0.2f, 0}, {0.18f, 1.0f, 0.16f}, blue);
        kit.Box({0.18f, -0.55f, 0}, {0.3f, 0.14f, 0.16f}, blue);
        break;
    case 2: // a hoverboard
        // Deck and stripe take the same 15-degree roll; changing one alone would make the stripe
        // cut through the deck.
        kit.Box({0, 0, 0}, {0.6f, 0.14f, 1.7f}, {0.6f, 0.4f, 0.95f}, {0, 0, 15});
        kit.Box({0, 0.08f, 0}, {0.34f, 0.05f, 1.45f}, gold, {0, 0, 15});
        break;
    case 3: // a head start's rocket
        kit.Cone({0, 0.55f, 0}, 0.45f, 0.6f, {0.95f, 0.3f, 0.3f}, 8);
        kit.Cylinder({0, -0.05f, 0}, 0.4f, 0.7f, {0.3f, 0.5f, 1.0f}, 10);
        for (float x : {-0.45f, 0.45f}) kit.Box({x, -0.4f, 0}, {0.2f, 0.4f, 0.1f}, gold);
        break;
    default: // a score booster
        kit.Sphere({0, 0, 0}, 0.6f, {0.95f, 0.45f, 0.8f}, 8, {1, 1.25f, 1});
        kit.Box({0, 0, -0.5f}, {0.5f, 0.14f, 0.1f}, Color::White());
        kit.Box({0, 0, -0.5f}, {0.14f, 0.5f, 0.1f}, Color::White());
        break;
    }
}

} // namespace

engine::GameObject* BuildMysteryBoxPage() {
    PageKit k;
    engine::Engine& e = k.engine;
    engine::GameObject* container = e.CreateObject("ContainOpenBox");
    // High above the track, so nothing of the world (the runner shares the layer) stands in view.
    container->transform().SetPosition(kBoxStage);
    // As a child of the container, the camera is switched off and on with the page, and so is the
    // page component that sits on it.
    engine::GameObject* cameraObject = e.CreateObject("MainCamera", &container->transform());
    // From 1.1 up and 7 back, a 6-degree downward tilt drops the view by about 0.74 at z = 0, so
    // it is aimed near height 0.36, close to the box at 0.4 and the holder at 0.5.
    cameraObject->transform().SetLocalPosition({0, 1.1f, -7});
    cameraObject->transform().SetLocalEulerAngles({6, 0, 0});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClear::solidColor;
    camera->backgroundColor = Color::Hex(0x3b2a7a);
    camera->cullingMask = engine::LayerMask::GetMask({GameLayers::kHero});
    camera->fieldOfView = 50;
    auto* page = cameraObject->AddComponent<PageOpenMysteryBox>();

    // One white material serves the box and all five rewards; the differing colours come from
    // their meshes.
    auto lit = std::make_shared<engine::Material>(Color::White());
    lit->fog = false;
    MeshKit boxKit;
    BoxMesh(boxKit);
    engine::GameObject* box = Model(e, "MysteryBox", nullptr, boxKit, lit, true);
    box->transform().SetLocalPosition({0, 0.4f, 0});
    box->transform().SetLocalScale({1.6f, 1.6f, 1.6f});
    box->AddComponent<engine::Animator>()->controller = Spin(4, true);
    page->mysteryBox = box;

    // Light added over the page's colour, fading to nothing at its rim.
    auto glowMaterial = std::make_shared<engine::Material>(Color::White(), engine::ShaderKind::unlit,
                                                           engine::BlendMode::additive);
    glowMaterial->fog = false;
    engine::GameObject* aura = e.CreateTemplate("EffectAura", nullptr);
    aura->AddComponent<engine::MeshRenderer>(GlowDisc({1, 0.8f, 0.35f, 0.55f}), glowMaterial);
    aura->transform().SetLocalPosition({0, 0.4f, 0.6f});
    aura->transform().SetLocalScale({2.6f, 2.6f, 0.2f});
    aura->AddComponent<engine::Animator>()->controller = Grow(2.6f);
    page->effectAura = aura;

    engine::GameObject* burst = e.CreateTemplate("EffectExplosion");
    auto* particles = burst->AddComponent<engine::ParticleSystem>();
    particles->looping = false;
    particles->duration = 1.2f;
    // No steady stream: all 60 particles start together at time 0. The longest lives 1.0 s, so the
    // last is gone before the 1.2 s duration ends.
    particles->rateOverTime = 0;
    particles->bursts = {{0, 60}};
    particles->shape = engine::ParticleSystem::Shape::sphere;
    particles->startSpeed = {3, 7};
    particles->startLifetime = {0.5f, 1.0f};
    particles->startSize = {0.15f, 0.35f};
    particles->startColor = Color::Hex(0xffd23f);
    particles->startColor2 = Color::Hex(0xff6fae);
    particles->gravity = 4;
    page->effectExplosion = burst;

    // Unlike the box and the rewards, the holder is a live object in the page, and its Grow clip
    // scales whatever is placed under it.
    engine::GameObject* holder = e.CreateObject("ContainItemBonus", &container->transform());
    holder->transform().SetLocalPosition({0, 0.5f, 0});
    holder->AddComponent<engine::Animator>()->controller = Grow(1.3f);
    page->containItemBonus = holder;
    // Row number equals reward kind: coins, kind 0, get {150, 650} and the booster, kind 4, gets
    // {1, 2}. A new kind needs a row here, a case in RewardMesh and a higher loop limit.
    const engine::Vec2 ranges[] = {{150, 650}, {1, 3}, {1, 3}, {1, 3}, {1, 2}};
    for (int kind = 0; kind < 5; ++kind) {
        MeshKit kit;
        RewardMesh(kit, kind);
        engine::GameObject* reward = Model(e, "ItemBonus", nullptr, kit, lit, true);
        reward->AddComponent<engine::Animator>()->controller = Spin(3, false);
        auto* info = reward->AddComponent<ItemBonusInformation>();
        // All five templates share one name, so this index is what tells them apart.
        info->indexInfo = kind;
        info->valueItem = ranges[kind];
        page->listItemBonus.push_back(reward);
    }
    // The camera draws a single layer, so a template left out of these two loops would not appear
    // on the page.
    for (engine::GameObject* o : {box, aura, burst}) ModulesRecord::SetLayer(o, GameLayers::kHero, true);
    for (auto& ref : page->listItemBonus) ModulesRecord::SetLayer(ref.Get(), GameLayers::kHero, true);

    // The interface: totals at the top, the title under the box, the call at the bottom.
    engine::Transform* root = PageCanvas(container, "BoxCanvas", Color{0, 0, 0, 0});
    auto* tap = k.Full("TapArea", root)->gameObject()->AddComponent<engine::TouchArea>();
    tap->onClick.AddOp(page, "TapScene");
    // The three chips leave 10 units between them, counting from their centres: they span 14 to
    // 210, 220 to 380 and 390 to 550.
    page->textCoin = k.Chip("Coins", root, {0, 1}, {196, 66}, {112, -66}, "coin", kGold);
    page->textKey = k.Chip("Keys", root, {0, 1}, {160, 66}, {300, -66}, "key", Color::White());
    page->textBox = k.Chip("Boxes", root, {0, 1}, {160, 66}, {470, -66}, "mysteryBox", Color::White());
    page->textTitleItem = k.Label("Title", root, {0.5f, 0.5f}, {640, 90}, {0, -250}, k.words, 58, kGold,
                                  TextAnchor::middleCenter);
    page->textNoteItem = k.Label("Note", root, {0.5f, 0.5f}, {600, 70}, {0, -330}, k.words, 30, kCream,
                                 TextAnchor::middleCenter);
    engine::Image* call = k.Picture("Status", root, {0.5f, 0}, {520, 100}, {0, 180}, "pill", kChip);
    page->textStatus = k.Label("Text", &call->transform(), {0.5f, 0.5f}, {480, 80}, {0, 2}, k.words, 40,
                               Color::White(), TextAnchor::middleCenter);
    container->SetActive(false);
    return container;
}

} // namespace game
