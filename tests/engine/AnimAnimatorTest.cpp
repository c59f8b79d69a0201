// The state-machine animator: triggers, clip ends, events, unscaled time, enable and disable,
// playing a state from its start, flags, and controllers read from JSON.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// Steps an Animator through headless frames of fixed length and checks its state, the scale it
// writes and the operations its clip events call. The fixture puts the animator and a call log on
// one object, and gives the animator a four-state dialog controller; two tests swap in controllers
// of their own. Each test sets a trigger, flag or state, runs a number of frames and then looks,
// so the expected values follow from frames times frame length. The JSON test needs no engine and
// only reads controllers.
class DialogLog : public Behaviour<DialogLog> {
public:
    std::vector<std::string> calls;
    void DeactiveBox() {
        calls.push_back("DeactiveBox");
        gameObject()->SetActive(false);
    }
    void PlayAudioShow() { calls.push_back("PlayAudioShow"); }
    void UpdateValueCount() { calls.push_back("UpdateValueCount"); }
    // The clip events below refer to these operations by name, as strings.
    static void DeclareOps(OpTable& ops) {
        ENGINE_OP(ops, DialogLog, DeactiveBox);
        ENGINE_OP(ops, DialogLog, PlayAudioShow);
        ENGINE_OP(ops, DialogLog, UpdateValueCount);
    }
};

// A dialog: hidden, scales in on "TriOpen", stays shown, scales out on "TriClose" and hides
// itself with an event at the end of the closing clip.
std::shared_ptr<AnimatorController> DialogController() {
    auto open = std::make_shared<AnimationClip>("open", 0.3f);
    open->AddScaleKey("", 0, {0, 0, 0}).AddScaleKey("", 0.3f, {1, 1, 1}).AddEvent(0, "PlayAudioShow");
    // A single key holds the scale at 1. The clip loops and has no end transition, so the dialog
    // stays here until it is told to close.
    auto shown = std::make_shared<AnimationClip>("shown", 1.0f, WrapMode::loop);
    shown->AddScaleKey("", 0, {1, 1, 1});
    auto close = std::make_shared<AnimationClip>("close", 0.2f);
    // The event sits exactly on the clip's last moment, so it must still fire in the frame that
    // reaches the end.
    close->AddScaleKey("", 0, {1, 1, 1}).AddScaleKey("", 0.2f, {0, 0, 0}).AddEvent(0.2f, "DeactiveBox");
    auto c = std::make_shared<AnimatorController>();
    // No default is named; the tests expect the animator to begin in this state, the first one
    // added.
    c->AddState("Hidden");
    c->AddState("Open", open);
    c->AddState("Shown", shown);
    c->AddState("Close", close);
    c->OnTrigger("Hidden", "Open", "TriOpen").OnEnd("Open", "Shown").OnTrigger("*", "Close", "TriClose");
    return c;
}

// Members are initialised in the order declared: the object must exist before its components are
// added, and the controller is assigned in the constructor body, once the animator is there.
class AnimAnimators : public testing_support::EngineFixture {
protected:
    AnimationSystem animation{*engine};
    GameObject* dialog = engine->CreateObject("Dialog");
    Animator* animator = dialog->AddComponent<Animator>();
    DialogLog* log = dialog->AddComponent<DialogLog>();
    AnimAnimators() { animator->controller = DialogController(); }
    // Each call builds a new driver but steps the same engine, so successive calls add up:
    // Frames(1) and then Frames(5) make 0.3 s.
    void Frames(int n, float seconds = 0.05f) {
        HeadlessDriver d(*engine, seconds);
        d.Step(n);
    }
    float Scale() const { return dialog->transform().localScale().x; }
};

TEST_F(AnimAnimators, ATriggerStartsAStateWhoseClipEndLeadsToTheNext) {
    EXPECT_TRUE(animator->IsInState("Hidden"));
    Frames(4);
    EXPECT_TRUE(animator->IsInState("Hidden")); // nothing happens without the trigger
    animator->SetTrigger("TriOpen");
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_FALSE(animator->GetTrigger("TriOpen")); // consumed
    // The frame that takes the trigger also advances the clip by its whole length: 0.05 s of 0.3 s
    // is a sixth.
    EXPECT_NEAR(Scale(), 1.0f / 6, 1e-4f);
    Frames(5); // 0.3 s into the 0.3 s clip: its end
    EXPECT_TRUE(animator->IsInState("Shown"));
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"PlayAudioShow"})); // once, at the clip's start
}

