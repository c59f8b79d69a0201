// Clips and the clip player: sampling, bones found by path, wrap modes, "is playing" at the end,
// play by name, speed, cross-fades, events, keyed properties, unscaled time, copies and JSON clips.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// Receives clip events and keyed floats.
class Listener : public Behaviour<Listener> {
public:
    std::vector<std::string> calls;
    float alpha = -1;
    void Step(int n) { calls.push_back("Step" + std::to_string(n)); }
    void Ping() { calls.push_back("Ping"); }
    void SetAlpha(float a) { alpha = a; }
    static void DeclareOps(OpTable& ops) {
        ENGINE_OP(ops, Listener, Step);
        ENGINE_OP(ops, Listener, Ping);
        ENGINE_OP(ops, Listener, SetAlpha);
    }
};

class AnimClips : public testing_support::EngineFixture {
protected:
    AnimationSystem animation{*engine};
    GameObject* hero = engine->CreateObject("Hero");
    GameObject* hips = engine->CreateObject("Hips", &hero->transform());
    GameObject* spine = engine->CreateObject("Spine", &hips->transform());
    GameObject* arm = engine->CreateObject("ArmL", &spine->transform());
    Animation* player = hero->AddComponent<Animation>();
    Listener* listener = hero->AddComponent<Listener>();

    // A one-second clip raising the spine and swinging the arm.
    static std::shared_ptr<AnimationClip> Wave(const char* name, WrapMode mode) {
        auto c = std::make_shared<AnimationClip>(name, 1.0f, mode);
        c->AddPositionKey("Hips/Spine", 0, {0, 0, 0}).AddPositionKey("Hips/Spine", 1, {0, 2, 0});
        c->AddEulerKey("ArmL", 0, {0, 0, 0}).AddEulerKey("ArmL", 1, {0, 0, 90});
        return c;
    }
    float SpineY() const { return spine->transform().localPosition().y; }
    // Frames of exactly 0.1 s.
    void Frames(int n) {
        HeadlessDriver d(*engine, 0.1f);
        d.Step(n);
    }
};

TEST(AnimClipSampling, KeysBlendAsTheirInterpolationSays) {
    AnimationClip c("c");
    c.AddPositionKey("a", 1, {0, 0, 0}).AddPositionKey("a", 2, {10, 0, 0});
    c.AddPositionKey("b", 1, {0, 0, 0}, KeyInterpolation::step).AddPositionKey("b", 2, {10, 0, 0});
    c.AddPositionKey("c", 1, {0, 0, 0}, KeyInterpolation::smooth).AddPositionKey("c", 2, {10, 0, 0});
    c.AddRotationKey("r", 0, Quat::Identity()).AddRotationKey("r", 1, Quat::Euler(0, 90, 0));
    c.AddEulerKey("e", 0, {0, 0, 0}).AddEulerKey("e", 1, {0, 360, 0});
    struct Case {
        int curve;
        float time;
        float expected; // x, or for rotations the angle from identity in degrees
    };
    const Case cases[] = {
        {0, 0.0f, 0},
        {0, 1.5f, 5},
        {0, 1.75f, 7.5f},
        {0, 3.0f, 10}, // linear, clamped both sides
        {1, 1.5f, 0},
        {1, 1.99f, 0},
        {1, 2.0f, 10}, // step
        {2, 1.25f, 10 * 0.15625f},
        {2, 1.5f, 5},   // smoothstep 3u² − 2u³
        {3, 0.5f, 45},  // slerp
        {4, 0.5f, 180}, // Euler spins past 180
    };
    for (const Case& k : cases) {
        float v[4];
        AnimationClip::Sample(c.curves()[static_cast<size_t>(k.curve)], k.time, v);
        if (k.curve < 3) {
            EXPECT_NEAR(v[0], k.expected, 1e-4f) << "curve " << k.curve << " at " << k.time;
        } else if (k.curve == 3) {
            EXPECT_NEAR(Quat::Angle(Quat::Identity(), {v[0], v[1], v[2], v[3]}), k.expected, 1e-2f);
        } else {
            EXPECT_NEAR(v[1], k.expected, 1e-4f);
        }
    }
    EXPECT_FLOAT_EQ(c.length(), 2.0f); // no length given: up to the last key
}

