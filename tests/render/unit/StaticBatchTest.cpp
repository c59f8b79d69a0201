// Merged static geometry: one call per material and layer for a whole segment, pieces that leave
// the merged draw when the game hides them or changes them, and copies made from templates.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/StaticBatch.h"

using namespace engine;

namespace {

class StaticBatchTest : public testing_support::RenderFixture {
protected:
    // A segment of 30 static cubes in two materials, plus one moving cube.
    GameObject* Segment(GameObject* root, MaterialRef other) {
        for (int i = 0; i < 30; ++i) {
            MeshRenderer* r = Cube({static_cast<float>(i % 3) - 1, 0, 10.0f + i},
                                   i % 10 == 9 ? other : material, &root->transform());
            r->isStatic = true;
            pieces.push_back(r);
        }
        Cube({0, 2, 12}, nullptr, &root->transform());
        return root;
    }
    std::vector<MeshRenderer*> pieces;
    MaterialRef other = std::make_shared<Material>(Color{0, 0, 1});
};

TEST_F(StaticBatchTest, ASegmentDrawsInOneCallPerMaterial) {
    GameObject* seg = Segment(engine->CreateObject("Segment"), other);
    auto* batch = seg->AddComponent<StaticBatch>();
    EXPECT_EQ(batch->Build(), 2);
    ASSERT_EQ(batch->groups().size(), 2u);
    EXPECT_EQ(batch->groups()[0].sources.size(), 27u);
    EXPECT_EQ(batch->groups()[0].mesh->triangleCount(), 27u * 12u);
    const RenderFrame& f = world.BuildFrame();
    EXPECT_EQ(f.packets.size(), 3u); // two merged meshes and the moving cube
    EXPECT_EQ(Instances(f), 3);
    EXPECT_EQ(world.stats().triangles, 31 * 12);
    // The merged mesh is in the segment's space: moving the segment moves it all.
    seg->transform().SetLocalPosition({0, 0, 2000});
    EXPECT_EQ(world.BuildFrame().packets.size(), 0u); // beyond the far plane
}

TEST_F(StaticBatchTest, HiddenOrChangedPiecesLeaveTheMergedDraw) {
    GameObject* seg = Segment(engine->CreateObject("Segment"), other);
    seg->AddComponent<StaticBatch>()->Build();
    pieces[4]->gameObject()->SetActive(false); // a hole in the middle: two runs of the same mesh
    auto& f = world.BuildFrame();
    EXPECT_EQ(f.packets.size(), 4u);
    EXPECT_EQ(world.stats().triangles, 30 * 12);
    pieces[5]->material = other; // a fence light turning blue: drawn on its own
    pieces[6]->SetEnabled(false);
    world.BuildFrame();
    EXPECT_EQ(world.stats().triangles, 29 * 12);
    EXPECT_EQ(world.stats().drawCalls, 5);
    pieces[4]->gameObject()->SetActive(true);
    pieces[5]->material = material;
    pieces[6]->SetEnabled(true);
    world.BuildFrame();
    EXPECT_EQ(world.stats().drawCalls, 3);
    // Hiding the whole segment hides the merged meshes with it.
    seg->SetActive(false);
    EXPECT_EQ(world.BuildFrame().packets.size(), 0u);
}

TEST_F(StaticBatchTest, CopiesOfABuiltTemplateShareItsMeshesAndTrackTheirOwnPieces) {
    GameObject* tmpl = engine->CreateTemplate("Segment");
    Segment(tmpl, other);
    tmpl->AddComponent<StaticBatch>()->Build();
    GameObject* a = engine->Instantiate(*tmpl);
    GameObject* b = engine->Instantiate(*tmpl);
    b->transform().SetLocalPosition({0, 0, 40});
    // Equal merged meshes of the two copies are one instanced call each.
    world.BuildFrame();
    EXPECT_EQ(world.stats().drawCalls, 3);
    EXPECT_EQ(world.stats().triangles, 2 * 31 * 12);
    const StaticBatch* batchA = a->GetComponent<StaticBatch>();
    const StaticBatch* batchB = b->GetComponent<StaticBatch>();
    ASSERT_TRUE(batchA && batchB && !batchA->groups().empty() && !batchB->groups().empty());
    EXPECT_EQ(batchA->groups().front().mesh, batchB->groups().front().mesh);
    // Hiding a piece of one copy leaves the other whole.
    a->transform().GetChild(0)->gameObject()->SetActive(false);
    world.BuildFrame();
    EXPECT_EQ(world.stats().triangles, (2 * 31 - 1) * 12);
    EXPECT_EQ(world.stats().drawCalls, 4);
    // A static piece copied out of its segment draws by itself.
    Engine& e = *engine;
    e.Instantiate(*b->transform().GetChild(1)->gameObject());
    world.BuildFrame();
    EXPECT_EQ(world.stats().triangles, 2 * 31 * 12);
}

} // namespace
