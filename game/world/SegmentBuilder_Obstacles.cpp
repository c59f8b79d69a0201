// The obstacles and fixed structures of a segment: hurdles, roll-under bars, fences with lamps,
// standing and oncoming trains with their lights, ramps onto the roofs, walls, tunnels and the
// roadside signals.
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/runner/BarrierController.h"
#include "game/runner/BarrierInformation.h"
#include "game/world/ChangeLightFence.h"
#include "game/world/ColourBlindCue.h"
#include "game/world/MeshKit.h"
#include "game/world/SegmentBuilder.h"
#include "game/world/TrackKinds.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec3;

/// The armed root of an obstacle: a `BarrierController` with the authored fields.
engine::GameObject* ObstacleRoot(const PlacementSpec& p, SegmentBuildContext& c, const char* name,
                                 float length) {
    engine::GameObject* root = c.Object(name, c.PieceParent(), {p.X(), p.y, c.LocalZ(p.z)});
    auto* b = root->AddComponent<BarrierController>();
    // The length comes from the caller, not from the spec, because the spec's length is optional
    // and each builder has its own default.
    b->lengthBarrier = length;
    b->percentShow = p.percentShow;
    b->percentPlay = p.percentPlay;
    b->distancePlay = p.distancePlay;
    b->farMoreHide = p.farMoreHide;
    return root;
}

/// The obstacle's collider with its description.
BarrierInformation* Body(engine::GameObject* root, SegmentBuildContext& c, Vec3 center, Vec3 size,
                         Vec3 euler = {}) {
    engine::GameObject* body = c.BoxBody(root, "Body", center, size, "Zel-Barrier", euler);
    // The collider sits on a child, so whatever touches it finds this component first.
    // parentBarrier leads from there to the root, where the BarrierController is. Callers use the
    // returned pointer to set flags such as typeBarrier.
    auto* info = body->AddComponent<BarrierInformation>();
    info->parentBarrier = root;
    return info;
}

/// A lamp that cycles red, green and yellow on its own timer.
void Lamp(engine::GameObject* parent, SegmentBuildContext& c, Vec3 at, float size) {
    // A unit cube under one key serves lamps of any size, since the size is applied as the
    // object's scale. The fence passes 0.32 and the signal 0.42.
    const engine::MeshRef& mesh = c.assets.Mesh("lamp", [] {
        MeshKit kit;
        kit.Box({0, 0, 0}, {1, 1, 1}, Color::White());
        return kit.Build();
    });
    engine::GameObject* lamp = c.Object("Lamp", parent, at);
    lamp->transform().SetLocalScale({size, size, size * 0.6f});
    // Drawn on its own, not merged, because ChangeLightFence needs a renderer whose material it
    // can swap. Red is just the starting colour.
    c.Draw(lamp, mesh, c.materials.lightRed, false);
    auto* cycle = lamp->AddComponent<ChangeLightFence>();
    cycle->lightRed = c.materials.lightRed;
    cycle->lightGreen = c.materials.lightGreen;
    cycle->lightYellow = c.materials.lightYellow;
}

// Splits the board into five equal stripes, with colour a on both ends. For a width of 4.4 each
// stripe is 0.88 wide and the centres are -1.76, -0.88, 0, 0.88 and 1.76. BuildBarrierLow and
// BuildBarrierHigh pass the two colours in opposite order, so the boards differ at a glance.
void StripedBoard(MeshKit& kit, float y, float height, float width, float depth, Color a, Color b) {
    const int stripes = 5;
    for (int i = 0; i < stripes; ++i) {
        const float w = width / stripes;
        kit.Box({-width * 0.5f + w * (i + 0.5f), y, 0}, {w, height, depth}, i % 2 ? b : a);
    }
}

} // namespace

