// Copies of object trees: internal references follow the copy, external ones stay.
#include <gtest/gtest.h>

#include "EngineFixture.h"

using namespace engine;

namespace {

// Carries one member for each shape of reference a copy has to deal with: an object, a component
// of the same type, and a list. The plain value checks that ordinary data comes along too.
class Linker : public Behaviour<Linker> {
public:
    Ref<GameObject> object;
    Ref<Linker> peer;
    // Each element has to be remapped separately, because one list may mix objects inside the
    // copied tree with objects outside it.
    std::vector<Ref<GameObject>> list;
    int value = 0;
};

class CopyTest : public testing_support::EngineFixture {};

// Builds a three-level template whose references point down, up, to the root itself and out of the
// tree, then checks where each one leads in the copy.
TEST_F(CopyTest, InternalReferencesAreRemappedAndExternalOnesKept) {
    GameObject* outside = engine->CreateObject("outside");
    GameObject* tpl = engine->CreateTemplate("tpl");
    GameObject* child = engine->CreateTemplate("child", &tpl->transform());
    GameObject* grandchild = engine->CreateTemplate("grandchild", &child->transform());
    auto* rootLink = tpl->AddComponent<Linker>();
    auto* childLink = child->AddComponent<Linker>();
    rootLink->object = grandchild;
    rootLink->peer = childLink;
    // One object inside the tree, one outside and the root itself, so the copy has to change the
    // first and last elements and leave the middle one.
    rootLink->list = {Ref<GameObject>(child), Ref<GameObject>(outside), Ref<GameObject>(tpl)};
    rootLink->value = 42;
    childLink->peer = rootLink; // a reference back up the tree
    childLink->object = outside;
    child->SetActive(false);
    child->transform().SetLocalPosition({1, 2, 3});

    // The position given here applies to the root of the copy; children keep their local poses.
    GameObject* copy = engine->Instantiate(*tpl, Vec3{10, 0, 0}, Quat::Identity());
    auto* copyLink = copy->GetComponent<Linker>();
    GameObject* copyChild = copy->FindChild("child");
    ASSERT_NE(copyChild, nullptr);
    auto* copyChildLink = copyChild->GetComponent<Linker>();

    EXPECT_EQ(copyLink->value, 42);
    EXPECT_EQ(copyLink->object.Get(), copy->FindChild("grandchild"));
    EXPECT_EQ(copyLink->peer.Get(), copyChildLink);
    EXPECT_EQ(copyChildLink->peer.Get(), copyLink);
    EXPECT_EQ(copyChildLink->object.Get(), outside);
    ASSERT_EQ(copyLink->list.size(), 3u);
    EXPECT_EQ(copyLink->list[0].Get(), copyChild);
    EXPECT_EQ(copyLink->list[1].Get(), outside);
    EXPECT_EQ(copyLink->list[2].Get(), copy);
    // The original is untouched.
    EXPECT_EQ(rootLink->peer.Get(), childLink);
    // Remapping must write to the copy only; if it touched the template, the next copy would point
    // into this one.
    EXPECT_EQ(rootLink->list[0].Get(), child);
    // Pose, flags and hierarchy are copied.
    EXPECT_FALSE(copyChild->activeSelf());
    // This is the pose relative to the parent, so the root's move to x = 10 does not show in it.
    EXPECT_EQ(copyChild->transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(copy->transform().position().x, 10.0f);
    // The copy is active although templates themselves stay inactive.
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->scene(), &engine->activeScene());
}

TEST_F(CopyTest, CopiesOfLiveObjectsAreIndependent) {
    GameObject* a = engine->CreateObject("a");
    auto* l = a->AddComponent<Linker>();
    // A reference to its own object shows whether the copy points to itself or still to the
    // original.
    l->object = a;
    GameObject* b = engine->Instantiate(*a);
    EXPECT_EQ(b->GetComponent<Linker>()->object.Get(), b);
    engine->Destroy(a);
    // Destruction waits for the end of the frame, so one frame has to pass before the original is
    // really gone.
    driver.Step(1);
    EXPECT_TRUE(Ref<GameObject>(b));
    EXPECT_EQ(b->GetComponent<Linker>()->object.Get(), b);
}

// The parent is turned as well as moved, so keeping the world pose takes more than subtracting
// positions.
TEST_F(CopyTest, ReparentingKeepsWorldPoseAndFollowsParentMoves) {
    GameObject* p = engine->CreateObject("p");
    p->transform().SetLocalPosition({5, 0, 0});
    p->transform().SetLocalEulerAngles({0, 90, 0});
    GameObject* c = engine->CreateObject("c");
    c->transform().SetPosition({5, 0, 3});
    // The second argument asks for the world pose to be kept, so the local pose is worked out anew
    // from the parent's.
    c->transform().SetParent(&p->transform(), true);
    Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 5, 1e-4);
    EXPECT_NEAR(w.z, 3, 1e-4);
    // The parent moves by -5 along x, and the child goes with it from (5, 0, 3) to (0, 0, 3).
    p->transform().SetLocalPosition({0, 0, 0});
    EXPECT_NEAR(c->transform().position().x, 0, 1e-4);
    EXPECT_NEAR(c->transform().position().z, 3, 1e-4);
    // The child has left the list of scene roots, so only the parent is still in it.
    EXPECT_EQ(engine->activeScene().roots().size(), 1u);
}

} // namespace