TEST_F(AnimClips, APlayingClipPosesTheNamedBones) {
    player->AddClip(Wave("wave", WrapMode::once));
    ASSERT_TRUE(player->Play("wave"));
    Frames(5); // 0.5 s
    EXPECT_NEAR(SpineY(), 1.0f, 1e-4f);
    EXPECT_NEAR(arm->transform().localEulerAngles().z, 45.0f, 1e-2f);
    // A clip naming bones this character lacks plays the rest.
    auto partial = std::make_shared<AnimationClip>("partial", 1.0f);
    partial->AddPositionKey("Tail", 0, {1, 1, 1}).AddPositionKey("Hips", 0, {0, 3, 0});
    player->AddClip(partial);
    player->Play("partial");
    Frames(1);
    EXPECT_EQ(hips->transform().localPosition(), (Vec3{0, 3, 0}));
}

TEST_F(AnimClips, WrapModesDecideWhatHappensAtTheEnd) {
    struct Case {
        WrapMode mode;
        bool playingAfter; // after 1.5 s of a 1 s clip
        float spineAfter;
    };
    const Case cases[] = {
        {WrapMode::once, false, 2.0f},        // stopped, last pose kept
        {WrapMode::loop, true, 1.0f},         // half way through the second lap
        {WrapMode::clampForever, true, 2.0f}, // holds the end and counts as playing
        {WrapMode::pingPong, true, 1.0f},     // half way back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        player->AddClip(Wave("wave", c.mode));
        player->GetState("wave")->time = 0;
        player->Play("wave");
        Frames(9);
        EXPECT_TRUE(player->isPlaying());
        Frames(6);
        EXPECT_EQ(player->isPlaying(), c.playingAfter);
        EXPECT_EQ(player->IsPlaying("wave"), c.playingAfter);
        EXPECT_NEAR(SpineY(), c.spineAfter, 1e-3f);
        if (!c.playingAfter) {
            EXPECT_EQ(player->GetState("wave")->time, 0.0f); // rewound
        }
        player->Stop();
    }
}

TEST_F(AnimClips, PlayByNameReplacesWhatPlaysAtTheClipsOwnSpeed) {
    player->AddClip(Wave("run", WrapMode::loop));
    player->AddClip(Wave("jump", WrapMode::once));
    player->Play("run");
    Frames(3);
    EXPECT_FALSE(player->Play("fly")); // no such clip: nothing changes
    EXPECT_TRUE(player->IsPlaying("run"));
    AnimationState* jump = player->GetState("jump");
    jump->speed = 2.0f;
    jump->time = 0;
    player->Play("jump");
    EXPECT_FALSE(player->IsPlaying("run"));
    EXPECT_EQ(player->GetState("run")->time, 0.0f);
    Frames(4); // 0.4 s at double speed
    EXPECT_NEAR(SpineY(), 1.6f, 1e-3f);
    Frames(1);
    EXPECT_FALSE(player->isPlaying()); // done after 0.5 s
    EXPECT_EQ(player->GetState("missing"), nullptr);
}

