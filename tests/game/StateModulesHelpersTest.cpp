// The record's general helpers: sounds, step counts, the fast parse and power-up durations.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/state/Modules.h"

using game::Modules;
using game::ModulesRecord;
using game::TypeItems;

namespace {

// Gives each test the global Modules record in its default state and an empty list of played
// sounds, since both outlive a single test. A test registers sources with AddSource, moves game
// time with RunTo, calls the record's sound helpers and then reads what was heard through
// played(). The record is reset again on the way out so that no later test sees the sources or
// volumes set here.
class ModulesTest : public testing_support::EngineFixture {
protected:
    ModulesTest() {
        Modules.ResetToClassDefaults();
        engine::HeadlessAudioDevice::Instance().played.clear();
    }
    ~ModulesTest() override { Modules.ResetToClassDefaults(); }

    // Puts the new source at the end of the record's list. The order of the AddSource calls
    // matters to the tests below, because the one-shot helper looks for an idle source from the
    // front.
    engine::AudioSource* AddSource(const char* name = "Sound") {
        auto* s = engine->CreateObject(name)->AddComponent<engine::AudioSource>();
        Modules.audioSource.push_back(engine::Ref<engine::AudioSource>(s));
        return s;
    }
    /// Steps frames until game time reaches `seconds` (1/60 s frames, so multiples of 1/60 are exact).
    void RunTo(double seconds) {
        while (engine->CurrentGameTime() + 1e-6 < seconds) driver.Step();
    }
    const std::vector<engine::PlayedSound>& played() const {
        return engine::HeadlessAudioDevice::Instance().played;
    }

    // The two short clips last 0.05 s, so a source is free again before a sound 0.15 s or more
    // later. The 5 s clip keeps its source busy for a whole test.
    engine::AudioClipRef coin = engine::AudioClip::Silent("coin", 0.05f);
    engine::AudioClipRef button = engine::AudioClip::Silent("button", 0.05f);
    engine::AudioClipRef longClip = engine::AudioClip::Silent("long", 5.0f);
};

TEST_F(ModulesTest, CoinSoundsClimbInPitchWhileTheyComeQuickly) {
    struct Case {
        const char* what;
        std::vector<double> offsets; // game seconds of each coin after the case starts
        std::vector<float> heard;    // pitches heard, in order
    };
    const Case cases[] = {
        {"five 0.2 s apart, a sixth 0.6 s later",
         {0, 0.2, 0.4, 0.6, 0.8, 1.4},
         {0.75f, 0.79f, 0.83f, 0.87f, 0.91f, 0.75f}},
        {"the climb stops at the top",
         {0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4},
         {0.75f, 0.79f, 0.83f, 0.87f, 0.91f, 0.95f, 0.95f, 0.95f}},
        {"two 0.05 s apart: only the first", {0, 0.05}, {0.75f}},
        {"a swallowed coin does not climb", {0, 0.05, 0.2}, {0.75f, 0.79f}},
        {"just under half a second still climbs", {0, 0.45}, {0.75f, 0.79f}},
    };
    for (const Case& c : cases) {
        // Game time runs on from case to case, but the pitch, the remembered times and the played
        // list must start over, or one case would continue the climb of the one before.
        Modules.ResetToClassDefaults();
        engine::HeadlessAudioDevice::Instance().played.clear();
        AddSource();
        // The reset puts the remembered times at 0, so a first coin near time 0 could pass for a
        // quick follow-up. Starting a second later keeps it clear of that.
        const double start = engine->CurrentGameTime() + 1.0;
        for (double t : c.offsets) {
            RunTo(start + t);
            Modules.PlayAudioClipFree(coin, true);
        }
        // The sizes must agree before the loop below indexes played() by the expected count.
        ASSERT_EQ(played().size(), c.heard.size()) << c.what;
        for (size_t i = 0; i < c.heard.size(); ++i)
            EXPECT_NEAR(played()[i].pitch, c.heard[i], 1e-4) << c.what << " #" << i;
    }
}

// With the action volume at 0 the helper has to leave before it touches the coin state. The pitch
// is set to 0.83 because both a restart (0.75) and a further climb (0.87) would show, and time is
// moved to 1.0 so that a stored time would differ from 0.
TEST_F(ModulesTest, SoundsOffPlaysNothingAndLeavesTheCoinPitchAlone) {
    AddSource();
    RunTo(1.0);
    Modules.volumeAction = 0;
    Modules.pitchCoin = 0.83f;
    Modules.PlayAudioClipFree(coin, true);
    Modules.PlayAudioClipFree(button, false);
    EXPECT_TRUE(played().empty());
    EXPECT_FLOAT_EQ(Modules.pitchCoin, 0.83f);
    EXPECT_EQ(Modules.oldTime, 0.0f);
    EXPECT_EQ(Modules.oldTimePlayCoin, 0.0f);
}

// No frame passes between the three calls, so the first two long clips are still playing when the
// button sound comes. It then takes over the first source instead of being dropped, and plays at
// pitch 1 because it is not a coin.
TEST_F(ModulesTest, OneShotsTakeTheFirstIdleSourceAndCutTheFirstWhenAllAreBusy) {
    engine::AudioSource* first = AddSource("A");
    engine::AudioSource* second = AddSource("B");
    RunTo(1.0);
    Modules.PlayAudioClipFree(longClip, false);
    Modules.PlayAudioClipFree(longClip, false);
    Modules.PlayAudioClipFree(button, false);
    ASSERT_EQ(played().size(), 3u);
    EXPECT_EQ(played()[0].source, first->id());
    EXPECT_EQ(played()[1].source, second->id());
    EXPECT_EQ(played()[2].source, first->id());
    EXPECT_EQ(first->clip, button);
    EXPECT_FLOAT_EQ(played()[2].pitch, 1.0f);
}

TEST_F(ModulesTest, OneShotsPassOverSourcesThatWentAwayAndNeedAtLeastOne) {
    // The record has no sources yet, so neither a real clip nor a null one has anywhere to play,
    // and both calls must simply return.
    Modules.PlayAudioClipFree(button, false);
    Modules.PlayAudioClipFree(nullptr, false);
    EXPECT_TRUE(played().empty());

    engine::AudioSource* gone = AddSource("Gone");
    engine::AudioSource* kept = AddSource("Kept");
    // The record's list still holds its reference to the destroyed object's source at the front.
    // The step lets the destruction finish, and the helper must then skip that entry and reach the
    // second one.
    engine->Destroy(gone->gameObject());
    driver.Step();
    Modules.PlayAudioClipFree(button, false);
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].source, kept->id());
}