TEST_F(AnimAnimators, AnEventAtTheClosingClipsEndCallsItsOperationOnce) {
    animator->SetTrigger("TriOpen");
    // Half a second: six frames finish opening and the other four pass in Shown.
    Frames(10);
    animator->SetTrigger("TriClose");
    // 0.15 s of the 0.2 s clip, so the event is still to come.
    Frames(3);
    EXPECT_TRUE(animator->IsInState("Close"));
    EXPECT_TRUE(dialog->activeSelf());
    Frames(2); // 0.2 s: the end, where the event hides the dialog
    EXPECT_FALSE(dialog->activeSelf());
    // A hidden object must not fire the event again; the exact list below would show a second
    // call.
    Frames(10);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"PlayAudioShow", "DeactiveBox"}));
    // Shown again, it starts over hidden and opens on the trigger as before.
    dialog->SetActive(true);
    // Checked before any frame has run, so activating the object is itself what resets the state.
    EXPECT_TRUE(animator->IsInState("Hidden"));
    animator->SetTrigger("TriOpen");
    // 0.35 s, one frame more than the opening clip needs.
    Frames(7);
    EXPECT_TRUE(animator->IsInState("Shown"));
}

TEST_F(AnimAnimators, TriggersWaitUntilATransitionTakesThemOrTheyAreReset) {
    // Hidden has a transition for each of the two triggers. The one set first must win, and the
    // other must stay set and not be dropped.
    animator->SetTrigger("TriClose"); // "Close" is reachable from any state: taken at once
    animator->SetTrigger("TriOpen");  // no transition from Close on TriOpen: it waits
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Close"));
    EXPECT_TRUE(animator->GetTrigger("TriOpen"));
    animator->ResetTrigger("TriOpen");
    EXPECT_FALSE(animator->GetTrigger("TriOpen"));
    // Reported (a misspelt trigger fails loudly), and changes nothing.
    EXPECT_EQ(CountUnknownNames([&] { animator->SetTrigger("NoSuchTrigger"); }), 1);
    // Setting an unknown name must not create a parameter that then reads as set.
    EXPECT_FALSE(animator->GetTrigger("NoSuchTrigger"));
}

TEST_F(AnimAnimators, UnscaledAnimatorsRunWhileTheTimeScaleIsZero) {
    GameObject* other = engine->CreateObject("Other");
    auto* paused = other->AddComponent<Animator>();
    paused->controller = DialogController();
    // Only this animator is switched; the other keeps the default mode and so follows the time
    // scale of zero.
    animator->updateMode = AnimatorUpdateMode::unscaledTime;
    engine->time().timeScale = 0;
    animator->SetTrigger("TriOpen");
    paused->SetTrigger("TriOpen");
    // 0.4 s of unscaled time, enough to play the 0.3 s opening clip to its end.
    Frames(8);
    EXPECT_TRUE(animator->IsInState("Shown"));
    EXPECT_TRUE(paused->IsInState("Open")); // the trigger took it there, but its time stands still
    EXPECT_EQ(paused->currentNormalizedTime(), 0.0f);
}

TEST_F(AnimAnimators, ALoopingCountdownCallsItsEventOncePerLapInUnscaledTime) {
    auto beat = std::make_shared<AnimationClip>("beat", 1.0f, WrapMode::loop);
    // The event falls at 0.9, 1.9 and 2.9 s, so a run of 3.1 s meets it three times, in the fourth
    // lap not yet.
    beat->AddScaleKey("", 0, {2, 2, 2}).AddScaleKey("", 1, {1, 1, 1}).AddEvent(0.9f, "UpdateValueCount");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Count", beat);
    animator->controller = c;
    animator->updateMode = AnimatorUpdateMode::unscaledTime;
    engine->time().timeScale = 0;
    Frames(62); // 3.1 s
    EXPECT_EQ(log->calls, (std::vector<std::string>(3, "UpdateValueCount")));
    // Normalized time keeps counting over the laps: it reads 3.1, not 0.1.
    EXPECT_NEAR(animator->currentNormalizedTime(), 3.1f, 1e-3f);
}

