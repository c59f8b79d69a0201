// The cosmetic behaviours on a bare engine: self-hiding and self-destroying objects, the sounds
// they play, spinning quads, the screen-shaped particle angle, the text gradient (a flat mesh
// included), the win/lose colours and the developers' overlay with its 30-line rule.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/effects/AutoDisableMe.h"
#include "game/effects/ColorBGWinLose.h"
#include "game/effects/DebugController.h"
#include "game/effects/DestroyParticle.h"
#include "game/effects/DisableMe.h"
#include "game/effects/Gradient.h"
#include "game/effects/PlayAudioOnEnable.h"
#include "game/effects/RotateParticleSpeed.h"
#include "game/effects/RotateQuads.h"
#include "game/state/Modules.h"

namespace {

using game::Modules;

// Modules, the headless audio device and the bus gain are reached without going through the
// engine, so they would carry over from one test to the next. SetUp therefore puts all three into
// a known state, and TearDown resets Modules again so that it does not keep a source from an
// engine that is gone.
class EffectsTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        Modules.ResetToClassDefaults();
        // Emptied so that the sizes and indexes the tests read through Played() count only the
        // sounds of the test itself.
        engine::HeadlessAudioDevice::Instance().played.clear();
        engine::AudioDevice::Current().SetBusGain(engine::AudioBus::effects, 1);
        speaker = engine->CreateObject("Speaker")->AddComponent<engine::AudioSource>();
        Modules.audioSource = {speaker};
    }
    void TearDown() override { Modules.ResetToClassDefaults(); }
    // The name is what a played sound is recognised by afterwards, since the device records it as
    // the sound's `clip`.
    static engine::AudioClipRef Clip(const char* name) { return engine::AudioClip::Silent(name, 0.2f); }
    static const std::vector<engine::PlayedSound>& Played() {
        return engine::HeadlessAudioDevice::Instance().played;
    }
    /// Whether the object still exists after `seconds`.
    bool AliveAfter(engine::GameObject* go, float seconds) {
        // The Ref turns false once the object is destroyed, which a raw pointer could not show.
        // Time adds up over calls: AliveAfter(go, 1.4f) followed by AliveAfter(go, 0.2f) looks at
        // 1.4 s and then at 1.6 s.
        engine::Ref<engine::GameObject> ref(go);
        driver.RunSeconds(seconds);
        return static_cast<bool>(ref);
    }
    engine::AudioSource* speaker = nullptr;
};

