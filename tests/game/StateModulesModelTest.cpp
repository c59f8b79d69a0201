// The record's object-tree helpers: attached models, child search, renderers and layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/Renderer.h"
#include "game/state/ItemAddHero.h"
#include "game/state/Modules.h"

using engine::GameObject;
using engine::Vec3;
using game::ModulesRecord;

namespace {

// Builds small object trees for the record's static tree helpers: a hero with named bones, and an
// item template whose ItemAddHero records say which bone each body carries it on and how it is
// placed there. The helpers find bones by name under a given root, so the names and the order of
// creation are what the tests depend on. Each test gets its own engine objects from the fixture
// and changes only those.
class ModelHelpers : public testing_support::EngineFixture {
protected:
    GameObject* Make(const char* name, GameObject* parent = nullptr) {
        return engine->CreateObject(name, parent ? &parent->transform() : nullptr);
    }
    // Compares with a tolerance because angles and scales pass through float arithmetic on their
    // way to the copy.
    static void ExpectNear(Vec3 a, Vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }

    // A character: Hero > Hips > Spine > Back, and Hero > Legs > Foot.
    GameObject* MakeHero() {
        GameObject* hero = Make("Hero");
        // The hero stands away from the origin so that a copy placed in world space instead of
        // relative to its bone would miss the expected local position.
        hero->transform().SetPosition({0, 1, 5});
        GameObject* hips = Make("Hips", hero);
        GameObject* spine = Make("Spine", hips);
        Make("Back", spine)->transform().SetLocalPosition({0, 0.5f, 0});
        Make("Foot", Make("Legs", hero));
        return hero;
    }
    // A jetpack template that knows two bodies; the first record of a body is the one used.
    GameObject* MakeJetpack() {
        GameObject* t = engine->CreateTemplate("JetpackTemplate");
        // A template scale other than 1 makes the two scale modes tell apart: it is either
        // multiplied by the record's scale or kept as it is.
        t->transform().SetLocalScale({2, 2, 2});
        engine->CreateTemplate("Flame", &t->transform());
        auto* item = t->AddComponent<game::ItemAddHero>();
        // The second record names a bone that the hero does not have. The third repeats body01
        // with another bone, so taking the last match instead of the first would attach to Foot.
        item->setupItem = {
            {"body01", "Back", {0, 0.1f, -0.2f}, {0, 90, 0}, {0.5f, 1, 2}},
            {"body02", "Missing", {}, {}, {1, 1, 1}},
            {"body01", "Foot", {}, {}, {1, 1, 1}},
        };
        return t;
    }
};

// With the last argument true, the copy's scale is the template's times the record's, axis by
// axis: 2 * 0.5, 2 * 1 and 2 * 2 give {1, 2, 4}. With false the template's {2, 2, 2} stays.
TEST_F(ModelHelpers, AttachesACopyToTheBoneOfTheBodysFirstRecord) {
    GameObject* hero = MakeHero();
    GameObject* jetpack = MakeJetpack();
    GameObject* copy = ModulesRecord::SetModelUseItem(&hero->transform(), "body01", jetpack, "Rocket", true);
    ASSERT_NE(copy, nullptr);
    GameObject* back = ModulesRecord::GetChildObject(hero, "Back");
    EXPECT_EQ(copy->transform().parent(), &back->transform());
    EXPECT_EQ(copy->name(), "Rocket");
    EXPECT_TRUE(copy->activeInHierarchy());
    ExpectNear(copy->transform().localPosition(), {0, 0.1f, -0.2f});
    ExpectNear(copy->transform().localEulerAngles(), {0, 90, 0});
    ExpectNear(copy->transform().localScale(), {1, 2, 4});
    // Children of the template must come along with the copy.
    EXPECT_NE(copy->FindChild("Flame"), nullptr);
    // The template itself must stay unattached, because it is used again for the second copy.
    EXPECT_EQ(jetpack->transform().parent(), nullptr);

    GameObject* unscaled =
        ModulesRecord::SetModelUseItem(&hero->transform(), "body01", jetpack, "Second", false);
    ASSERT_NE(unscaled, nullptr);
    ExpectNear(unscaled->transform().localScale(), {2, 2, 2});
}

TEST_F(ModelHelpers, AttachesNothingWithoutARecordOrABone) {
    GameObject* hero = MakeHero();
    GameObject* jetpack = MakeJetpack();
    GameObject* plain = engine->CreateTemplate("NoRecords");
    // Taken before the calls, to show that a refused attachment leaves nothing behind under the
    // hero.
    const size_t before = hero->transform().childCount();
    // The five refusals in order: no record for the body, a record whose bone is absent, a
    // template without ItemAddHero, no template, and no hero. Each returns null, so callers have
    // to check the result.
    EXPECT_EQ(ModulesRecord::SetModelUseItem(&hero->transform(), "body07", jetpack, "Rocket", true), nullptr);
    EXPECT_EQ(ModulesRecord::SetModelUseItem(&hero->transform(), "body02", jetpack, "Rocket", true), nullptr);
    EXPECT_EQ(ModulesRecord::SetModelUseItem(&hero->transform(), "body01", plain, "Rocket", true), nullptr);
    EXPECT_EQ(ModulesRecord::SetModelUseItem(&hero->transform(), "body01", nullptr, "Rocket", true), nullptr);
    EXPECT_EQ(ModulesRecord::SetModelUseItem(nullptr, "body01", jetpack, "Rocket", true), nullptr);
    EXPECT_EQ(ModulesRecord::GetChildObject(hero, "Rocket"), nullptr);
    EXPECT_EQ(static_cast<size_t>(hero->transform().childCount()), before);
}

TEST_F(ModelHelpers, ChildSearchIsDepthFirstInChildOrder) {
    // Root > A > A1 > X(deep),  Root > X(shallow): depth-first finds the deep one first.
    GameObject* root = Make("Root");
    // A is created before the shallow X and so is searched first, down through A1, before the
    // search turns to the second child of Root.
    GameObject* a = Make("A", root);
    GameObject* deep = Make("X", Make("A1", a));
    GameObject* shallow = Make("X", root);
    EXPECT_EQ(ModulesRecord::GetChildObject(root, "X"), deep);
    // The starting object is not a candidate, even when its own name matches.
    EXPECT_EQ(ModulesRecord::GetChildObject(root, "Root"), nullptr);
    EXPECT_EQ(ModulesRecord::GetChildObject(nullptr, "X"), nullptr);

    // Hiding uses the same search and affects only the first match; the second X stays active.
    EXPECT_EQ(ModulesRecord::HideModelUseItem(&root->transform(), "X"), deep);
    EXPECT_FALSE(deep->activeSelf());
    EXPECT_TRUE(shallow->activeSelf());
    EXPECT_EQ(ModulesRecord::HideModelUseItem(&root->transform(), "Nothing"), nullptr);

    // Removal destroys the object, so a raw pointer could not be tested afterwards. A Ref turns
    // false once its object is gone.
    engine::Ref<GameObject> deepRef(deep), shallowRef(shallow);
    // The deep X is inactive by now and must still be found. If the search passed over inactive
    // objects, the shallow one would be removed in its place.
    ModulesRecord::RemoveModelUseItem(&root->transform(), "X");
    ModulesRecord::RemoveModelUseItem(&root->transform(), "Nothing");
    driver.Step();
    EXPECT_FALSE(deepRef);
    EXPECT_TRUE(shallowRef);
}

// A stopped name cuts off the whole branch: Shadow keeps its renderers and so does Blob beneath
// it. An object without a renderer does not stop the walk, so Deck is reached through Board.
TEST_F(ModelHelpers, RenderersSwitchOverTheTreeExceptUnderStoppedNames) {
    // Body(r) > Arm(r) > Hand(r);  Body > Shadow(r) > Blob(r);  Body > Board(no renderer) > Deck(r)
    GameObject* body = Make("Body");
    GameObject* arm = Make("Arm", body);
    GameObject* hand = Make("Hand", arm);
    GameObject* shadow = Make("Shadow", body);
    GameObject* blob = Make("Blob", shadow);
    GameObject* deck = Make("Deck", Make("Board", body));
    std::vector<engine::Renderer*> all;
    for (GameObject* g : {body, arm, hand, shadow, blob, deck})
        all.push_back(g->AddComponent<engine::Renderer>());
    body->AddComponent<engine::Renderer>(); // a second renderer on the same object goes too

    ModulesRecord::SetAllRenderer(&body->transform(), {"Shadow"}, false);
    std::vector<bool> enabled;
    for (engine::Renderer* r : all) enabled.push_back(r->enabled());
    // In the order of the list above: Body, Arm, Hand, Shadow, Blob, Deck.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true, true, false}));
    // The last component on Body is the second renderer added to it, which is not in the list
    // checked above.
    EXPECT_FALSE(body->components().back()->enabled());

    // An empty stop list reaches the whole tree, including the branch left out before.
    ModulesRecord::SetAllRenderer(&body->transform(), {}, true);
    for (engine::Renderer* r : all) EXPECT_TRUE(r->enabled());
    ModulesRecord::SetAllRenderer(nullptr, {}, false);
}

TEST_F(ModelHelpers, LayersMoveTheObjectAndOnRequestItsTree) {
    // The helper takes a layer by name, so the name has to be defined before the first call.
    engine::Layers::Define(9, "Zel-Hero");
    GameObject* hero = Make("Hero");
    GameObject* arm = Make("Arm", hero);
    GameObject* hand = Make("Hand", arm);

    ModulesRecord::SetLayer(hero, "Zel-Hero", false);
    EXPECT_EQ(hero->layer(), 9);
    EXPECT_EQ(arm->layer(), 0);

    ModulesRecord::SetLayer(hero, "Zel-Hero", true);
    EXPECT_EQ(arm->layer(), 9);
    EXPECT_EQ(hand->layer(), 9);

    // An unknown name must leave the layers as they are and not fall back to 0, which would
    // quietly move the whole tree to the default layer.
    ModulesRecord::SetLayer(hero, "No-Such-Layer", true);
    EXPECT_EQ(hand->layer(), 9);
    ModulesRecord::SetLayer(nullptr, "Zel-Hero", true);
}

} // namespace