// A cross-fade leaves the pose the bones stand in, whatever it came from, for the new clip's over
// its length; a second fade halfway through starts from the blend; no fade is a plain play.
TEST_F(AnimClips, ACrossFadeBlendsFromThePoseBefore) {
    auto still = [](const char* name, float y, float angle) {
        auto c = std::make_shared<AnimationClip>(name, 1.0f, WrapMode::loop);
        c->AddPositionKey("Hips/Spine", 0, {0, y, 0}).AddPositionKey("Hips/Spine", 1, {0, y, 0});
        c->AddEulerKey("ArmL", 0, {0, 0, angle}).AddEulerKey("ArmL", 1, {0, 0, angle});
        return c;
    };
    const auto armAngle = [&] { return Quat::Angle(Quat::Identity(), arm->transform().localRotation()); };
    player->AddClip(still("low", 0, 0));
    player->AddClip(still("high", 2, 80));
    player->Play("low");
    Frames(2);
    ASSERT_NEAR(SpineY(), 0, 1e-4f);

    EXPECT_TRUE(player->CrossFade("high", 0.4f));
    EXPECT_FALSE(player->IsPlaying("low"));
    Frames(1); // a quarter of the way
    EXPECT_NEAR(SpineY(), 0.5f, 1e-3f);
    EXPECT_NEAR(armAngle(), 20, 0.5f);
    Frames(1); // halfway, then back towards "low" from where it stands
    EXPECT_NEAR(SpineY(), 1.0f, 1e-3f);
    EXPECT_TRUE(player->CrossFade("low", 0.2f));
    Frames(1);
    EXPECT_NEAR(SpineY(), 0.5f, 1e-3f);
    EXPECT_NEAR(armAngle(), 20, 0.5f);
    Frames(2); // done, and it stays the clip's own
    EXPECT_NEAR(SpineY(), 0, 1e-4f);
    EXPECT_EQ(player->GetState("low")->fadeWeight(), 1.0f);

    EXPECT_TRUE(player->CrossFade("high", 0));
    Frames(1);
    EXPECT_NEAR(SpineY(), 2, 1e-4f);
    EXPECT_FALSE(player->CrossFade("fly", 0.2f));
    EXPECT_TRUE(player->IsPlaying("high"));
}

TEST_F(AnimClips, EventsCallTheirOperationOncePerPass) {
    auto once = Wave("once", WrapMode::once);
    once->AddEvent(0.0f, "Step", 0).AddEvent(0.45f, "Step", 1).AddEvent(1.0f, "Step", 2);
    auto loop = Wave("loop", WrapMode::loop);
    loop->AddEvent(0.5f, "Ping");
    player->AddClip(once);
    player->AddClip(loop);
    player->Play("once");
    Frames(15);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Step0", "Step1", "Step2"}));
    listener->calls.clear();
    player->Play("loop");
    Frames(30); // three laps
    EXPECT_EQ(listener->calls, (std::vector<std::string>(3, "Ping")));
    // A long frame passing two laps fires both.
    listener->calls.clear();
    HeadlessDriver slow(*engine, 0.25f);
    engine->time().maximumDeltaTime = 3.0f;
    player->GetState("loop")->speed = 8.0f;
    slow.Step(1); // 2 s of clip time
    EXPECT_EQ(listener->calls.size(), 2u);
}

TEST_F(AnimClips, ClipsKeyTheActiveFlagAndFloatOperations) {
    GameObject* number = engine->CreateObject("Number", &hero->transform());
    auto fade = std::make_shared<AnimationClip>("fade", 1.0f);
    fade->AddFloatKey("", "SetAlpha", 0, 0).AddFloatKey("", "SetAlpha", 1, 1);
    fade->AddActiveKey("Number", 0, true).AddActiveKey("Number", 0.5f, false);
    player->AddClip(fade);
    player->Play("fade");
    Frames(3);
    EXPECT_NEAR(listener->alpha, 0.3f, 1e-4f);
    EXPECT_TRUE(number->activeSelf());
    Frames(3);
    EXPECT_NEAR(listener->alpha, 0.6f, 1e-4f);
    EXPECT_FALSE(number->activeSelf());
}