// Each case builds an effect, shows it, checks what is heard and then checks the moment it goes
// from both sides. The lifetime is timeMore plus the particle system's duration, if the object has
// one.
TEST_F(EffectsTest, DestroyParticleSoundsOnceAndGoesAfterItsTimePlusTheParticles) {
    struct Case {
        const char* what;
        bool withList, withClip, withParticles;
        float timeMore;
        const char* heard; // "" when nothing plays
        float gone;        // seconds after which it is gone; < 0 never
    };
    // In the first case 0.5 s of timeMore and 1.0 s of particles make 1.5 s; without particles the
    // second case leaves just 0.5 s. The third has both a list and its own clip, and the list
    // wins. The fourth has particles as well, yet a negative timeMore keeps the object.
    const Case cases[] = {
        {"empty list, no clip", false, false, true, 0.5f, "", 1.5f},
        {"its own clip", false, true, false, 0.5f, "Own", 0.5f},
        {"a clip from the list", true, true, false, 0.0f, "Listed", 0.0f},
        {"timeMore -1 keeps it", false, true, true, -1.0f, "Own", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::HeadlessAudioDevice::Instance().played.clear();
        engine::GameObject* go = engine->CreateObject("Effect");
        // The object stays inactive while its parts and fields are set, because showing it is what
        // plays the sound and starts the countdown. If it were active from the start, the
        // component could run before it had its clip or its timeMore.
        go->SetActive(false);
        if (c.withParticles) go->AddComponent<engine::ParticleSystem>()->duration = 1.0f;
        auto* effect = go->AddComponent<game::DestroyParticle>();
        if (c.withClip) effect->sound = Clip("Own");
        if (c.withList) effect->listSound = {Clip("Listed")};
        effect->timeMore = c.timeMore;
        go->SetActive(true);
        if (*c.heard) {
            ASSERT_EQ(Played().size(), 1u);
            EXPECT_EQ(Played()[0].clip, c.heard);
        } else {
            EXPECT_TRUE(Played().empty());
        }
        // Taken while the object surely lives: `go` itself may dangle once it is destroyed.
        const engine::Ref<engine::GameObject> ref(go);
        if (c.gone < 0) {
            EXPECT_TRUE(AliveAfter(go, 10)) << "a negative timeMore never destroys";
        } else {
            // For 1.5 s the object must live at 1.4 s and be gone by 1.6 s. With a lifetime of 0
            // there is no earlier moment to look at, so only the second check runs.
            if (c.gone > 0.1f) {
                EXPECT_TRUE(AliveAfter(go, c.gone - 0.1f));
            }
            // Goes through `ref` because the object may already be destroyed here; Get() then
            // gives null and AliveAfter answers false.
            EXPECT_FALSE(AliveAfter(ref.Get(), 0.2f));
        }
        // Showing it again does not sound again.
        if (engine::GameObject* still = ref.Get()) {
            // Reached when the object survived, as in the case with timeMore -1. One sound has
            // been heard by then, and hiding and showing the object must leave the count at one.
            const size_t heard = Played().size();
            still->SetActive(false);
            still->SetActive(true);
            EXPECT_EQ(Played().size(), heard);
        }
    }
}

TEST_F(EffectsTest, DestroyParticlePlaysACoinClipAsACoinSound) {
    driver.RunSeconds(0.5f); // coin sounds keep a gap from the start of the clock
    engine::GameObject* go = engine->CreateObject("CoinEffect");
    go->SetActive(false);
    // Nothing but the clip's name sets this effect apart from the ones above, so the name is what
    // selects the coin treatment.
    go->AddComponent<game::DestroyParticle>()->sound = Clip("EatCoin");
    go->SetActive(true);
    ASSERT_FALSE(Played().empty());
    EXPECT_FLOAT_EQ(Played().back().pitch, Modules.minPitchCoin) << "a coin sound starts its climb";
}

TEST_F(EffectsTest, PlayAudioOnEnableSoundsTheBonusTextEveryTimeItShows) {
    Modules.audioBonusText = Clip("BonusText");
    engine::GameObject* go = engine->CreateObject("Text");
    go->SetActive(false);
    go->AddComponent<game::PlayAudioOnEnable>();
    // The component is given no clip of its own; it takes the one in Modules.audioBonusText. Two
    // showings must give two sounds, unlike DestroyParticle, which stays silent when shown again.
    for (int i = 0; i < 2; ++i) {
        go->SetActive(true);
        go->SetActive(false);
    }
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_EQ(Played()[1].clip, "BonusText");
    EXPECT_FLOAT_EQ(Played()[1].pitch, 1.0f);
}

TEST_F(EffectsTest, AutoDisableMeHidesThePlaceholderOnceThePictureArrives) {
    auto* picture = engine->CreateObject("Avatar")->AddComponent<engine::Image>();
    engine::GameObject* placeholder = engine->CreateObject("Placeholder");
    placeholder->AddComponent<game::AutoDisableMe>()->imageCheck = picture;
    driver.RunSeconds(0.2f);
    EXPECT_TRUE(placeholder->activeSelf());
    // An empty Sprite is enough, as it is the presence of a sprite that counts and not its
    // content. The 0.2 s before this line show that the placeholder waits as long as the image has
    // none.
    picture->sprite = std::make_shared<engine::Sprite>();
    driver.RunSeconds(0.05f);
    EXPECT_FALSE(placeholder->activeSelf());

    engine::GameObject* lone = engine->CreateObject("Alone");
    lone->AddComponent<game::AutoDisableMe>(); // no image to check: stays
    driver.RunSeconds(0.05f);
    EXPECT_TRUE(lone->activeSelf());
}

TEST_F(EffectsTest, DisableMeHidesItsObjectWhenTheEventCalls) {
    engine::GameObject* go = engine->CreateObject("Flash");
    go->AddComponent<game::DisableMe>();
    // The operation is called by its name in text, the way an animation event calls it, so
    // renaming it breaks callers without a compile error. The result 1 shows that the name was
    // answered.
    EXPECT_EQ(go->SendMessage("DisableObjects"), 1);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(EffectsTest, RotateQuadsTurnsInPhysicsStepsAndStandsStillWhenPaused) {
    engine::GameObject* go = engine->CreateObject("Quad");
    go->AddComponent<game::RotateQuads>()->speedRotate = 90;
    driver.RunSeconds(0.5f);
    // 90 degrees a second for 0.5 s make 45, and the tolerance of one degree leaves room for the
    // size of the steps.
    EXPECT_NEAR(go->transform().localEulerAngles().z, 45, 1.0f);
    // With the time scale at 0 the driver still runs frames for a second, but game time stands
    // still. A turn that ignored the scale would end near 135 degrees.
    engine->time().timeScale = 0;
    driver.RunSeconds(1);
    EXPECT_NEAR(go->transform().localEulerAngles().z, 45, 1.0f);
}

TEST_F(EffectsTest, RotateParticleSpeedFollowsTheScreensShape) {
    struct Case {
        int width, height;
        float angle;
    };
    // Tall screens get -135, wide ones -110, and a square one counts as wide. The 0 by 0 case
    // stands for a screen without a size yet: it must give the tall angle and not a result spoilt
    // by a division by zero.
    for (const Case c : {Case{720, 1280, -135}, Case{1280, 1280, -110}, Case{1280, 720, -110},
                         Case{3440, 1440, -110}, Case{1080, 2400, -135}, Case{0, 0, -135}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_FLOAT_EQ(game::RotateParticleSpeed::AngleFor(c.width, c.height, 15), c.angle);
    }
    // With a smaller change the wide angle stays inside the bounds.
    EXPECT_FLOAT_EQ(game::RotateParticleSpeed::AngleFor(1280, 720, 6), -116);

    engine->screen().width = 1280;
    engine->screen().height = 720;
    engine::GameObject* go = engine->CreateObject("Speed");
    go->AddComponent<game::RotateParticleSpeed>();
    driver.Step();
    // The angle is read back in the range from 0 to 360, so -110 appears as 250.
    EXPECT_NEAR(go->transform().eulerAngles().y, 360 - 110, 0.5f);
}

//-----------------------------------------------------------------------------
// Gradient
//-----------------------------------------------------------------------------

uint8_t Red(const engine::Vertex2D& v) {
    // Colours are packed with red in the lowest byte and alpha in the highest: 0xff3264c8 is red
    // 200, green 100, blue 50 and alpha 255.
    return static_cast<uint8_t>(v.color & 0xff);
}
uint8_t Alpha(const engine::Vertex2D& v) {
    return static_cast<uint8_t>(v.color >> 24);
}

TEST(GradientTest, VerticalRunsFromEndAtTheBottomToStartAtTheTopAndOffsetPullsDown) {
    game::Gradient g; // black at the bottom, white at the top
    // The heights run from 0 to 10, and the last vertex lies halfway at 5 with an alpha of 0x80,
    // or 128. Halfway between black and white is 127.5, which is rounded to 128.
    std::vector<engine::Vertex2D> quad = {{{0, 0}, {}, 0xffffffff},
                                          {{0, 10}, {}, 0xffffffff},
                                          {{5, 10}, {}, 0xffffffff},
                                          {{5, 5}, {}, 0x80ffffff}};
    g.ModifyMesh(quad.data(), quad.size());
    EXPECT_EQ(Red(quad[0]), 0);
    EXPECT_EQ(Red(quad[1]), 255);
    EXPECT_EQ(Red(quad[3]), 128);
    EXPECT_EQ(Alpha(quad[3]), 128) << "the vertex's own alpha stays";

    // Offset is taken from the vertex's place in the gradient: the top falls from 1 to 0.5 and
    // gives 128, while the middle falls from 0.5 to 0 and gives the end colour.
    g.Offset = 0.5f;
    g.ModifyMesh(quad.data(), quad.size());
    EXPECT_EQ(Red(quad[1]), 128);
    EXPECT_EQ(Red(quad[3]), 0);

    // Now x decides, from the end colour at 0 to the start colour at 5. The same vertices are
    // coloured a third time: quad[2] goes from 128 back up to 255, so the old red is replaced and
    // not multiplied.
    g.GradientType = game::Gradient::Type::Horizontal;
    g.Offset = 0;
    g.ModifyMesh(quad.data(), quad.size());
    EXPECT_EQ(Red(quad[0]), 0);
    EXPECT_EQ(Red(quad[2]), 255);
}

TEST(GradientTest, AFlatMeshGetsOneColourAndAnEmptyOneIsLeftAlone) {
    game::Gradient g;
    g.StartColor = {200, 100, 50, 255};
    std::vector<engine::Vertex2D> line = {
        {{0, 4}, {}, 0xffffffff}, {{3, 4}, {}, 0xffffffff}, {{9, 4}, {}, 0xffffffff}};
    // All vertices share the height 4, so the mesh has no extent to divide by. They must count as
    // being at the top, which gives StartColor.
    g.ModifyMesh(line.data(), line.size());
    for (const engine::Vertex2D& v : line) EXPECT_EQ(v.color, 0xff3264c8u) << "all take the top colour";
    // The place becomes 1 - 2 = -1 and is held at 0, so the colour is exactly the end colour and
    // does not run beyond it.
    g.Offset = 2; // pushed past the bottom: the end colour
    g.ModifyMesh(line.data(), line.size());
    for (const engine::Vertex2D& v : line) EXPECT_EQ(v.color, 0xff000000u);
    // An empty mesh may come with or without a pointer. Neither call has an expectation; the test
    // is that they return without reading a vertex.
    g.ModifyMesh(nullptr, 0);
    g.ModifyMesh(line.data(), 0);
}

TEST_F(EffectsTest, ColorBGWinLoseColoursBothMaterials) {
    auto* effect = engine->CreateObject("Result")->AddComponent<game::ColorBGWinLose>();
    effect->winBackground = engine::Color::Hex(0x22aa44);
    effect->loseBackground = engine::Color::Hex(0xaa2222);
    effect->winGlow = engine::Color::Hex(0xffee88);
    effect->loseGlow = engine::Color::Hex(0x552222);
    effect->SetColor(true); // no materials yet: nothing happens
    // Both start white, which is none of the four colours set above, so a match below proves that
    // SetColor wrote it.
    effect->matBackground = std::make_shared<engine::Material>(engine::Color::White());
    effect->matGlow = std::make_shared<engine::Material>(engine::Color::White());
    effect->SetColor(true);
    EXPECT_EQ(effect->matBackground->color, effect->winBackground);
    EXPECT_EQ(effect->matGlow->color, effect->winGlow);
    effect->SetColor(false);
    EXPECT_EQ(effect->matBackground->color, effect->loseBackground);
    EXPECT_EQ(effect->matGlow->color, effect->loseGlow);
}

//-----------------------------------------------------------------------------
// The developers' overlay
//-----------------------------------------------------------------------------

std::string Lines(int from, int to) {
    std::string text;
    // The line feed goes between numbers and not after the last, so Lines(1, 30) is exactly 30
    // lines by the overlay's count.
    for (int i = from; i <= to; ++i) text += (i == from ? "" : "\n") + std::to_string(i);
    return text;
}

TEST(DebugControllerTest, ClearTextKeepsTheLastThirtyLines) {
    EXPECT_EQ(game::DebugController::LastLines(Lines(1, 30)), Lines(1, 30)) << "30 lines stay";
    EXPECT_EQ(game::DebugController::LastLines(Lines(1, 31)), Lines(2, 31)) << "31 lose the first";
    EXPECT_EQ(game::DebugController::LastLines(Lines(1, 100)), Lines(71, 100));
    EXPECT_EQ(game::DebugController::LastLines(""), "");
    // A trailing line feed ends an empty last line, which counts.
    EXPECT_EQ(game::DebugController::LastLines(Lines(1, 30) + "\n"), Lines(2, 30) + "\n");
}

TEST_F(EffectsTest, TheOverlayRegistersItsTextAndShowsTheFrameRateOrTrimsItsLines) {
    auto* text = engine->CreateObject("Debug")->AddComponent<engine::Text>();
    engine->BeginBuild(); // as a scene sets the fields before the creation callbacks run
    auto* fps = engine->CreateObject("Fps")->AddComponent<game::DebugController>();
    fps->textDebug = text;
    fps->checkFPS = true;
    engine->EndBuild();
    EXPECT_EQ(Modules.textDebug.Get(), text);
    // The readings come about once a second: none by 0.9 s and two by 2.1 s. Each is added behind
    // a line feed, so the text begins with an empty line. The 60 is the driver's own frame rate.
    driver.RunSeconds(0.9f);
    EXPECT_EQ(text->text(), "");
    driver.RunSeconds(1.2f);
    EXPECT_EQ(text->text(), "\nFPS:60\nFPS:60");

    auto* trimText = engine->CreateObject("Log")->AddComponent<engine::Text>();
    trimText->SetText(Lines(1, 31));
    engine::GameObject* trimObject = engine->CreateObject("Trim");
    // Hidden until textDebug is set, for the same reason as the build bracket above. checkFPS
    // keeps its default here, which selects trimming instead of the frame rate.
    trimObject->SetActive(false);
    trimObject->AddComponent<game::DebugController>()->textDebug = trimText;
    trimObject->SetActive(true);
    // The trim falls about three seconds after the object is shown: nothing has changed at 2.9 s,
    // and by 3.1 s the first of the 31 lines is gone.
    driver.RunSeconds(2.9f);
    EXPECT_EQ(trimText->text(), Lines(1, 31));
    driver.RunSeconds(0.2f);
    EXPECT_EQ(trimText->text(), Lines(2, 31));
}

} // namespace