TEST_F(AnimAnimators, PlayJumpsToAStateAtAGivenPoint) {
    animator->Play("Close", -1, 0.5f);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Close"));
    // The 0.2 s clip starts halfway and one frame adds 0.05 / 0.2 = 0.25. The scale, falling from
    // 1 to 0, is then 0.25.
    EXPECT_NEAR(animator->currentNormalizedTime(), 0.75f, 1e-4f);
    EXPECT_NEAR(Scale(), 0.25f, 1e-4f);
    animator->Play("Open"); // from its start
    // No frame has run since Play, so the jump must take effect within the call.
    EXPECT_EQ(animator->currentNormalizedTime(), 0.0f);
    EXPECT_EQ(CountUnknownNames([&] { animator->Play("Nowhere"); }), 1); // reported, stays
    EXPECT_TRUE(animator->IsInState("Open"));
}

TEST_F(AnimAnimators, ADisabledAnimatorHoldsItsPose) {
    animator->SetTrigger("TriOpen");
    Frames(2);
    float held = Scale();
    animator->SetEnabled(false);
    // Half a second would have finished the clip had it been running, so an unchanged scale proves
    // the hold.
    Frames(10);
    EXPECT_EQ(Scale(), held);
    EXPECT_TRUE(animator->IsInState("Open"));
    // Set while the animator is already disabled, so it has to count when it is enabled again. The
    // trigger was used up earlier: had the state started over in Hidden, the frames below could
    // not reach Shown.
    animator->keepStateOnDisable = true;
    animator->SetEnabled(true);
    Frames(10);
    EXPECT_TRUE(animator->IsInState("Shown"));
}

TEST_F(AnimAnimators, FlagsChooseTransitionsAsLongAsTheyHold) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle");
    c->AddState("Run");
    c->AddFlag("moving");
    // The two transitions ask for opposite values, so one value of the flag never satisfies both
    // and the states cannot alternate from frame to frame.
    c->OnFlag("Idle", "Run", "moving", true).OnFlag("Run", "Idle", "moving", false);
    animator->controller = c;
    Frames(2);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetFlag("moving", true);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Run"));
    // Run's only way out needs the flag to be false, so more frames change nothing.
    Frames(3);
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_TRUE(animator->GetFlag("moving")); // flags are not consumed
    animator->SetFlag("moving", false);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST(AnimAnimatorJson, ControllersReadFromJsonNameTheirClips) {
    std::vector<std::shared_ptr<const AnimationClip>> clips{std::make_shared<AnimationClip>("open", 0.3f),
                                                            std::make_shared<AnimationClip>("close", 0.2f)};
    std::string error;
    auto c = AnimatorController::FromJson(R"({
        "version": 1, "default": "Hidden",
        "states": [{"name": "Hidden"}, {"name": "Open", "clip": "open", "speed": 2}, {"name": "Shown"},
                   {"name": "Close", "clip": "close"}],
        "transitions": [{"from": "Hidden", "to": "Open", "trigger": "TriOpen"},
                        {"from": "Open", "to": "Shown", "onEnd": true},
                        {"from": "*", "to": "Close", "trigger": "TriClose"}]
    })",
                                          clips, &error);
    // Stops the test here on failure, because the lines below dereference the controller.
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->states().size(), 4u);
    // Compares pointers: the state must share the clip passed in, found by its name, and not hold
    // a copy.
    EXPECT_EQ(c->states()[1].clip, clips[0]);
    EXPECT_FLOAT_EQ(c->states()[1].speed, 2.0f);
    EXPECT_EQ(c->transitions().size(), 3u);
    // The JSON has no parameter list; the name is known only because a transition uses it as its
    // trigger.
    EXPECT_GE(c->FindParameter("TriClose"), 0);
    // One fault in each: no states, an unknown clip, a repeated state name, a transition to an
    // unknown state, a transition without a condition, an unknown default, an unknown parameter
    // kind, no version, and JSON that breaks off.
    const char* bad[] = {
        R"({"version": 1, "states": []})",
        R"({"version": 1, "states": [{"name": "A", "clip": "missing"}]})",
        R"({"version": 1, "states": [{"name": "A"}, {"name": "A"}]})",
        R"({"version": 1, "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "trigger": "T"}]})",
        R"({"version": 1, "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
        R"({"version": 1, "states": [{"name": "A"}], "default": "B"})",
        R"({"version": 1, "states": [{"name": "A"}], "parameters": [{"name": "p", "kind": "number"}]})",
        R"({"states": [{"name": "A"}]})",
        "{",
    };
    for (const char* text : bad) {
        // Fresh for each text, so a message left by an earlier one cannot satisfy the check.
        std::string why;
        EXPECT_EQ(AnimatorController::FromJson(text, clips, &why), nullptr) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

} // namespace
