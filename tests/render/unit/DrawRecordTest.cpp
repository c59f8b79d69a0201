// The draw records the render world keeps between frames: after every kind of change game code
// makes (to a renderer, its material or mesh, its object, a static batch, the camera), the frame
// built from the records equals the frame built afresh from every renderer in the same state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/StaticBatch.h"

using namespace engine;

namespace {

// A packet as the backend sees it, its instances as a sorted list (equal draws may list their
// instances in any order).
struct PacketLook {
    // Mesh and material are compared by address: an equal copy elsewhere counts as a different
    // draw.
    const Mesh* mesh;
    const Material* material;
    // The packet's firstInstance is left out on purpose of the comparison: what the instances hold
    // matters, not where they lie in the frame's array.
    uint32_t firstIndex, indexCount;
    std::vector<std::vector<unsigned char>> instances;
    bool operator==(const PacketLook&) const = default;
};

// Copies what it needs out of the frame, so the result stays valid after the next build. Packets
// keep their order, so two frames with the same draws in another order are unequal; only the
// instances inside a packet are sorted.
std::vector<PacketLook> Look(const RenderFrame& f) {
    std::vector<PacketLook> out;
    for (const DrawPacket& p : f.packets) {
        PacketLook l{p.mesh, p.material, p.firstIndex, p.indexCount, {}};
        for (uint32_t i = 0; i < p.instanceCount; ++i) {
            // Instances are taken as raw bytes, so a float that differs in its last bit already
            // makes two frames unequal.
            const auto* bytes = reinterpret_cast<const unsigned char*>(&f.instances[p.firstInstance + i]);
            l.instances.emplace_back(bytes, bytes + sizeof(InstanceData));
        }
        std::sort(l.instances.begin(), l.instances.end());
        out.push_back(std::move(l));
    }
    return out;
}

// Text for failure messages only. A pass line such as "pass 0+5+2" means first packet 0, five
// opaque and two blended; a packet without a mesh or material shows "?".
std::string Describe(const RenderFrame& f) {
    std::string s;
    for (const CameraPass& p : f.passes)
        s += "pass " + std::to_string(p.firstPacket) + "+" + std::to_string(p.opaqueCount) + "+" +
             std::to_string(p.blendedCount) + "\n";
    for (const DrawPacket& p : f.packets)
        s += "  " + (p.mesh ? p.mesh->name : std::string("?")) + " / " +
             (p.material ? p.material->name : std::string("?")) + " " + std::to_string(p.firstIndex) + "+" +
             std::to_string(p.indexCount) + " x" + std::to_string(p.instanceCount) + "\n";
    return s;
}

// Holds a scene of three track segments and a runner, with lists of its renderers so that a test
// can change one by index. Check is the heart of it: it builds the same state once without the
// records and once with them, and expects equal packets, passes and counts.
class DrawRecordTest : public testing_support::RenderFixture {
protected:
    DrawRecordTest() {
        material->name = "world";
        coinMesh = Primitives::Cylinder(0.4f, 0.1f, 10);
        coinMesh->name = "coin";
        cube->name = "cube";
        coin = Named("coin", std::make_shared<Material>(Color{1, 0.8f, 0.2f}));
        crate = Named("crate", std::make_shared<Material>(Color{1, 0.5f, 0.2f}));
        glass = Named("glass",
                      std::make_shared<Material>(Color{1, 1, 1, 0.5f}, ShaderKind::lit, BlendMode::alpha));
        glow =
            Named("glow", std::make_shared<Material>(Color{1, 1, 0}, ShaderKind::unlit, BlendMode::additive));
        // Segment uses the meshes and materials set above, so they must exist by now. The segments
        // start at z 10, 40 and 70, and the last piece of ground lies 27.5 further on, at 97.5,
        // well inside the far plane of 200.
        for (int s = 0; s < 3; ++s) segments.push_back(Segment(s));
        runner = Cube({0, 0.5f, 6}, crate);
        camera->farClipPlane = 200;
        cameraObject->transform().SetLocalPosition({0, 3, -6});
    }

    // Hands the material back so that it can be named in the same expression that makes it.
    static MaterialRef Named(const char* name, MaterialRef m) {
        m->name = name;
        return m;
    }

