// The demonstration scene.
//
// [SECTION] Behaviours   [SECTION] Town   [SECTION] Scene
#include "DemoScene.h"

#include <cmath>
#include <vector>

#include "DemoUi.h"
#include "engine/core/Engine.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/WorldBend.h"

using namespace engine;

namespace {

// Builds a looping street that slides past a runner who stays at the origin. BuildDemo makes the
// shared materials and meshes, has BuildSegment lay out nine stretches of town, then adds the
// runner, the sky and the user interface. From then on the behaviours carry the motion: DemoTrack
// moves and recycles the segments and switches coins off and on, while DemoRunner, DemoSpin and
// DemoSky animate from the engine's clock. The camera, the runner and the test crate are not
// children of a segment, so the town moves past them. The behaviours reach other objects through
// Ref handles filled during the build and test them before use.
constexpr float kSegmentLength = 30.0f;
constexpr int kSegments = 9;
// Serves twice: segment 0 starts here, and a segment is recycled once its far end has passed this
// line. It has to stay behind the camera, which stands at z = -14, or segments would vanish in
// view.
constexpr float kTrackStart = -15.0f;
constexpr float kLaneX[3] = {-2.5f, 0.0f, 2.5f};
constexpr float kSpeed = 12.0f; // metres per second the town moves towards the camera

constexpr Color kGrass = Color::Hex(0x8cc84b);
constexpr Color kGravel = Color::Hex(0xb3a393), kWood = Color::Hex(0x8d6242), kRail = Color::Hex(0xc9ced6);
constexpr Color kCrate = Color::Hex(0xff9a3c);
constexpr Color kFog{0.80f, 0.90f, 0.98f}, kZenith{0.26f, 0.55f, 0.93f};
constexpr Color kWalls[] = {Color::Hex(0xff8a65), Color::Hex(0xffd54f), Color::Hex(0x4db6ac),
                            Color::Hex(0x64b5f6), Color::Hex(0xba68c8), Color::Hex(0xfff3e0),
                            Color::Hex(0xaed581)};
constexpr Color kRoofs[] = {Color::Hex(0xd84343), Color::Hex(0x6d4c41), Color::Hex(0x455a64),
                            Color::Hex(0xef6c00)};

// The crate the render test looks at: on the right lane, a little ahead of the runner.
constexpr Vec3 kCratePosition{2.5f, 0.8f, 17.0f}, kCrateSize{1.6f, 1.6f, 1.6f};

//-----------------------------------------------------------------------------
// [SECTION] Behaviours
//-----------------------------------------------------------------------------

class DemoSpin : public Behaviour<DemoSpin> {
public:
    float degreesPerSecond = 120.0f;
    void Update() override {
        // The step is multiplied on the left, so it turns about the parent's up axis and a coin
        // tipped on its edge keeps standing while it spins. At 60 frames a second a step is 120 /
        // 60 = 2 degrees.
        transform().SetLocalRotation(Quat::AngleAxis(degreesPerSecond * GetTime().deltaTime, Vec3::Up()) *
                                     transform().localRotation());
    }
};

// A runner-shaped stand-in bobbing on the spot.
class DemoRunner : public Behaviour<DemoRunner> {
public:
    Ref<GameObject> body, legLeft, legRight, armLeft, armRight;
    void Update() override {
        // The factor 9 makes one stride last 2π / 9, about 0.7 seconds.
        float t = GetTime().time * 9.0f;
        // The absolute value gives two bounces per stride, one for each step. The position is
        // overwritten rather than added to, so the body has to rest at its parent's origin.
        if (GameObject* b = body.Get())
            b->transform().SetLocalPosition({0, 0.08f * std::fabs(std::sin(t)), 0});
        // Turns the hip pivot, not the leg mesh, so the leg swings from its top end. The other leg
        // gets the opposite sign.
        if (GameObject* l = legLeft.Get()) l->transform().SetLocalEulerAngles({35.0f * std::sin(t), 0, 0});
        if (GameObject* r = legRight.Get()) r->transform().SetLocalEulerAngles({-35.0f * std::sin(t), 0, 0});
        // Each arm swings against the leg on its own side: when the left leg is at +35 degrees,
        // the left arm is at -40.
        if (GameObject* a = armLeft.Get()) a->transform().SetLocalEulerAngles({-40.0f * std::sin(t), 0, 0});
        if (GameObject* a = armRight.Get()) a->transform().SetLocalEulerAngles({40.0f * std::sin(t), 0, 0});
    }
};

// Moves the town towards the camera and lays each segment ahead again once it is behind;
// collects the coins of the middle lane as they reach the runner.
class DemoTrack : public Behaviour<DemoTrack> {
public:
    std::vector<Ref<GameObject>> segments;
    std::vector<Ref<GameObject>> coins;
    Ref<ParticleSystem> sparkle;
    void Update() override {
        // One step is shared by the whole town, so the gaps between segments stay constant.
        float dz = kSpeed * GetTime().deltaTime;
        for (auto& s : segments) {
            GameObject* g = s.Get();
            if (!g) continue;
            Vec3 p = g->transform().localPosition();
            p.z -= dz;
            // A segment's origin is its near edge, so this tests the far edge: the segment is
            // recycled once its origin drops below -45, when it lies wholly behind the camera.
            if (p.z + kSegmentLength < kTrackStart) {
                // Adding the full loop of 270, rather than setting a fixed position, keeps the
                // overshoot, so the segment still meets its neighbour without a gap. For example,
                // -45.1 becomes 224.9.
                p.z += kSegmentLength * kSegments;
                // Brings back the coins collected on the last lap. They are found by name among
                // the direct children, so the name must match the one BuildSegment gives them.
                for (Transform* child : g->transform().children())
                    if (child->gameObject()->name() == "Coin") child->gameObject()->SetActive(true);
            }
            g->transform().SetLocalPosition(p);
        }
        // Runs after the segments have moved, so the test below uses this frame's positions.
        for (auto& c : coins) {
            GameObject* g = c.Get();
            // A collected coin is inactive and is skipped here, so it gives one burst per lap.
            if (!g || !g->activeSelf()) continue;
            Vec3 p = g->transform().position();
            // World coordinates, with the runner at the origin. The window is 1.4 deep and a coin
            // crosses it in 1.4 / 12, about 0.117 seconds, so at 60 frames a second, with steps of
            // 0.2, it cannot slip through.
            if (std::fabs(p.x) < 0.5f && p.z < 0.4f && p.z > -1.0f) {
                g->SetActive(false);
                if (ParticleSystem* s = sparkle.Get()) s->Emit(14);
            }
        }
    }
};

// Turns the sky and lets the bend wander a little from side to side.
class DemoSky : public Behaviour<DemoSky> {
public:
    MaterialRef sky;
    Ref<WorldBend> bend;
    void Update() override {
        float t = GetTime().time;
        // The sky stays empty when BuildDemo finds no render world, hence the test.
        if (sky) sky->SetFloat("_Rotation", t * 2.0f);
        // Swings between -0.55 and 0.55 in about 25 seconds (2π / 0.25). Only x is written, so the
        // downward bend set in BuildDemo stays as it is.
        if (WorldBend* b = bend.Get()) b->bend.x = 0.55f * std::sin(t * 0.25f);
    }
};

//-----------------------------------------------------------------------------
// [SECTION] Town
//-----------------------------------------------------------------------------

struct Palette {
    MaterialRef world; // vertex colours, lit: everything merged per segment
    MaterialRef coin, crate, glow;
    // Built once in BuildDemo and shared by the copies in the segments, which is what lets equal
    // props be drawn together.
    MeshRef coinMesh, crateMesh, barrelMesh;
};

// The common way to put a mesh into the scene. Pass isStatic as false for whatever spins, swings
// or is switched off on its own, since static meshes are meant for the segment's merged batch. The
// object is returned so that callers can scale it or add behaviours. A null parent leaves it
// outside any segment.
GameObject* AddMesh(Transform* parent, const char* name, MeshRef mesh, MaterialRef material, Vec3 position,
                    Vec3 euler = {}, bool isStatic = true) {
    GameObject* o = Engine::Current().CreateObject(name, parent);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    r->isStatic = isStatic;
    return o;
}

// A house: a rounded block, a pyramid roof and rows of windows on the side facing the track.
void AddHouse(Transform* parent, const Palette& p, Vec3 at, Vec3 size, Color wall, Color roof, float facing) {
    MeshBuilder b;
    b.Append(*Primitives::RoundedBox(size, 0.35f, 2, wall),
             Mat4::TRS({0, size.y * 0.5f, 0}, {}, Vec3::One()));
    // The roof grows with the shorter side of the house: a 5.5 by 8 footprint gives 0.45 * 5.5 +
    // 0.8 = 3.275. Half of this is added to the wall height below, because the cone is placed by
    // its middle.
    float roofHeight = 0.45f * std::min(size.x, size.z) + 0.8f;
    b.Append(*Primitives::Cone(0.74f * std::max(size.x, size.z), roofHeight, 4, roof),
             Mat4::TRS({0, size.y + roofHeight * 0.5f, 0}, Quat::Euler(0, 45, 0),
                       {size.x / std::max(size.x, size.z), 1, size.z / std::max(size.x, size.z)}));
    MeshRef window = Primitives::RoundedBox({0.12f, 1.1f, 0.9f}, 0.05f, 1, Color::Hex(0x9fd4ff));
    MeshRef frame = Primitives::Box({0.1f, 1.3f, 1.1f}, Color::Hex(0xfafafa));
    // One row per 2.2 of height after 1.2 is set aside, rounded down: 8.1 gives 6.9 / 2.2 = 3 rows
    // and 5.1 gives 1. The lower limit keeps a row on very low houses.
    int rows = std::max(1, static_cast<int>((size.y - 1.2f) / 2.2f));
    for (int r = 0; r < rows; ++r)
        for (float z : {-0.28f, 0.28f}) {
            // The sign of facing picks the wall. Frame and glass are set at different depths,
            // their fronts 0.07 and 0.12 outside the wall, so no two faces share a plane and
            // flicker.
            Vec3 w{facing * (size.x * 0.5f + 0.02f), 1.6f + r * 2.2f, z * size.z};
            b.Append(*frame, Mat4::TRS(w, {}, Vec3::One()));
            b.Append(*window, Mat4::TRS(w + Vec3{facing * 0.04f, 0, 0}, {}, Vec3::One()));
        }
    // The door fits between the ground-floor windows: it reaches 0.6 to either side of the middle,
    // while on a house 8 deep the frames begin at 0.28 * 8 - 0.55 = 1.69.
    b.Append(*Primitives::Box({0.15f, 2.0f, 1.2f}, Color::Hex(0x6d4c41)),
             Mat4::TRS({facing * (size.x * 0.5f + 0.03f), 1.0f, 0}, {}, Vec3::One()));
    // Walls, roof, windows and door end up in one mesh that carries its colours in the vertices,
    // so a house needs a single renderer and the shared material.
    AddMesh(parent, "House", b.Build(true), p.world, at);
}

void AddTree(Transform* parent, const Palette& p, Vec3 at, float scale, Color leaves) {
    MeshBuilder b;
    b.Append(*Primitives::Cylinder(0.18f, 1.6f, 6, Color::Hex(0x8d6e63)),
             Mat4::TRS({0, 0.8f, 0}, {}, Vec3::One()));
    b.Append(*Primitives::Sphere(1.0f, 8, leaves), Mat4::TRS({0, 2.3f, 0}, {}, {1.1f, 1.25f, 1.1f}));
    b.Append(*Primitives::Sphere(0.7f, 7, leaves), Mat4::TRS({0.35f, 3.25f, -0.1f}, {}, Vec3::One()));
    // The angle comes from the position, so trees differ but are the same on each run: z = 1.5
    // gives 55.5 degrees. The turn shows because the upper ball of leaves sits off centre. Scaling
    // works from the foot of the trunk, so the tree stays on the ground.
    AddMesh(parent, "Tree", b.Build(true), p.world, at, {0, at.z * 37.0f, 0})
        ->transform()
        .SetLocalScale(Vec3::One() * scale);
}

void AddTrain(Transform* parent, const Palette& p, Vec3 at) {
    MeshBuilder b;
    const float length = 16.0f;
    b.Append(*Primitives::RoundedBox({2.3f, 2.9f, length}, 0.5f, 3, Color::Hex(0xe53935)),
             Mat4::TRS({0, 1.95f, 0}, {}, Vec3::One()));
    // Slightly wider than the body (2.36 against 2.3), so the stripe stands 0.03 proud on both
    // sides.
    b.Append(*Primitives::Box({2.36f, 0.35f, length - 0.8f}, Color::Hex(0xfafafa)),
             Mat4::TRS({0, 1.25f, 0}, {}, Vec3::One()));
    // Six windows, at z from -6 to 6 in steps of 2.4. A single box passes through the whole train
    // and shows on both sides.
    for (float z = -length * 0.5f + 2.0f; z < length * 0.5f - 1.5f; z += 2.4f)
        b.Append(*Primitives::RoundedBox({2.38f, 0.9f, 1.5f}, 0.15f, 1, Color::Hex(0x263238)),
                 Mat4::TRS({0, 2.45f, z}, {}, Vec3::One()));
    // The windscreen and the lamps go on the -z end, the one the camera sees.
    b.Append(*Primitives::RoundedBox({1.9f, 1.1f, 0.2f}, 0.12f, 1, Color::Hex(0x263238)),
             Mat4::TRS({0, 2.5f, -length * 0.5f - 0.02f}, {}, Vec3::One()));
    for (float z : {-length * 0.3f, length * 0.3f})
        for (float x : {-0.8f, 0.8f})
            b.Append(*Primitives::Cylinder(0.35f, 0.3f, 8, Color::Hex(0x37474f)),
                     Mat4::TRS({x, 0.4f, z}, Quat::Euler(0, 0, 90), Vec3::One()));
    for (float x : {-0.7f, 0.7f})
        b.Append(*Primitives::Sphere(0.16f, 6, Color::Hex(0xfff59d)),
                 Mat4::TRS({x, 1.0f, -length * 0.5f - 0.05f}, {}, Vec3::One()));
    AddMesh(parent, "Train", b.Build(true), p.world, at);
}

GameObject* BuildSegment(Transform* root, const Palette& p, int index, std::vector<Ref<GameObject>>& coins,
                         int& extraProps) {
    Engine& e = Engine::Current();
    GameObject* seg = e.CreateObject("Segment", root);
    // Segment 0 begins at -15 and segment 8 at 225. Children are placed in local z from 0 to 30,
    // so moving this one object moves the whole stretch.
    seg->transform().SetLocalPosition({0, 0, kTrackStart + index * kSegmentLength});
    Transform* t = &seg->transform();
    const float mid = kSegmentLength * 0.5f;
    // Ground and track bed, split along z so the bend can curve them.
    MeshBuilder ground;
    // Each 40-wide plane runs from 4.5 to 44.5, starting where the 9-wide gravel bed ends.
    for (float side : {-1.0f, 1.0f})
        ground.Append(*Primitives::Plane(40, kSegmentLength, 4, 6, kGrass),
                      Mat4::TRS({side * 24.5f, -0.02f, mid}, {}, Vec3::One()));
    ground.Append(*Primitives::Box({9.0f, 0.3f, kSegmentLength}, kGravel, 6),
                  Mat4::TRS({0, -0.15f, mid}, {}, Vec3::One()));
    // The kerb covers 4.35 to 4.85 and so hides the seam between gravel and grass at 4.5.
    for (float side : {-1.0f, 1.0f})
        ground.Append(*Primitives::Box({0.5f, 0.4f, kSegmentLength}, Color::Hex(0x9e9e9e), 6),
                      Mat4::TRS({side * 4.6f, 0.1f, mid}, {}, Vec3::One()));
    MeshRef rail = Primitives::Box({0.12f, 0.16f, kSegmentLength}, kRail, 6);
    MeshRef sleeper = Primitives::Box({1.8f, 0.1f, 0.36f}, kWood);
    for (float lane : kLaneX) {
        for (float side : {-0.6f, 0.6f})
            ground.Append(*rail, Mat4::TRS({lane + side, 0.13f, mid}, {}, Vec3::One()));
        // Starts half a step in, so the spacing carries over between segments: the last sleeper
        // lies at 29.25 and the next segment's first at 30.75, again 1.5 apart.
        for (float z = 0.75f; z < kSegmentLength; z += 1.5f)
            ground.Append(*sleeper, Mat4::TRS({lane, 0.05f, z}, {}, Vec3::One()));
    }
    AddMesh(t, "Ground", ground.Build(false), p.world, {});

    // Houses and trees on both sides, varied by the segment's number.
    for (int k = 0; k < 2; ++k)
        for (float side : {-1.0f, 1.0f}) {
            // A different number for each house, from which its size and colours follow without
            // random values. Segment 1, second pair, right side gives 4 + 2 + 1 = 7: a house 6.5
            // wide, 8.1 high and 10 deep, with wall colour 0 and roof colour 3.
            int n = index * 4 + k * 2 + (side > 0);
            Vec3 size{5.5f + (n * 7 % 3), 3.6f + (n * 5 % 4) * 1.5f, 8.0f + (n % 2) * 2};
            // Half the width is added to 12, so the front wall stands 12 from the middle whatever
            // the size. The deepest house, 10, still fits its 15-long plot.
            AddHouse(t, p, {side * (12.0f + size.x * 0.5f), 0, 7.5f + k * 15.0f}, size, kWalls[n % 7],
                     kRoofs[n % 4], -side);
            AddTree(t, p, {side * 6.6f, 0, 1.5f + k * 15.0f + (n % 3)}, 0.9f + (n % 3) * 0.15f,
                    n % 2 ? Color::Hex(0x66bb6a) : Color::Hex(0x43a047));
        }
    // Segments 1, 4 and 7 get a train on the left lane, which leaves the coin lane free.
    if (index % 3 == 1) AddTrain(t, p, {kLaneX[0], 0, mid});

    // Coins on the middle lane: drawn one by one (shared mesh and material: one instanced call).
    for (int c = 0; c < 6; ++c) {
        GameObject* coin =
            AddMesh(t, "Coin", p.coinMesh, p.coin, {0, 1.0f, 4.0f + c * 3.5f}, {90, 0, 0}, false);
        // Stands the coin on its edge and starts it 30 degrees ahead of the one before. Since they
        // spin at the same speed, the ripple along the row lasts.
        coin->transform().SetLocalRotation(Quat::AngleAxis(c * 30.0f, Vec3::Up()) * Quat::Euler(0, 0, 90));
        coin->AddComponent<DemoSpin>();
        // Only these coins can be collected. The extra ones below share their name and mesh but
        // are not listed.
        coins.push_back(coin);
    }
    // The counter belongs to the caller, so what does not fit here passes on to the next segment.
    // The town itself takes 15 children, or 16 with a train, leaving room for 105 or 104 props.
    // Nine segments hold 942 at most, and a larger request is cut there.
    for (; extraProps > 0 && seg->transform().childCount() < 120; --extraProps) {
        int n = extraProps;
        // Sides alternate and x stays 5.2 to 7.0 from the middle, outside the kerb. For n = 100
        // this gives x = 6.1 and z = 230 mod 30 = 20, and the remainder 1 makes it a barrel.
        float x = (n % 2 ? -1.0f : 1.0f) * (5.2f + (n % 3) * 0.9f);
        float z = std::fmod(n * 2.3f, kSegmentLength);
        if (n % 3 == 0)
            AddMesh(t, "Crate", p.crateMesh, p.crate, {x, 0.45f, z}, {0, n * 13.0f, 0}, false)
                ->transform()
                .SetLocalScale(Vec3::One() * 0.5f);
        else if (n % 3 == 1)
            AddMesh(t, "Barrel", p.barrelMesh, p.world, {x, 0.5f, z}, {}, false);
        else
            AddMesh(t, "Coin", p.coinMesh, p.coin, {x, 1.4f, z}, {0, 0, 90}, false)->AddComponent<DemoSpin>();
    }
    // Comes last, when the static children it is to merge are in place.
    seg->AddComponent<StaticBatch>()->Build();
    return seg;
}

//-----------------------------------------------------------------------------
// [SECTION] Scene
//-----------------------------------------------------------------------------

GameObject* BuildRunner() {
    Engine& e = Engine::Current();
    GameObject* runner = e.CreateObject("Runner");
    runner->transform().SetLocalPosition({0, 0, 0});
    // The visible parts hang from this inner object because DemoRunner overwrites its position
    // each frame. The outer one stays still and also carries the dust and the sparkles.
    GameObject* body = e.CreateObject("Body", &runner->transform());
    // Here the colour comes from the material, unlike the town, where it is in the vertices.
    auto mat = [](Color c) { return std::make_shared<Material>(c); };
    MaterialRef hoodie = mat(Color::Hex(0xff7043)), skin = mat(Color::Hex(0xffcc99)),
                jeans = mat(Color::Hex(0x3f51b5)), cap = mat(Color::Hex(0x1e88e5)),
                shoe = mat(Color::White());
    AddMesh(&body->transform(), "Torso", Primitives::Capsule(0.36f, 1.05f, 12, Color::White()), hoodie,
            {0, 1.28f, 0}, {}, false);
    AddMesh(&body->transform(), "Head", Primitives::Sphere(0.34f, 12, Color::White(), true), skin,
            {0, 2.05f, 0}, {}, false);
    AddMesh(&body->transform(), "Cap", Primitives::RoundedBox({0.72f, 0.22f, 0.8f}, 0.1f, 2), cap,
            {0, 2.3f, 0.08f}, {}, false);
    GameObject* legs[2];
    GameObject* arms[2];
    // Index 0 is the left side and 1 the right. Each limb is an empty pivot at the shoulder or hip
    // with its meshes hung below it, so turning the pivot swings the limb.
    for (int i = 0; i < 2; ++i) {
        arms[i] = e.CreateObject(i ? "ArmRight" : "ArmLeft", &body->transform());
        arms[i]->transform().SetLocalPosition({i ? 0.42f : -0.42f, 1.62f, 0});
        // The outward tilt of 12 degrees is on the mesh, since DemoRunner replaces the pivot's own
        // rotation.
        AddMesh(&arms[i]->transform(), "Arm", Primitives::Capsule(0.12f, 0.75f, 8), hoodie, {0, -0.32f, 0},
                {0, 0, i ? -12.0f : 12.0f}, false);
        AddMesh(&arms[i]->transform(), "Hand", Primitives::Sphere(0.12f, 8), skin,
                {i ? 0.08f : -0.08f, -0.7f, 0}, {}, false);
        legs[i] = e.CreateObject(i ? "LegRight" : "LegLeft", &body->transform());
        legs[i]->transform().SetLocalPosition({i ? 0.2f : -0.2f, 0.8f, 0});
        AddMesh(&legs[i]->transform(), "Leg", Primitives::Capsule(0.17f, 0.85f, 8), jeans, {0, -0.38f, 0}, {},
                false);
        AddMesh(&legs[i]->transform(), "Shoe", Primitives::RoundedBox({0.3f, 0.18f, 0.46f}, 0.08f, 1), shoe,
                {0, -0.78f, 0.06f}, {}, false);
    }
    auto* r = runner->AddComponent<DemoRunner>();
    r->body = body;
    r->legLeft = legs[0];
    r->legRight = legs[1];
    r->armLeft = arms[0];
    r->armRight = arms[1];

    // Not a child of the runner: it is tied to the body through the caster.
    GameObject* shadow = e.CreateObject("Shadow");
    auto* blob = shadow->AddComponent<BlobShadow>();
    blob->caster = body;
    blob->size = 1.3f;
    blob->length = 1.5f;
    blob->opacity = 0.5f;

    GameObject* dust = e.CreateObject("Dust", &runner->transform());
    dust->transform().SetLocalPosition({0, 0.1f, -0.3f});
    // Half a turn about y points the emitter backwards, the way the town moves.
    dust->transform().SetLocalEulerAngles({-20, 180, 0});
    auto* d = dust->AddComponent<ParticleSystem>();
    d->startColor = {0.85f, 0.80f, 0.72f, 0.55f};
    d->startColor2 = {0.95f, 0.92f, 0.86f, 0.45f};
    d->startSize = {0.25f, 0.5f};
    d->endSize = 2.2f;
    d->startLifetime = {0.5f, 0.9f};
    d->startSpeed = {4, 7};
    // With lifetimes of 0.5 to 0.9 seconds, roughly 9 to 16 puffs are alive at a time.
    d->rateOverTime = 18;
    d->angle = 20;
    d->radius = 0.25f;
    return runner;
}

void BuildDemo(Scene& scene, const DemoOptions& options) {
    Engine& e = Engine::Current();
    Palette p;
    // White leaves the vertex colours of the town as they are.
    p.world = std::make_shared<Material>(Color::White());
    p.world->name = "world";
    p.coin = std::make_shared<Material>(Color::Hex(0xffc928));
    p.crate = std::make_shared<Material>(kCrate);
    p.coinMesh = Primitives::Cylinder(0.42f, 0.1f, 14, Color::White());
    p.crateMesh = Primitives::RoundedBox(kCrateSize, 0.12f, 1);
    p.barrelMesh = Primitives::Cylinder(0.4f, 1.0f, 10, Color::Hex(0x1e88e5));

    // Without a render world the fog and sky are skipped and the rest of the scene is still built.
    if (RenderWorld* w = RenderWorld::Find()) {
        RenderSettings& s = w->settings();
        s.fogColor = kFog;
        // The fog closes before the bent track drops over the horizon, so it melts into the sky.
        s.fogStartDistance = 18;
        // Seen from z = -14 the fog is complete at about z = 46, so a segment put back near z =
        // 225 appears fully fogged.
        s.fogEndDistance = 60;
        s.skybox = std::make_shared<Material>(kZenith, ShaderKind::sky);
        s.skybox->texture = ProceduralTextures::CloudPanorama({});
    }
    GameObject* camera = e.CreateObject("Main Camera");
    // Low behind the runner and the picture moved up, so the runner stands clear above the panel.
    camera->transform().SetLocalPosition({0, 4.2f, -14.0f});
    camera->transform().SetLocalEulerAngles({5, 0, 0});
    auto* cam = camera->AddComponent<Camera>();
    cam->fieldOfView = 70;
    cam->lensShift = {0, 0.3f};
    // The far end of the town reaches z = 255 at most, 269 from the camera, and so stays inside
    // the clip distance.
    cam->farClipPlane = 400;
    auto* bend = camera->AddComponent<WorldBend>();
    bend->bend = {0.0f, -0.9f};
    bend->bias = {5.0f, 8.0f};

    GameObject* sun = e.CreateObject("Sun");
    sun->transform().SetLocalEulerAngles({48, -35, 0});
    sun->AddComponent<Light>()->intensity = 0.95f;

    GameObject* track = e.CreateObject("Track");
    auto* t = track->AddComponent<DemoTrack>();
    // A negative request counts as none. BuildSegment counts this copy down.
    int extra = std::max(options.extraProps, 0);
    for (int i = 0; i < kSegments; ++i)
        t->segments.push_back(BuildSegment(&track->transform(), p, i, t->coins, extra));

    // Has no parent, so it stands still while the town moves, and FindDemoProbes can work out its
    // faces from the constants.
    AddMesh(nullptr, "Crate", p.crateMesh, p.crate, kCratePosition, {0, 0, 0}, false);
    GameObject* runner = BuildRunner();

    GameObject* sparkle = e.CreateObject("Sparkle", &runner->transform());
    sparkle->transform().SetLocalPosition({0, 1.2f, 0.3f});
    auto* sp = sparkle->AddComponent<ParticleSystem>();
    // The bursts come from DemoTrack, which calls Emit when a coin is collected.
    sp->playOnAwake = false;
    sp->shape = ParticleSystem::Shape::sphere;
    sp->radius = 0.3f;
    sp->startSpeed = {1.5f, 3.5f};
    sp->startLifetime = {0.35f, 0.7f};
    sp->startSize = {0.12f, 0.3f};
    sp->startColor = {1.0f, 0.86f, 0.3f, 1.0f};
    sp->startColor2 = {1.0f, 1.0f, 0.8f, 1.0f};
    sp->endSize = 0.3f;
    sp->material = std::make_shared<Material>(Color::White(), ShaderKind::unlit, BlendMode::additive);
    if (RenderWorld* w = RenderWorld::Find()) sp->material->texture = w->softDotTexture();
    t->sparkle = sp;

    auto* sky = e.CreateObject("Sky")->AddComponent<DemoSky>();
    // Must follow the creation of the skybox above, as DemoSky turns that same material.
    if (RenderWorld* w = RenderWorld::Find()) sky->sky = w->settings().skybox;
    sky->bend = bend;
    BuildDemoUi(scene);
}

} // namespace