engine::GameObject* BuildBarrierLow(const PlacementSpec& p, SegmentBuildContext& c) {
    const float width = p.width.value_or(4.4f);
    // The length goes to the controller alone; mesh and collider depth stay the same whatever it
    // is. Width, in contrast, shapes both the mesh and the collider.
    engine::GameObject* root = ObstacleRoot(p, c, "BarrierLow", p.length.value_or(1.2f));
    char key[64];
    // The key names what the mesh depends on, the look and the width. It must fit in 63
    // characters, as snprintf cuts off the rest and the width comes last.
    std::snprintf(key, sizeof key, "barrierLow/%s/%.1f", c.look.name.c_str(), static_cast<double>(width));
    const engine::MeshRef& mesh = c.assets.Mesh(key, [&] {
        MeshKit kit;
        const Color post = Shade(c.look.barrierStripe, 0.7f);
        for (float x : {-width * 0.5f + 0.2f, width * 0.5f - 0.2f}) {
            kit.Box({x, 0.8f, 0}, {0.25f, 1.6f, 0.25f}, post);
            kit.Box({x, 0.05f, 0}, {0.5f, 0.1f, 0.9f}, Shade(post, 0.8f));
        }
        StripedBoard(kit, 1.2f, 0.7f, width, 0.22f, c.look.barrier, c.look.barrierStripe);
        kit.Box({0, 0.45f, 0}, {width - 0.4f, 0.14f, 0.16f}, post);
        return kit.Build();
    });
    c.Draw(c.Object("Mesh", root), mesh, c.materials.lit, true);
    AddColourBlindCue(root, c, CueShape::jump, {0, 1.2f, -0.2f}, 1.1f);
    // The box runs from the road to 1.6, the top of the posts, so that is the height a jump has to
    // clear. It is deeper than the board, 0.6 against 0.22.
    Body(root, c, {0, 0.8f, 0}, {width, 1.6f, 0.6f});
    return root;
}

engine::GameObject* BuildBarrierHigh(const PlacementSpec& p, SegmentBuildContext& c) {
    const float width = p.width.value_or(4.4f);
    engine::GameObject* root = ObstacleRoot(p, c, "BarrierHigh", p.length.value_or(1.2f));
    char key[64];
    std::snprintf(key, sizeof key, "barrierHigh/%s/%.1f", c.look.name.c_str(), static_cast<double>(width));
    const engine::MeshRef& mesh = c.assets.Mesh(key, [&] {
        MeshKit kit;
        const Color post = Shade(c.look.barrierStripe, 0.65f);
        for (float x : {-width * 0.5f + 0.15f, width * 0.5f - 0.15f})
            kit.Box({x, 1.7f, 0}, {0.3f, 3.4f, 0.3f}, post);
        StripedBoard(kit, 2.45f, 1.5f, width, 0.25f, c.look.barrierStripe, c.look.barrier);
        kit.Box({0, 3.3f, 0}, {width, 0.2f, 0.35f}, post);
        // The lowest part between the posts: its underside is at 1.54, just above the collider's
        // lower edge at 2.45 - 0.95 = 1.5. If the rail or the collider moves, keep the visible gap
        // and the real one in step.
        kit.Box({0, 1.6f, 0}, {width, 0.12f, 0.3f}, post);
        return kit.Build();
    });
    c.Draw(c.Object("Mesh", root), mesh, c.materials.lit, true);
    AddColourBlindCue(root, c, CueShape::roll, {0, 2.45f, -0.2f}, 1.4f);
    // Only the board blocks: a rolling runner passes under its lower edge.
    Body(root, c, {0, 2.45f, 0}, {width, 1.9f, 0.6f});
    return root;
}

engine::GameObject* BuildFence(const PlacementSpec& p, SegmentBuildContext& c) {
    const float width = p.width.value_or(4.4f);
    engine::GameObject* root = ObstacleRoot(p, c, "Fence", p.length.value_or(1.0f));
    const engine::MeshRef& mesh = c.assets.Mesh("fence/" + c.look.name, [&] {
        MeshKit kit;
        const Color wood = c.look.barrier, dark = Shade(c.look.barrier, 0.7f);
        for (float x : {-width * 0.5f + 0.2f, 0.0f, width * 0.5f - 0.2f})
            kit.Box({x, 0.75f, 0}, {0.3f, 1.5f, 0.3f}, dark);
        for (float y : {0.45f, 0.95f, 1.3f}) kit.Box({0, y, 0}, {width, 0.18f, 0.16f}, wood);
        kit.Box({-width * 0.5f + 0.2f, 1.75f, 0}, {0.45f, 0.5f, 0.45f}, Shade(c.look.barrierStripe, 0.5f));
        return kit.Build();
    });
    c.Draw(c.Object("Mesh", root), mesh, c.materials.lit, true);
    // Sits in the housing on top of the left post. The housing's front is at z = -0.225 and the
    // lamp reaches to about -0.3, so the light shows on the side the runner comes from.
    Lamp(root, c, {-width * 0.5f + 0.2f, 1.8f, -0.2f}, 0.32f);
    AddColourBlindCue(root, c, CueShape::jump, {0, 0.8f, -0.3f}, 1.0f);
    // The box stops at 1.4 and leaves out the lamp housing, which rises to 2.0, so a runner who
    // clears the rails is not caught by the lamp.
    Body(root, c, {0, 0.7f, 0}, {width, 1.4f, 0.5f});
    return root;
}