    // A stretch of track: static ground pieces merged into a batch, coins, a crate and two
    // blended things that are drawn one by one.
    GameObject* Segment(int index) {
        GameObject* seg = engine->CreateObject("Segment");
        seg->transform().SetLocalPosition({0, 0, 10.0f + index * 30.0f});
        for (int i = 0; i < 12; ++i) {
            // Three columns at x -2, 0 and 2, each piece 2.5 further along: i = 4 gives x 0 and z
            // 10. Pieces 3, 7 and 11 are crates, so a batch holds two materials.
            MeshRenderer* r = Cube({static_cast<float>(i % 3) * 2 - 2, -0.5f, i * 2.5f},
                                   i % 4 == 3 ? crate : material, &seg->transform());
            r->isStatic = true;
            statics.push_back(r);
        }
        for (int i = 0; i < 5; ++i) {
            GameObject* c = engine->CreateObject("Coin", &seg->transform());
            c->transform().SetLocalPosition({0, 1, 2.0f + i * 5});
            coins.push_back(c->AddComponent<MeshRenderer>(coinMesh, coin));
        }
        props.push_back(Cube({3, 0.5f, 14}, crate, &seg->transform()));
        props.push_back(Cube({-3, 1, 8}, glass, &seg->transform()));
        props.push_back(Cube({-3, 1, 20}, glow, &seg->transform()));
        // Built last, when the ground pieces are marked static and hang under the segment.
        seg->AddComponent<StaticBatch>()->Build();
        return seg;
    }

    // Builds the frame both ways and compares; returns the records' frame as the backend sees it.
    std::vector<PacketLook> Check(const std::string& what) {
        // The frame without records comes first and serves as the expected one. The flag is set
        // back to true below, so builds a test makes after Check use the records.
        world.keepDrawRecords = false;
        const RenderFrame& fresh = world.BuildFrame();
        // BuildFrame returns a reference, and the second build may reuse the same frame. Packets,
        // text, pass counts and statistics are therefore copied out before it runs.
        const std::vector<PacketLook> expected = Look(fresh);
        const std::string expectedText = Describe(fresh);
        const RenderStats expectedStats = world.stats();
        const size_t passes = fresh.passes.size();
        // Three numbers a pass in one flat list, so a single comparison covers where each pass
        // starts and how it divides into opaque and blended packets.
        std::vector<uint32_t> counts;
        for (const CameraPass& p : fresh.passes)
            counts.insert(counts.end(), {p.firstPacket, p.opaqueCount, p.blendedCount});
        world.keepDrawRecords = true;
        const RenderFrame& kept = world.BuildFrame();
        std::vector<PacketLook> got = Look(kept);
        // An expectation rather than an assertion: the checks below still run after a mismatch,
        // and the caller gets its result.
        EXPECT_TRUE(got == expected) << what << "\nafresh:\n"
                                     << expectedText << "from records:\n"
                                     << Describe(kept);
        EXPECT_EQ(kept.passes.size(), passes) << what;
        std::vector<uint32_t> keptCounts;
        for (const CameraPass& p : kept.passes)
            keptCounts.insert(keptCounts.end(), {p.firstPacket, p.opaqueCount, p.blendedCount});
        EXPECT_EQ(keptCounts, counts) << what;
        const RenderStats& s = world.stats();
        EXPECT_EQ(s.visibleRenderers, expectedStats.visibleRenderers) << what;
        EXPECT_EQ(s.culledRenderers, expectedStats.culledRenderers) << what;
        EXPECT_EQ(s.drawCalls, expectedStats.drawCalls) << what;
        EXPECT_EQ(s.instances, expectedStats.instances) << what;
        EXPECT_EQ(s.triangles, expectedStats.triangles) << what;
        return got;
    }

