// Calls by name are checked: a misspelt timed call, cancel, trigger or message fails the scenario
// that makes it, and every animation event the game's scenes carry (names that must stay text,
// since clips are data) reaches an operation on the object it is sent to.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/flow/PageMainGame.h"
#include "game/state/Modules.h"

namespace {

using game::Modules;

/// Boots a fresh install to its menu.
void ToMenu(game_testing::GameHarness& game) {
    game.Boot();
    // Both the page and the character must be there, since the callers use the page at once. A
    // failed ASSERT leaves only this helper and not the test that called it.
    ASSERT_TRUE(game.RunUntil([] { return game::PageMainGame::Find() && Modules.mainCharacter; }, 30));
}

TEST(CheckedNames, AMisspeltTimedCallTriggerOrMessageFailsTheScenario) {
    struct Case {
        const char* what;
        std::function<void(game::PageMainGame&)> misspell;
        const char* reported;
    };
    // Each name differs from a real one by a letter or two, as a typing error would. `reported` is
    // only a part of the expected message, so the wording around it may change.
    const Case cases[] = {
        {"timed call", [](game::PageMainGame& p) { p.Invoke("HideCarPolise", 1.0f); },
         "PageMainGame has no timed call \"HideCarPolise\""},
        {"repeating call", [](game::PageMainGame& p) { p.InvokeRepeating("EffectAddSkisKey", 1.0f, 1.0f); },
         "has no timed call \"EffectAddSkisKey\""},
        {"cancel", [](game::PageMainGame& p) { p.CancelInvoke("ResetDoubleTab"); },
         "has no timed call \"ResetDoubleTab\""},
        {"trigger",
         [](game::PageMainGame& p) {
             p.gameObject()->GetComponent<engine::Animator>()->SetTrigger("TriPaly");
         },
         "animator has no trigger \"TriPaly\""},
        {"message", [](game::PageMainGame& p) { p.gameObject()->SendMessage("ShowRunResutl"); },
         "has no message \"ShowRunResutl\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TestPartResultArray failures;
        {
            // While this reporter lives, failures on this thread go into `failures` and do not
            // fail the test. It is declared before the harness, so it is destroyed after it and
            // also catches failures raised while the game is torn down. The checks on the array
            // must stay outside the block, or their own failures would be caught as well.
            testing::ScopedFakeTestPartResultReporter catcher(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            // A new game for each case, so that one misspelt call cannot leave anything behind for
            // the next.
            game_testing::GameHarness game;
            ToMenu(game);
            c.misspell(*game::PageMainGame::Find());
            // Keeps the reporter in place for two more frames, so a failure raised only when the
            // game next updates is caught too.
            game.StepFrames(2);
        }
        // Failures while booting land in the same array, so a count of exactly one also shows that
        // the way to the menu raised none.
        ASSERT_EQ(failures.size(), 1) << "the misspelt name, and only it, fails the scenario";
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find(c.reported), std::string::npos)
            << failures.GetTestPartResult(0).message();
    }
}

/// Whether some component of `object` has an operation of that name.
bool Answers(const engine::GameObject& object, std::string_view op) {
    for (const engine::Component* c : object.components())
        if (const engine::OpTable* ops = c->Ops(); ops && ops->Find(op)) return true;
    return false;
}

void CollectAnimated(engine::GameObject* object, std::vector<engine::GameObject*>& out) {
    // An object with both kinds of player is listed once, so its events are not counted twice. The
    // children are visited whether or not the object itself is animated.
    if (object->GetComponent<engine::Animator>() || object->GetComponent<engine::Animation>())
        out.push_back(object);
    for (engine::Transform* child : object->transform().children()) CollectAnimated(child->gameObject(), out);
}

TEST(CheckedNames, EveryAnimationEventOfTheScenesReachesAnOperation) {
    game_testing::GameHarness game;
    ToMenu(game);
    std::vector<engine::GameObject*> animated;
    // Both scenes are walked, because objects in the persistent scene are not among the roots of
    // the active one.
    for (engine::Scene* scene : {&game.engine().persistentScene(), &game.engine().activeScene()})
        for (engine::GameObject* root : scene->roots()) CollectAnimated(root, animated);
    ASSERT_FALSE(animated.empty());
    int events = 0;
    for (engine::GameObject* object : animated) {
        // Takes the clips of both kinds of player, as one object may carry both. The plain
        // pointers stay good because the states hold the clips and no frame runs before they are
        // used.
        std::vector<const engine::AnimationClip*> clips;
        if (const auto* animator = object->GetComponent<engine::Animator>(); animator && animator->controller)
            for (const auto& state : animator->controller->states())
                if (state.clip) clips.push_back(state.clip.get());
        if (const auto* player = object->GetComponent<engine::Animation>())
            for (const auto& state : player->states())
                if (state.clip) clips.push_back(state.clip.get());
        for (const engine::AnimationClip* clip : clips)
            for (const engine::AnimationClip::Event& e : clip->events()) {
                ++events;
                // Only the components of the object that plays the clip are asked, not its parents
                // or children. A clip shared by two objects is therefore checked against each, and
                // can pass on one and fail on the other.
                EXPECT_TRUE(Answers(*object, e.op)) << object->name() << ": event \"" << e.op << "\"";
            }
    }
    EXPECT_GT(events, 0) << "the camera's swing at least ends with an event";
}

} // namespace