TEST_F(AnimClips, UnscaledPlayersRunWhileTheGameIsPaused) {
    GameObject* other = engine->CreateObject("Other");
    GameObject* otherSpine = engine->CreateObject("Spine", &other->transform());
    auto* paused = other->AddComponent<Animation>();
    paused->AddClip(Wave("wave", WrapMode::once));
    paused->Play("wave");
    player->unscaledTime = true;
    player->AddClip(Wave("wave", WrapMode::once));
    player->Play("wave");
    engine->time().timeScale = 0;
    Frames(5);
    EXPECT_NEAR(SpineY(), 1.0f, 1e-4f);
    EXPECT_NEAR(otherSpine->transform().localPosition().y, 0.0f, 1e-6f);
}

TEST_F(AnimClips, ACopiedCharacterAnimatesItsOwnBones) {
    player->AddClip(Wave("wave", WrapMode::once));
    player->clip = "wave"; // played when it starts
    GameObject* copy = engine->Instantiate(*hero);
    player->playAutomatically = false; // only the copy plays
    Frames(5);
    GameObject* copySpine = copy->FindChild("Spine");
    ASSERT_NE(copySpine, nullptr);
    EXPECT_NEAR(copySpine->transform().localPosition().y, 1.0f, 1e-4f); // 0.5 s in, from its first frame
    EXPECT_EQ(SpineY(), 0.0f);                                          // the original was never told to play
}

TEST(AnimClipJson, AClipReadFromJsonPlaysLikeOneBuiltInCode) {
    std::string error;
    auto clip = AnimationClip::FromJson(R"({
        "version": 1, "name": "count", "length": 1, "wrap": "loop",
        "curves": [
            {"path": "Number", "channel": "scale", "interpolation": "smooth", "keys": [[0, 0, 0, 0], [0.5, 1, 1, 1]]},
            {"path": "", "channel": "float", "op": "SetAlpha", "keys": [[0, 1], [1, 0]]},
            {"path": "Number", "channel": "active", "keys": [[0, 1]]}
        ],
        "events": [{"time": 0.9, "op": "UpdateValueCount"}, {"time": 0.1, "op": "Say", "arg": "three"}]
    })",
                                        &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name, "count");
    EXPECT_EQ(clip->wrapMode, WrapMode::loop);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    ASSERT_EQ(clip->curves().size(), 3u);
    float v[4];
    AnimationClip::Sample(clip->curves()[0], 0.25f, v);
    EXPECT_NEAR(v[0], 0.5f, 1e-5f);
    ASSERT_EQ(clip->events().size(), 2u);
    EXPECT_EQ(clip->events()[0].op, "Say"); // sorted by time
    EXPECT_EQ(clip->events()[0].argument.AsString(), "three");
}

TEST(AnimClipJson, MalformedClipsAreRejectedWithAReason) {
    const char* bad[] = {
        "",
        "[1, 2]",
        R"({"name": "x"})", // no version
        R"({"version": 2})",
        R"({"version": 1, "wrap": "sometimes"})",
        R"({"version": 1, "length": -1})",
        R"({"version": 1, "curves": [{"path": "a", "channel": "colour", "keys": [[0, 1]]}]})",
        R"({"version": 1, "curves": [{"path": "a", "channel": "position", "keys": [[0, 1, 2]]}]})",
        R"({"version": 1, "curves": [{"path": "a", "channel": "position", "keys": [[-1, 1, 2, 3]]}]})",
        R"({"version": 1, "curves": [{"path": "a", "channel": "position", "keys": [[0, "1", 2, 3]]}]})",
        R"({"version": 1, "curves": [{"path": "a", "channel": "float", "keys": [[0, 1]]}]})", // no op
        R"({"version": 1, "curves": [{"path": "a", "channel": "euler", "keys": [[0, 1e40, 0, 0]]}]})",
        R"({"version": 1, "events": [{"time": 0.5}]})",
        R"({"version": 1, "events": [{"time": 0.5, "op": "X", "arg": [1]}]})",
        R"({"version": 1, "curves": {"a": 1}})",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_EQ(AnimationClip::FromJson(text, &error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