    MeshRef coinMesh;
    MaterialRef coin, crate, glass, glow;
    std::vector<GameObject*> segments;
    // Filled segment by segment: segment s owns statics 12s to 12s + 11, coins 5s to 5s + 4 and
    // props 3s to 3s + 2, the props being crate, glass and glow. So props[3] is the second
    // segment's crate and coins[6] its second coin. Entries are not removed when an object is
    // destroyed.
    std::vector<MeshRenderer*> statics, coins, props;
    MeshRenderer* runner = nullptr;
};

// Runs a list of changes on one scene, comparing both ways of building after each. A change must
// also alter the picture unless its case says otherwise.
TEST_F(DrawRecordTest, EveryChangeGameCodeMakesGivesTheFrameBuiltAfresh) {
    const int hidden = 9;
    MeshRef otherMesh = Primitives::Sphere(0.5f, 8);
    otherMesh->name = "sphere";
    MaterialRef spare = Named("spare", std::make_shared<Material>(Color{0, 0, 1}));
    struct Case {
        const char* name;
        std::function<void()> change;
        // False for a case that ends in the state it began with; its picture is then not required
        // to differ.
        bool changesPicture = true;
    };
    // The cases build on each other and their order matters: each starts from the scene the one
    // before left. Several need an earlier one, as the sky case does, which shows only because
    // props[0] was given the spare material before.
    const std::vector<Case> cases = {
        {"the track moves",
         [&] {
             for (GameObject* s : segments) s->transform().Translate({0, 0, -4});
         }},
        {"a coin turns in place", [&] { coins[1]->transform().SetLocalRotation(Quat::Euler(0, 0, 90)); }},
        {"a crate is given another opaque material", [&] { props[0]->material = spare; }},
        {"a crate is given a blended material", [&] { props[3]->material = glass; }},
        {"a shared material turns blended in place", [&] { crate->blend = BlendMode::alpha; }},
        {"and opaque again", [&] { crate->blend = BlendMode::opaque; }},
        {"a blended material moves to a later queue", [&] { glass->renderQueue = 5; }},
        {"a material becomes the sky's shader", [&] { spare->shader = ShaderKind::sky; }},
        {"and lit again", [&] { spare->shader = ShaderKind::lit; }},
        {"a coin is given another mesh", [&] { coins[0]->mesh = otherMesh; }},
        {"a renderer loses its mesh", [&] { coins[2]->mesh = nullptr; }},
        {"and gets it back", [&] { coins[2]->mesh = coinMesh; }},
        {"a renderer loses its material", [&] { props[6]->material = nullptr; }},
        {"a shared mesh is emptied",
         [&] {
             otherMesh->indices.clear();
             // The index list was edited directly, so the mesh has to be told that its contents
             // changed.
             otherMesh->MarkChanged();
         }},
        {"a shared mesh moves out of sight",
         [&] {
             // 1000 to the side is far beyond the 200 of the far plane, so the coins that share
             // this mesh drop out of view.
             for (Vec3& p : coinMesh->positions) p.x += 1000;
             // Culling goes by the bounds, which must follow the moved positions.
             coinMesh->RecalculateBounds();
             coinMesh->MarkChanged();
         }},
        {"and gains a triangle",
         [&] {
             // Floats near 1000 lie about 0.00006 apart, so the positions return only nearly as
             // they were. Both builds read the same mesh, so the comparison does not suffer.
             for (Vec3& p : coinMesh->positions) p.x -= 1000;
             coinMesh->RecalculateBounds();
             // Repeats three existing vertices as one more triangle, which raises the index count
             // by 3.
             coinMesh->indices.insert(coinMesh->indices.end(), {0, 1, 2});
             coinMesh->MarkChanged();
         }},
        {"an object moves to a layer the camera does not see",
         [&] {
             // Clears bit 9 of the mask and leaves the other layers visible. Later cases rely on
             // the camera staying blind to this layer.
             camera->cullingMask.value &= ~(1u << hidden);
             coins[3]->gameObject()->SetLayer(hidden);
         }},
        {"a merged piece moves to that layer", [&] { statics[1]->gameObject()->SetLayer(hidden); }},
        {"a renderer is disabled", [&] { coins[4]->SetEnabled(false); }},
        {"and enabled", [&] { coins[4]->SetEnabled(true); }},
        {"an object is hidden", [&] { props[1]->gameObject()->SetActive(false); }},
        {"and shown", [&] { props[1]->gameObject()->SetActive(true); }},
        {"a merged piece is hidden (the run splits)", [&] { statics[4]->SetEnabled(false); }},
        {"a merged piece is given another material", [&] { statics[5]->material = spare; }},
        {"a merged piece is given its material back", [&] { statics[5]->material = material; }},
        {"a merged piece's mesh is edited",
         [&] {
             // A new mesh is assigned instead of editing the old one, so no other renderer's mesh
             // changes with it.
             statics[7]->mesh = Primitives::Box({1, 1, 1});
             statics[7]->mesh->MarkChanged();
         }},
        {"a batch is switched off (its pieces draw alone)",
         [&] { segments[1]->GetComponent<StaticBatch>()->SetEnabled(false); }},
        {"and on", [&] { segments[1]->GetComponent<StaticBatch>()->SetEnabled(true); }},
        {"a batch is built again", [&] { segments[0]->GetComponent<StaticBatch>()->Build(); }},
        {"a batch is cleared", [&] { segments[2]->GetComponent<StaticBatch>()->Clear(); }},
        {"a crate takes its own material",
         [&] {
             props[0]->InstanceMaterial()->color = {0, 1, 0};
         }},
        {"a material is replaced by a new one, the old one freed",
         [&] {
             MaterialRef fresh = Named("fresh", std::make_shared<Material>(Color{0.5f, 0.5f, 0.5f}));
             props[3]->material = fresh;
             // Leaves the renderer holding the material until the next line replaces it, so it
             // comes and goes without a frame built in between.
             fresh.reset();
             props[3]->material = Named("fresher", std::make_shared<Material>(Color{0.2f, 0.5f, 0.5f}));
         }},
        {"a material swapped and back in one frame",
         [&] {
             coins[1]->material = spare;
             // The coin ends with the material it had, so the picture must come out the same
             // although the field was written twice.
             coins[1]->material = coin;
         },
         false},
        {"a coin is re-parented to the runner",
         [&] { coins[1]->transform().SetParent(&runner->transform(), false); }},
        {"a prop is re-parented to another segment",
         [&] { props[0]->transform().SetParent(&segments[2]->transform(), false); }},
        {"a coin is destroyed",
         [&] {
             Destroy(coins[6]->gameObject());
             // Steps the engine so that the destruction has taken effect before the frames are
             // compared.
             driver.Step();
         }},
        {"a segment is copied (spawned)",
         [&] {
             GameObject* copy = engine->Instantiate(*segments[0]);
             // The original stands at z 6 after the track's move by -4, so the copy at 40 does not
             // cover it. The copy's renderers are not added to the lists by index.
             copy->transform().SetLocalPosition({0, 0, 40});
             segments.push_back(copy);
         }},
        {"a segment is destroyed (despawned)",
         [&] {
             Destroy(segments[1]);
             // Keeps the list free of a destroyed object. Statics 12 to 23, coins 5 to 9 and props
             // 3 to 5 belonged to this segment, so cases added after this one must not touch them.
             segments.erase(segments.begin() + 1);
             driver.Step();
         }},
        {"a new renderer joins",
         [&] {
             Cube({1, 1, 12}, spare);
         }},
        {"the camera moves and turns",
         [&] {
             cameraObject->transform().SetLocalPosition({2, 4, -2});
             cameraObject->transform().SetLocalEulerAngles({10, 15, 0});
         }},
        {"a second camera draws only the hidden layer",
         [&] {
             Camera* c = engine->CreateObject("Second")->AddComponent<Camera>();
             c->depth = 5;
             c->clearFlags = CameraClear::depthOnly;
             // Bit 9 alone, the one the first camera lost, so the coin and the merged piece moved
             // to that layer can be drawn again, in a second pass.
             c->cullingMask = LayerMask{1u << hidden};
             c->transform().SetLocalPosition({0, 2, 0});
         }},
        {"a still frame", [] {}, false},
    };
    std::vector<PacketLook> before = Check("the first frame");
    // Two empty frames would compare equal, so the scene must first prove that it draws something.
    EXPECT_GT(before.size(), 4u);
    for (const Case& c : cases) {
        c.change();
        std::vector<PacketLook> now = Check(c.name);
        if (c.changesPicture) {
            // Catches a case that has stopped testing anything, for example because its object is
            // out of view or already in the wanted state.
            EXPECT_FALSE(now == before) << c.name << ": the case changed nothing";
        }
        // The frame after, with nothing changed, is the same again.
        EXPECT_TRUE(Check(std::string(c.name) + ", the frame after") == now) << c.name;
        // The next case is measured against this picture, not against the first one.
        before = std::move(now);
    }
}

// Guards the saving the records are for: moving, turning and hiding objects must not cause
// renderers to be read again, while a new material costs exactly one read.
TEST_F(DrawRecordTest, AMovingTrackReadsNoRendererAgain) {
    // The first build has to read the renderers, so it is done before the counting starts.
    Check("the first frame");
    for (int frame = 0; frame < 6; ++frame) {
        // Six moves of -7 make -42, which takes the first segment from z 10 to -32 and most of its
        // pieces behind the camera at -6. Leaving the view must not cost a read either.
        for (GameObject* s : segments) s->transform().Translate({0, 0, -7});
        coins[frame]->transform().SetLocalRotation(Quat::Euler(0, frame * 30.0f, 90));
        world.BuildFrame();
        EXPECT_EQ(world.recordsRefreshed(), 0) << frame;
    }
    // Taking a coin reads nothing again either; giving one a material reads that one.
    coins[2]->gameObject()->SetActive(false);
    world.BuildFrame();
    EXPECT_EQ(world.recordsRefreshed(), 0);
    // By now this coin is at z -15 (-32 + 17), behind the camera, and its new material is still
    // read.
    coins[3]->material = crate;
    world.BuildFrame();
    EXPECT_EQ(world.recordsRefreshed(), 1);
    // The count alone would also pass with stale records, so the picture is compared once more.
    Check("after the run");
}

} // namespace
