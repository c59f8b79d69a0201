// The items of a segment: power-ups, stock items, keys, mission and letter spots, the balloon, the
// bonus road, reward boxes, the camera gate, the tunnel markers, and rows and arcs of coins. Every
// item carries a trigger on the default layer, for the runner's pick-up.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/runner/CharacterModels.h"
#include "game/runner/ItemInformation.h"
#include "game/runner/MoveToMagnet.h"
#include "game/shop/ChangeMeshHoverboard.h"
#include "game/world/ColourBlindCue.h"
#include "game/world/MeshKit.h"
#include "game/world/SegmentBuilder.h"
#include "game/world/TrackKinds.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec3;

// BuildItem and BuildAirborneItem use this for both the model's position and the trigger's centre,
// so the shape the player sees and the sphere that picks it up stay together. Change the two uses
// together.
constexpr float kItemHeight = 1.3f; // model centre above the item's base
constexpr float kCoinHeight = 1.2f;

/// The spinning model of an item kind (none for the kinds whose model is made at arming).
engine::MeshRef ItemModel(TypeItems type, const LookSpec& look) {
    // Parts are placed around the model's own centre, which the callers lift by kItemHeight. The
    // ground is therefore at y = -1.3 here, not at 0. The balloon is the exception, because
    // BuildItem places it without the lift and its parts are measured from the item's base.
    MeshKit kit;
    const Color gold{1.0f, 0.80f, 0.18f}, silver{0.85f, 0.88f, 0.92f}, dark{0.18f, 0.18f, 0.22f};
    switch (type) {
    case TypeItems::key:
        kit.Cylinder({0, 0.35f, 0}, 0.38f, 0.14f, {0.25f, 0.7f, 1.0f}, 10, {90, 0, 0});
        kit.Box({0, -0.25f, 0}, {0.16f, 0.9f, 0.14f}, {0.25f, 0.7f, 1.0f});
        kit.Box({0.16f, -0.55f, 0}, {0.25f, 0.12f, 0.14f}, {0.25f, 0.7f, 1.0f});
        break;
    case TypeItems::sneaker:
        kit.Box({0, -0.1f, 0.1f}, {0.55f, 0.45f, 1.0f}, {0.45f, 0.9f, 0.25f});
        kit.Box({0, -0.35f, 0.1f}, {0.6f, 0.14f, 1.1f}, Color::White());
        kit.Box({0, 0.25f, -0.25f}, {0.5f, 0.4f, 0.35f}, {0.45f, 0.9f, 0.25f});
        break;
    case TypeItems::magnet:
        for (float x : {-0.35f, 0.35f}) {
            kit.Box({x, 0.05f, 0}, {0.28f, 0.8f, 0.3f}, {0.92f, 0.2f, 0.25f});
            kit.Box({x, -0.45f, 0}, {0.3f, 0.22f, 0.32f}, silver);
        }
        // The bar closes the horseshoe flush with the legs: each leg's outer face is at 0.35 +
        // 0.14 = 0.49, and half of 0.98 is also 0.49.
        kit.Box({0, 0.5f, 0}, {0.98f, 0.3f, 0.3f}, {0.92f, 0.2f, 0.25f});
        break;
    case TypeItems::jetpack:
        for (float x : {-0.28f, 0.28f}) {
            kit.Cylinder({x, 0, 0}, 0.24f, 0.9f, {1.0f, 0.55f, 0.1f}, 8);
            kit.Cone({x, -0.6f, 0}, 0.2f, 0.3f, dark, 8, {180, 0, 0});
        }
        kit.Box({0, 0.1f, 0.2f}, {0.7f, 0.6f, 0.2f}, silver);
        break;
    case TypeItems::trampoline:
        kit.Cylinder({0, -0.85f, 0}, 1.3f, 0.2f, {0.2f, 0.85f, 0.75f}, 12);
        kit.Cylinder({0, -0.73f, 0}, 1.05f, 0.06f, {0.15f, 0.2f, 0.3f}, 12);
        // Gives four legs at 0, 90, 180 and 270 degrees. Each is 0.4 high around y = -1.1, so it
        // runs from -1.3 to -0.9: its foot meets the ground once the model is lifted by 1.3, and
        // its top is sunk into the pad.
        for (float a = 0; a < 360; a += 90)
            kit.Box({std::cos(a * engine::kDeg2Rad) * 1.1f, -1.1f, std::sin(a * engine::kDeg2Rad) * 1.1f},
                    {0.15f, 0.4f, 0.15f}, dark);
        break;
    case TypeItems::xpoint:
        kit.Box({0, 0, 0}, {1.0f, 0.28f, 0.2f}, {1.0f, 0.85f, 0.15f}, {0, 0, 45});
        kit.Box({0, 0, 0}, {1.0f, 0.28f, 0.2f}, {1.0f, 0.85f, 0.15f}, {0, 0, -45});
        kit.Sphere({0, 0, 0}, 0.55f, Shade(gold, 1.1f), 6, {1, 1, 0.35f});
        break;
    case TypeItems::hoverboard:
        kit.Box({0, 0, 0}, {0.55f, 0.12f, 1.5f}, {0.6f, 0.4f, 0.95f}, {0, 0, 20});
        kit.Box({0, 0.07f, 0}, {0.3f, 0.04f, 1.3f}, {1.0f, 0.85f, 0.2f}, {0, 0, 20});
        break;
    case TypeItems::scoreBooster:
        kit.Sphere({0, 0, 0}, 0.5f, {0.95f, 0.45f, 0.8f}, 6, {1, 1.3f, 1});
        break;
    case TypeItems::headStart:
        kit.Cone({0, 0.35f, 0}, 0.45f, 0.6f, {0.3f, 0.5f, 1.0f}, 6);
        kit.Box({0, -0.2f, 0}, {0.35f, 0.6f, 0.35f}, {0.3f, 0.5f, 1.0f});
        break;
    case TypeItems::mysteryBox:
        kit.Box({0, 0, 0}, {0.9f, 0.9f, 0.9f}, {0.72f, 0.46f, 0.24f});
        for (float y : {-0.3f, 0.3f}) kit.Box({0, y, 0}, {0.95f, 0.12f, 0.95f}, gold);
        kit.Box({0, 0, 0}, {0.2f, 0.95f, 0.95f}, gold);
        break;
    case TypeItems::hoverbike:
        kit.Box({0, 0, 0}, {0.5f, 0.3f, 1.4f}, {0.25f, 0.35f, 0.95f});
        // The 90 degree turn about z lays each cylinder's axis across the track, so the wheels
        // roll along z.
        for (float z : {-0.55f, 0.55f}) kit.Cylinder({0, -0.2f, z}, 0.3f, 0.2f, dark, 10, {0, 0, 90});
        kit.Box({0, 0.35f, -0.5f}, {0.7f, 0.1f, 0.1f}, silver);
        break;
    case TypeItems::balloon:
        kit.Sphere({0, 3.2f, 0}, 2.0f, {1.0f, 0.35f, 0.5f}, 10, {1, 1.15f, 1});
        for (float a = 0; a < 360; a += 60)
            kit.Box({std::cos(a * engine::kDeg2Rad) * 1.5f, 3.2f, std::sin(a * engine::kDeg2Rad) * 1.5f},
                    {0.45f, 3.2f, 0.45f}, {1.0f, 0.9f, 0.35f}, {0, -a, 0});
        kit.Box({0, 0.2f, 0}, {1.1f, 0.8f, 1.1f}, {0.6f, 0.4f, 0.25f});
        for (float x : {-0.45f, 0.45f}) kit.Box({x, 1.1f, 0}, {0.05f, 1.4f, 0.05f}, dark);
        break;
    case TypeItems::roadBonus:
        // The pad's accent is the one colour in this function that comes from the look. It is why
        // BuildItem has the look's name in its mesh key.
        kit.Cylinder({0, -0.95f, 0}, 1.6f, 0.12f, look.accent, 12);
        for (int i = 0; i < 4; ++i) {
            // Each band is narrower and taller than the last, giving a stepped arch. For i = 0 the
            // posts run from -0.6 to 0.6 and the bar sits at 0.6; for i = 3, r is 0.7, the posts
            // run from -0.6 to 1.8 and the bar sits at 1.8. The factors 0.2 and 0.4 keep the feet
            // level, so change them together.
            const float r = 1.6f - i * 0.3f;
            const Color band[] = {
                {1.0f, 0.35f, 0.45f}, {1.0f, 0.75f, 0.2f}, {0.35f, 0.85f, 0.45f}, {0.35f, 0.6f, 1.0f}};
            kit.Box({0, 0.6f + 0.4f * i, 0}, {2 * r, 0.22f, 0.22f}, band[i]);
            kit.Box({-r, 0.0f + 0.2f * i, 0}, {0.22f, 1.2f + 0.4f * i, 0.22f}, band[i]);
            kit.Box({r, 0.0f + 0.2f * i, 0}, {0.22f, 1.2f + 0.4f * i, 0.22f}, band[i]);
        }
        break;
    case TypeItems::boxBonus:
        kit.Box({0, -0.15f, 0}, {1.4f, 0.9f, 1.0f}, {0.75f, 0.45f, 0.2f});
        kit.Box({0, 0.45f, 0}, {1.45f, 0.35f, 1.05f}, {0.85f, 0.55f, 0.25f});
        for (float x : {-0.55f, 0.55f}) kit.Box({x, 0.1f, 0}, {0.14f, 1.3f, 1.1f}, gold);
        kit.Box({0, 0.15f, -0.52f}, {0.3f, 0.3f, 0.06f}, gold);
        break;
    default:
        // A null mesh is a normal result, and both callers test for it. BuildItem then adds no
        // "Model" child and leaves meshShow alone, while BuildAirborneItem still makes the child
        // but gives it no renderer.
        return nullptr;
    }
    return kit.Build();
}