TEST_F(ModulesTest, MusicLoopsOnTheObjectsOwnSourceAtTheMusicVolume) {
    engine::GameObject* page = engine->CreateObject("Page");
    auto music = engine::AudioClip::Silent("music", 2.0f);
    // Volume 0 silences the music but does not stop it: the source is still expected to be
    // playing, so it can be turned up later.
    Modules.volumeBackground = 0;
    Modules.PlayAudioClipLoop(music, &page->transform());
    auto* source = page->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->volume, 0.0f);
    EXPECT_TRUE(source->isPlaying());

    Modules.volumeBackground = 1;
    Modules.PlayAudioClipLoop(music, &page->transform());
    // The page began without a source, so the first call added one. The second call must find and
    // reuse it, or two loops would sound at once.
    std::vector<engine::AudioSource*> sources;
    page->GetComponents(sources);
    EXPECT_EQ(sources.size(), 1u);
    EXPECT_EQ(source->volume, 1.0f);
    ASSERT_EQ(played().size(), 2u); // changing the music restarts it
    // A null transform must be accepted without a crash; there is nothing further to check.
    Modules.PlayAudioClipLoop(music, nullptr);
}

// A part step counts as a whole one: 1 s at 0.03 is 33.3 steps and gives 34. Exact multiples must
// not gain a step from float error, though. The float 0.02f is slightly below 0.02, so dividing in
// double gives a little over 50 and a plain round-up would return 51.
TEST(ModulesSteps, SecondsBecomeWholePhysicsStepsRoundedUp) {
    struct Case {
        float step;
        int seconds;
        int steps;
    };
    const Case cases[] = {{0.02f, 0, 0},         {0.02f, 1, 50}, {0.02f, 5, 250}, {0.02f, 7, 350},
                          {0.02f, 3600, 180000}, {0.03f, 1, 34}, {0.03f, 3, 100}, {0.02f, -1, -50}};
    for (const Case& c : cases) {
        // The helper takes only the seconds, so the step length has to come from the engine alive
        // at the time. Each case therefore builds its own.
        engine::Engine engine(engine::EngineConfig{c.step, 1});
        EXPECT_EQ(ModulesRecord::SecondsToTimePerFrame(c.seconds), c.steps)
            << c.seconds << " s at " << c.step;
    }
}