engine::GameObject* BuildTrain(const PlacementSpec& p, SegmentBuildContext& c) {
    const KindInfo* kind = FindKind(p.kind);
    // Length, speed and horn are resolved the same way: the authored value first, then the default
    // of the kind, then a plain fallback of 30, 0 and no horn.
    const float length = p.length.value_or(kind ? kind->length : 30);
    const float speed = p.speed.value_or(kind ? kind->speed : 0);
    const bool horn = p.horn.value_or(kind && kind->horn);
    engine::GameObject* root = ObstacleRoot(p, c, speed < 0 ? "TrainMoving" : "Train", length);
    auto* b = root->GetComponent<BarrierController>();
    if (!b) return root;
    // The sign matters: a negative speed means an oncoming train. It also decides the object's
    // name, whether the mesh is merged and which cue is shown.
    b->speedMove = speed;
    if (horn) b->audioHorn = c.assets.Horn();

    // The colour comes from the noise of this piece's index, so a rebuilt segment gets the same
    // train. With four colours, a noise of 0.5 gives index 2. The clamp on the next step covers a
    // noise of exactly 1, which would give 4.
    const int colourIndex =
        static_cast<int>(c.Noise(c.pieceIndex) * static_cast<float>(c.look.trains.size()));
    const Color body = c.look.trains[std::min<size_t>(colourIndex, c.look.trains.size() - 1)];
    char key[96];
    std::snprintf(key, sizeof key, "train/%s/%.1f/%d", c.look.name.c_str(), static_cast<double>(length),
                  colourIndex);
    const engine::MeshRef& mesh = c.assets.Mesh(key, [&] {
        MeshKit kit;
        const float half = length * 0.5f;
        const Color dark{0.16f, 0.16f, 0.19f};
        // Wheels and bogies, the body, the roof, the stripe and the windows, the cab front.
        for (float z : {-half + 3.0f, half - 3.0f}) {
            kit.Box({0, 0.35f, z}, {3.4f, 0.5f, 3.6f}, dark);
            for (float dz : {-1.1f, 1.1f})
                for (float x : {-1.55f, 1.55f})
                    kit.Cylinder({x, 0.45f, z + dz}, 0.42f, 0.3f, Shade(dark, 1.6f), 8, {0, 0, 90});
        }
        kit.Box({0, 2.6f, 0}, {4.2f, 4.2f, length - 0.2f}, body);
        // The roof ends at 4.85 + 0.15 = 5.0, which is also the top of the collider made below. A
        // runner on the train stands on that collider, so the two heights must stay equal or the
        // feet will sink or float.
        kit.Box({0, 4.85f, 0}, {3.8f, 0.3f, length - 0.8f}, Shade(body, 1.15f));
        for (float side : {-1.0f, 1.0f}) {
            kit.Box({side * 2.12f, 1.75f, 0}, {0.06f, 0.45f, length - 0.6f}, c.look.trainStripe);
            // For a length of 30 the windows start at -12.5 and step by 3 up to 11.5, nine on each
            // side. The limits keep them clear of both ends whatever the length.
            for (float z = -half + 2.5f; z < half - 2.0f; z += 3.0f)
                kit.Box({side * 2.12f, 3.45f, z}, {0.06f, 0.95f, 1.8f}, c.look.window);
        }
        kit.Box({0, 3.45f, -half + 0.05f}, {3.2f, 1.1f, 0.12f}, c.look.window);
        kit.Box({0, 1.6f, -half + 0.05f}, {3.6f, 0.5f, 0.14f}, c.look.trainStripe);
        kit.Box({0, 0.75f, -half - 0.25f}, {3.6f, 0.5f, 0.5f}, dark);
        return kit.Build();
    });
    // Oncoming trains move: they draw on their own rather than in the segment's merged mesh.
    c.Draw(c.Object("Mesh", root), mesh, c.materials.lit, speed >= 0);

    // Headlights, switched on with the horn.
    engine::GameObject* lights = c.Object("Lights", root, {0, 0, -length * 0.5f - 0.1f});
    // One mesh fits trains of any length, because the parent object is already placed at the front
    // end.
    const engine::MeshRef& lamp = c.assets.Mesh("headlight", [] {
        MeshKit kit;
        for (float x : {-1.3f, 1.3f}) kit.Box({x, 1.15f, 0}, {0.7f, 0.45f, 0.12f}, Color::White());
        kit.Box({0, 4.55f, 0}, {0.9f, 0.3f, 0.12f}, Color::White());
        return kit.Build();
    });
    c.Draw(lights, lamp, c.materials.headlight, false);
    // The lights are a separate, unmerged object so the controller can switch them without
    // touching the train's body.
    b->listLights = lights;
    AddColourBlindCue(root, c, speed < 0 ? CueShape::oncoming : CueShape::changeLane,
                      {0, 2.4f, -length * 0.5f - 0.2f}, 2.2f);

    auto* info = Body(root, c, {0, 2.5f, 0}, {4.2f, 5.0f, length});
    info->supportSkis = true;
    return root;
}