/// An item's armed root: an `ItemInformation` and its pick-up trigger.
engine::GameObject* ItemRoot(SegmentBuildContext& c, engine::GameObject* parent, const char* name, Vec3 at,
                             TypeItems type) {
    // No collider is added here. Each caller adds the trigger that fits its item: a sphere for
    // items and coins, a box across the road for the gate and the tunnel markers.
    engine::GameObject* root = c.Object(name, parent, at);
    auto* item = root->AddComponent<ItemInformation>();
    item->typeItem = type;
    return root;
}

/// The pattern of an item's colour-blind cue: spokes by kind (0, a ring, for the mystery box); -1
/// for the kinds whose shape alone stands out (pads, arches, the balloon, reward boxes).
int CueSpokes(TypeItems type) {
    switch (type) {
    case TypeItems::key:
        return 1;
    case TypeItems::sneaker:
        return 2;
    case TypeItems::magnet:
        return 3;
    case TypeItems::jetpack:
        return 4;
    case TypeItems::xpoint:
        return 5;
    case TypeItems::hoverboard:
        return 6;
    case TypeItems::scoreBooster:
        return 7;
    case TypeItems::headStart:
        return 8;
    case TypeItems::hoverbike:
        return 3 + 8; // three spokes in a ring
    case TypeItems::mysteryBox:
        return 0;
    default:
        // Zero is a real pattern, the plain ring, so "no cue" has to be negative and the caller
        // must test for >= 0 rather than for non-zero.
        return -1;
    }
}

} // namespace