// The value is built as value * 10 + (character - 48) with 32-bit wrap. For "-5" that is -3 * 10 +
// 5 = -25, and for "1a" it is 1 * 10 + 49 = 59. Callers must pass plain digits to get a meaningful
// number.
TEST(ModulesParse, IntParseFastReadsDigitsAndWrapsEverythingElse) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"", 0},
        {"0042", 42},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MIN}, // 32-bit wrap
        {"4294967296", 0},
        {"99999999999", 1215752191}, // 99999999999 mod 2^32
        {"-5", -25},                 // no sign handling: '-' counts as -3
        {"1a", 59},                  // no validation: 'a' counts as 49
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModulesRecord::IntParseFast(c.text), c.value) << "'" << c.text << "'";
}

// The hoverboard, key and trampoline ranges are 10 to 12 plus 3 per skis level; the other kinds in
// the table start from 5 to 10 and add 3 per level of their own upgrade. Magnet at level 4 is thus
// 5 + 12 = 17 to 10 + 12 = 22.
TEST(ModulesDurations, EachPowerUpUsesItsOwnRangeAndLevel) {
    ModulesRecord m;
    EXPECT_EQ(m.GetTimeItemUse(TypeItems::hoverboard), engine::Vec2(10, 12));
    EXPECT_EQ(m.GetTimeItemUse(TypeItems::coin), engine::Vec2(10, 12));
    m.levelUpgradeMagnet = 4;
    EXPECT_EQ(m.GetTimeItemUse(TypeItems::magnet), engine::Vec2(17, 22));

    // Six different levels, so a duration read from the wrong upgrade field gives a wrong range.
    // The jetpack follows the rocket level, the sneaker the power level and the hoverbike the
    // cable level.
    m.levelUpgradeSkis = 1;
    m.levelUpgradePower = 2;
    m.levelUpgradeMagnet = 3;
    m.levelUpgradeRocket = 4;
    m.levelUpgradeXPoint = 5;
    m.levelUpgradeCable = 6;
    struct Case {
        TypeItems kind;
        engine::Vec2 range;
    };
    const Case cases[] = {{TypeItems::hoverboard, {13, 15}}, {TypeItems::key, {13, 15}},
                          {TypeItems::trampoline, {13, 15}}, {TypeItems::sneaker, {11, 16}},
                          {TypeItems::magnet, {14, 19}},     {TypeItems::jetpack, {17, 22}},
                          {TypeItems::xpoint, {20, 25}},     {TypeItems::hoverbike, {23, 28}}};
    for (const Case& c : cases) EXPECT_EQ(m.GetTimeItemUse(c.kind), c.range) << static_cast<int>(c.kind);
}

TEST(ModulesRecordReset, ClassDefaultsComeBackWholeAndListsAreFresh) {
    ModulesRecord m;
    // Keeps a handle on the list from before the reset. The last check compares against it: the
    // reset has to supply a new list, not hand back the one others may still hold.
    game::TemplateList catalogue = m.listHeroUse;
    m.totalCoin = 500;
    m.statusGame = game::StatusGame::over;
    m.listHeroUnlock.push_back("004");
    m.ResetToClassDefaults();
    EXPECT_EQ(m.totalCoin, 0);
    EXPECT_EQ(m.totalKey, 10);
    EXPECT_EQ(m.statusGame, game::StatusGame::menu);
    EXPECT_EQ(m.listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_FALSE(m.listHeroUse.SharesWith(catalogue));
}

} // namespace