engine::GameObject* BuildRamp(const PlacementSpec& p, SegmentBuildContext& c) {
    const RampShape shape(p.length.value_or(12));
    // The ramp is centred on its root: the slope runs from -half to deckStart and the flat deck
    // from there to half. A length of 12 with a deck of 2 would give half = 6 and deckStart = 4.
    const float half = shape.length * 0.5f, top = shape.top, deckStart = half - shape.deck;
    const float angle = std::atan(shape.Gradient());
    engine::GameObject* root = ObstacleRoot(p, c, "Ramp", shape.length);
    char key[64];
    std::snprintf(key, sizeof key, "ramp/%s/%.1f", c.look.name.c_str(), static_cast<double>(shape.length));
    const engine::MeshRef& mesh = c.assets.Mesh(key, [&] {
        MeshKit kit;
        const Color body = Shade(c.look.wall, 0.95f);
        kit.Wedge(0, 0, -half, deckStart, 4.2f, top, body);
        kit.Box({0, top * 0.5f, deckStart + shape.deck * 0.5f}, {4.2f, top, shape.deck}, Shade(body, 0.92f));
        // The length along the incline, longer than its run on the ground. The side rails need it
        // to reach from the foot of the slope to the deck.
        const float slope = std::hypot(shape.SlopeLength(), top);
        for (float side : {-1.0f, 1.0f}) {
            kit.Box({side * 2.0f, top * 0.5f + 0.12f, (deckStart - half) * 0.5f}, {0.18f, 0.1f, slope},
                    c.look.barrier, {-angle * engine::kRad2Deg, 0, 0});
            kit.Box({side * 2.0f, top + 0.06f, deckStart + shape.deck * 0.5f}, {0.18f, 0.1f, shape.deck},
                    c.look.barrier);
        }
        // Five cross strips, at 0.15, 0.35, 0.55, 0.75 and 0.95 of the way up. Height and z use
        // the same t, which keeps each strip on the incline.
        for (float t = 0.15f; t < 1.0f; t += 0.2f)
            kit.Box({0, top * t + 0.06f, -half + shape.SlopeLength() * t}, {3.8f, 0.08f, 0.5f},
                    c.look.barrierStripe, {-angle * engine::kRad2Deg, 0, 0});
        // The lip: a bright edge where the runner steps down onto the roof.
        kit.Box({0, top + 0.03f, half - 0.3f}, {4.2f, 0.08f, 0.6f}, c.look.accent);
        kit.Box({0, top - 0.25f, half - 0.05f}, {4.3f, 0.5f, 0.12f}, Shade(c.look.wall, 0.7f));
        return kit.Build();
    });
    c.Draw(c.Object("Mesh", root), mesh, c.materials.lit, true);

    // The slope: a deep block whose top face is the running surface, so a runner the track pushes
    // into it between steps is always pushed back out on top. Its hidden far corner stays inside
    // the flat top's block.
    const float depth = std::min(4.0f, shape.deck / std::sin(angle));
    // Points straight out of the slope. Moving the block's centre back along it by half the depth
    // puts the top face exactly through slopeMid. The far lower corner lands at deckStart + depth
    // * sin(angle), and the depth limit keeps that at or before half, the end of the deck.
    const Vec3 normal{0, std::cos(angle), -std::sin(angle)};
    const Vec3 slopeMid{0, top * 0.5f, (deckStart - half) * 0.5f};
    auto* slope =
        Body(root, c, slopeMid - normal * (depth * 0.5f), {4.2f, depth, std::hypot(shape.SlopeLength(), top)},
             {-angle * engine::kRad2Deg, 0, 0});
    slope->typeBarrier = TypeBarrier::neverFall;
    auto* deck = Body(root, c, {0, top * 0.5f, deckStart + shape.deck * 0.5f}, {4.2f, top, shape.deck});
    // Slope and deck are two colliders on one root and carry the same type, so the runner meets
    // the same rules when crossing the seam between them.
    deck->typeBarrier = TypeBarrier::neverFall;
    AddColourBlindCue(root, c, CueShape::runUp, {0, 0.05f, -half - 1.2f}, 2.0f, true);
    return root;
}