engine::GameObject* BuildItem(const PlacementSpec& p, SegmentBuildContext& c) {
    const KindInfo* kind = FindKind(p.kind);
    // A kind that is not in the table still yields a working item, treated as a key, instead of a
    // null dereference.
    const TypeItems type = kind ? kind->item : TypeItems::key;
    engine::GameObject* root = ItemRoot(c, c.PieceParent(), "Item", {p.X(), p.y, c.LocalZ(p.z)}, type);
    auto* item = root->GetComponent<ItemInformation>();
    if (!item) return root;
    item->percentShow = p.percentShow;
    item->heightItem = p.heightItem;
    const bool big = type == TypeItems::balloon;
    auto* trigger = root->AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    // The balloon's sphere covers y from 0.5 to 5.5. Its top matches the envelope, which ends at
    // 3.2 + 2.0 * 1.15 = 5.5, and its lower end reaches down into the basket, so a runner on the
    // track can touch it.
    trigger->center = {0, big ? 3.0f : kItemHeight, 0};
    trigger->radius = big ? 2.5f : 1.2f;
    const engine::MeshRef& mesh = c.assets.Mesh("item/" + std::string(p.kind) + "/" + c.look.name,
                                                [&] { return ItemModel(type, c.look); });
    if (mesh) {
        // The model is a child, so it can turn and vanish without moving the root or its trigger.
        // The cue's offset further down cancels this lift: 1.3 + 0.05 - 1.3 puts it 0.05 above the
        // item's base.
        engine::GameObject* model = c.Object("Model", root, {0, big ? 0.0f : kItemHeight, 0});
        // The last argument keeps the model out of the segment's merged mesh. A merged part could
        // not spin or disappear when the item is picked up.
        c.Draw(model, mesh, c.materials.lit, false);
        item->meshShow = model;
        // Under the model, turning with it and gone with it when picked up.
        if (const int spokes = CueSpokes(type); spokes >= 0)
            AddColourBlindCue(model, c, CueShape::item, {0, 0.05f - kItemHeight, 0}, 1.6f, true, spokes);
        // Pads and arches stand still; the balloon turns slowly.
        if (type == TypeItems::trampoline || type == TypeItems::roadBonus) item->speedRotate = 0;
        // The pick-up looks like the board the player rides.
        if (type == TypeItems::hoverboard) {
            engine::Engine& engine = engine::Engine::Current();
            const RunnerTemplates boards = BuildRunnerTemplates(engine, LoadCharacterCatalogue());
            model->AddComponent<AddChangeMesh>()->objectCheck = ChosenBoardTemplate(engine, boards.boards);
        }
        // Kinds given no speed in this function keep the default rotation of ItemInformation.
        if (big) item->speedRotate = 15;
    }
    return root;
}