void RegisterDemoScene(Engine& engine, DemoOptions options) {
    // The options are captured by value, because the scene is built later, after this call has
    // returned.
    engine.RegisterScene(kDemoScene, [options](Scene& scene) { BuildDemo(scene, options); });
}

DemoProbes FindDemoProbes(Engine& engine) {
    DemoProbes d;
    // The camera stays null when no object of that name exists, for instance before the scene is
    // loaded.
    if (GameObject* c = engine.Find("Main Camera")) d.camera = c->GetComponent<Camera>();
    // Half the crate's size from its centre: the top is at y = 0.8 + 0.8 = 1.6, and the front,
    // facing the camera, at z = 17 - 0.8 = 16.2.
    d.crateTop = kCratePosition + Vec3{0, kCrateSize.y * 0.5f, 0};
    d.crateFront = kCratePosition + Vec3{0, 0, -kCrateSize.z * 0.5f};
    d.crateColor = kCrate;
    d.farGround = {-1.25f, 0, 230};
    // Bare gravel: the left lane's sleepers end at x = -3.4 and the kerb begins at -4.35.
    d.nearGround = {-3.85f, 0, 4};
    d.nearGroundColor = kGravel;
    d.zenith = kZenith;
    d.fog = kFog;
    return d;
}

int DemoMeshRendererCount(Engine& engine) {
    std::vector<MeshRenderer*> all;
    engine.FindObjectsOfType<MeshRenderer>(all);
    return static_cast<int>(all.size());
}