engine::GameObject* BuildWall(const PlacementSpec& p, SegmentBuildContext& c) {
    const float length = p.length.value_or(20), width = p.width.value_or(4.4f), height = 4.0f;
    engine::GameObject* root = ObstacleRoot(p, c, "Wall", length);
    char key[64];
    std::snprintf(key, sizeof key, "wall/%s/%.1f/%.1f", c.look.name.c_str(), static_cast<double>(length),
                  static_cast<double>(width));
    const engine::MeshRef& mesh = c.assets.Mesh(key, [&] {
        MeshKit kit;
        const Color face = Shade(c.look.wall, 0.9f);
        kit.Box({0, height * 0.5f, 0}, {width, height, length}, face);
        kit.Box({0, height + 0.1f, 0}, {width + 0.3f, 0.25f, length + 0.3f}, Shade(face, 1.15f));
        // For a length of 20 the bands are at -8.5, -4.5, -0.5, 3.5 and 7.5: the first three take
        // the stripe colour and the last two the barrier colour. They are 0.12 wider than the
        // wall, so they stand out on both sides.
        for (float z = -length * 0.5f + 1.5f; z < length * 0.5f; z += 4.0f)
            kit.Box({0, height * 0.5f, z}, {width + 0.12f, 0.5f, 1.2f},
                    z > 0 ? c.look.barrier : c.look.barrierStripe);
        kit.Box({0, height * 0.5f, -length * 0.5f - 0.05f}, {width * 0.7f, height * 0.6f, 0.1f},
                c.look.barrier);
        return kit.Build();
    });
    c.Draw(c.Object("Mesh", root), mesh, c.materials.lit, true);
    AddColourBlindCue(root, c, CueShape::changeLane, {0, height * 0.5f, -length * 0.5f - 0.15f}, 2.0f);
    auto* info = Body(root, c, {0, height * 0.5f, 0}, {width, height, length});
    info->isWallLeft = p.isWallLeft;
    info->isWallRight = p.isWallRight;
    return root;
}