engine::GameObject* BuildGate(const PlacementSpec& p, SegmentBuildContext& c) {
    // x is fixed at 0 instead of coming from the spec, because the gate spans the whole road and
    // must be met in every lane.
    engine::GameObject* root =
        ItemRoot(c, c.PieceParent(), "CameraGate", {0, p.y, c.LocalZ(p.z)}, TypeItems::nextGate);
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = {0, 3, 0};
    // With its centre at y = 3 and a height of 6, the box reaches from the road up to 6, over the
    // full road width, so neither changing lane nor an ordinary jump avoids it.
    trigger->size = {2 * kRoadHalfWidth, 6, 1};
    // The posts stand clear of the road: their centres are 0.6 outside its edge and they are 0.8
    // wide, which leaves 0.2 between the edge and the inner face. The beam overhangs their outer
    // faces by another 0.2.
    const engine::MeshRef& mesh = c.assets.Mesh("gate/" + c.look.name, [&] {
        MeshKit kit;
        for (float x : {-kRoadHalfWidth - 0.6f, kRoadHalfWidth + 0.6f})
            kit.Box({x, 4.5f, 0}, {0.8f, 9, 0.8f}, c.look.trim);
        kit.Box({0, 9.2f, 0}, {2 * kRoadHalfWidth + 2.4f, 1.0f, 0.9f}, c.look.accent);
        kit.Box({0, 8.2f, -0.2f}, {6, 1.2f, 0.3f}, c.look.barrier);
        return kit.Build();
    });
    c.Draw(c.Object("Arch", root), mesh, c.materials.lit, true);
    // Where the camera looks while the runner passes the gate: up and ahead, over the track.
    if (auto* item = root->GetComponent<ItemInformation>())
        item->pointFllow = c.Object("PointFollow", root, {0, 9, 24});
    return root;
}

// A marker is a bare trigger with nothing drawn. It reads only the kind and z of its spec, which
// is why BuildTunnel can pass specs with just those two fields filled in.
engine::GameObject* BuildMarker(const PlacementSpec& p, SegmentBuildContext& c) {
    const KindInfo* kind = FindKind(p.kind);
    engine::GameObject* root = ItemRoot(c, c.displays, p.kind == "startTunner" ? "TunnelStart" : "TunnelEnd",
                                        {0, 0, c.LocalZ(p.z)}, kind ? kind->item : TypeItems::startTunner);
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = {0, 4, 0};
    trigger->size = {2 * kRoadHalfWidth, 8, 1};
    return root;
}

// One mesh serves the coin rows and the airborne coins. The key holds no look name because the
// colours are fixed; if a look colour is ever used here, the name must go into the key.
static engine::MeshRef CoinMesh(TrackAssets& assets) {
    return assets.Mesh("coin", [] {
        MeshKit kit;
        kit.Cylinder({0, 0, 0}, 0.62f, 0.16f, {0.93f, 0.62f, 0.08f}, 10, {90, 0, 0});
        // Each inner part is thicker than the one around it (0.16, 0.2, then 0.22), so it stands
        // out on both faces and does not flicker against a surface at the same depth.
        kit.Cylinder({0, 0, 0}, 0.44f, 0.2f, {1.0f, 0.86f, 0.25f}, 10, {90, 0, 0});
        kit.Box({0, 0, 0}, {0.12f, 0.5f, 0.22f}, {1.0f, 0.96f, 0.65f});
        return kit.Build();
    });
}

// Works without a segment context: it creates its objects directly through the engine, under the
// parent it is given. The result mirrors what BuildItem and BuildCoinGroup make, with heightItem
// set.
engine::GameObject* BuildAirborneItem(TypeItems type, TrackAssets& assets, const LookSpec& look,
                                      engine::Transform* parent) {
    engine::Engine& engine = engine::Engine::Current();
    const LookMaterials& materials = assets.Materials(look);
    engine::GameObject* root = engine.CreateObject(type == TypeItems::coin ? "HighCoin" : "HighItem", parent);
    auto* item = root->AddComponent<ItemInformation>();
    item->typeItem = type;
    item->heightItem = true;
    auto* trigger = root->AddComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    const bool coin = type == TypeItems::coin;
    if (coin) root->AddComponent<MoveToMagnet>()->SetEnabled(false);
    trigger->center = {0, coin ? kCoinHeight : kItemHeight, 0};
    trigger->radius = coin ? 0.9f : 1.2f;
    // The coin mesh comes from the shared assets, but any other kind is built anew on each call.
    // The local reference is then moved into the renderer, so it must not be used after that.
    engine::MeshRef mesh = coin ? CoinMesh(assets) : ItemModel(type, look);
    engine::GameObject* model = engine.CreateObject(coin ? "CoinMesh" : "Model", &root->transform());
    model->transform().SetLocalPosition({0, coin ? kCoinHeight : kItemHeight, 0});
    if (mesh)
        model->AddComponent<engine::MeshRenderer>(std::move(mesh), coin ? materials.glow : materials.lit);
    item->meshShow = model;
    item->speedRotate = coin ? 180 : 50;
    // Handed back switched off, so it can be prepared ahead of time. The caller has to activate it
    // before it can be seen or picked up.
    root->SetActive(false);
    return root;
}

engine::GameObject* BuildCoinGroup(const CoinSpec& coins, SegmentBuildContext& c, bool alternate) {
    // The row is given no position, so each coin below carries its full place in the segment. The
    // flag only decides which group the row hangs under. A count of zero still returns a row, just
    // an empty one.
    engine::GameObject* row = c.Object("CoinRow", alternate ? c.coinInsteads : c.coinDisplays);
    const engine::MeshRef mesh = CoinMesh(c.assets);
    for (int i = 0; i < coins.count; ++i) {
        // Coins run forward from the authored start: with z = 10 and a spacing of 2, the coin at i
        // = 3 is at 16. Lift(i) adds the height that bends a row into an arc.
        const float z = coins.z + static_cast<float>(i) * coins.spacing;
        engine::GameObject* coin =
            ItemRoot(c, row, "Coin", {coins.X(), coins.y + coins.Lift(i), c.LocalZ(z)}, TypeItems::coin);
        auto* trigger = coin->AddComponent<engine::SphereCollider>();
        trigger->isTrigger = true;
        trigger->center = {0, kCoinHeight, 0};
        // Wider than the coin's own radius of 0.62, so a near pass still collects it.
        trigger->radius = 0.9f;
        // Its mover to the magnet, made with it and off until a magnet pulls it.
        coin->AddComponent<MoveToMagnet>()->SetEnabled(false);
        engine::GameObject* model = c.Object("CoinMesh", coin, {0, kCoinHeight, 0});
        // Unlit, so coins shine the same gold by day, at sunset and at night.
        c.Draw(model, mesh, c.materials.glow, false);
        if (auto* item = coin->GetComponent<ItemInformation>()) {
            item->meshShow = model;
            item->speedRotate = 180;
        }
    }
    return row;
}

} // namespace game