engine::GameObject* BuildTunnel(const PlacementSpec& p, SegmentBuildContext& c) {
    const float length = p.length.value_or(30);
    const float z = c.LocalZ(p.z);
    // The side walls are centred at outer - 0.6 and are 1.6 thick, so their inner faces end up 0.2
    // outside the road edge.
    const float ceiling = kTunnelCeiling, outer = kRoadHalfWidth + 1.6f;
    // Built directly, without a key, because the tunnel's z is baked into the vertices. The mesh
    // fits this one place in this segment and could not be shared.
    MeshKit kit;
    const Color stone = Shade(c.look.wall, 0.8f), inner = Shade(c.look.wall, 0.55f);
    kit.Box({0, ceiling + 0.75f, z}, {2 * outer + 2, 1.5f, length}, stone);
    kit.Box({0, ceiling - 0.05f, z}, {2 * outer, 0.1f, length - 0.4f}, inner);
    for (float side : {-1.0f, 1.0f})
        kit.Box({side * (outer - 0.6f), ceiling * 0.5f, z}, {1.6f, ceiling, length}, inner);
    for (float end : {-1.0f, 1.0f}) {
        const float ez = z + end * (length * 0.5f - 0.6f);
        for (float side : {-1.0f, 1.0f})
            kit.Box({side * (outer + 0.2f), ceiling * 0.5f + 0.6f, ez}, {2.2f, ceiling + 1.2f, 1.4f}, stone);
        kit.Box({0, ceiling + 1.2f, ez}, {2 * outer + 4.2f, 2.2f, 1.4f}, Shade(stone, 1.1f));
        kit.Box({0, ceiling + 0.35f, ez - end * 0.72f}, {2 * outer - 1.0f, 0.5f, 0.06f}, c.look.accent);
    }
    engine::GameObject* shell = c.Object("Tunnel", c.staticGroup);
    c.Draw(shell, kit.Build(), c.materials.lit, true);
    MeshKit lights;
    // A length of 30 gives rows at -12, -6, 0, 6 and 12 from the tunnel's middle, each with three
    // lamps. They go in a second kit because they use the glow material.
    for (float lz = z - length * 0.5f + 3; lz < z + length * 0.5f - 2; lz += 6)
        for (float x : {-5.0f, 0.0f, 5.0f})
            lights.Box({x, ceiling - 0.15f, lz}, {1.4f, 0.12f, 0.5f}, {1.0f, 0.93f, 0.72f});
    c.Draw(c.Object("TunnelLights", c.staticGroup), lights.Build(), c.materials.glow, true);

    // The roof: a head start cannot be used under it.
    engine::GameObject* roof = c.BoxBody(c.colliders, "TunnelRoof", {0, ceiling + 0.75f, z},
                                         {2 * outer + 2, 1.5f, length}, "Zel-Barrier");
    auto* info = roof->AddComponent<BarrierInformation>();
    info->neverDestroy = true;
    // The tunnel has no root with a BarrierController, so the roof names itself as its parent and
    // the link is not left empty.
    info->parentBarrier = roof;

    PlacementSpec start;
    start.kind = "startTunner";
    // Taken from p.z and not from the local z above, because BuildMarker converts to segment space
    // itself. A tunnel at 50 with a length of 30 gets its markers at 35 and 65.
    start.z = p.z - length * 0.5f;
    PlacementSpec end;
    end.kind = "endTunner";
    end.z = p.z + length * 0.5f;
    BuildMarker(start, c);
    BuildMarker(end, c);
    // Null is the normal result: shell, lights, roof and markers hang under different groups and
    // no single object stands for them. BuildSignal returns null too, so callers must not rely on
    // a root.
    return nullptr;
}

engine::GameObject* BuildSignal(const PlacementSpec& p, SegmentBuildContext& c) {
    // Signals are decoration: they get no controller and no collider, and hang with the roadside
    // objects instead of the obstacles.
    engine::GameObject* root = c.Object("Signal", c.twoSide, {p.X(), p.y, c.LocalZ(p.z)});
    const engine::MeshRef& mesh = c.assets.Mesh("signal/" + c.look.name, [&] {
        MeshKit kit;
        const Color metal{0.22f, 0.23f, 0.27f};
        kit.Cylinder({0, 3.0f, 0}, 0.18f, 6.0f, metal, 8);
        kit.Box({0, 5.4f, -0.1f}, {0.9f, 1.8f, 0.5f}, Shade(metal, 0.8f));
        kit.Box({0, 0.15f, 0}, {0.8f, 0.3f, 0.8f}, metal);
        return kit.Build();
    });
    c.Draw(root, mesh, c.materials.lit, true);
    Lamp(root, c, {0, 5.8f, -0.4f}, 0.42f);
    return nullptr;
}

} // namespace game
