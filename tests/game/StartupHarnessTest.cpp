// The scenario harness itself: boots, restarts, the virtual clock, injected input and messages.
#include <string>
#include <vector>

#include "GameScenarioTest.h"
#include "engine/core/GameObject.h"
#include "game/state/Modules.h"

using game::Modules;
using game_testing::GameHarness;
using game_testing::GameScenarioTest;
using game_testing::HarnessOptions;

namespace {

// What the probe saw and received. It lives at file level because the probe is created inside a
// scene builder, while the tests read the results from outside it.
struct Heard {
    std::vector<engine::Vec2> downs, ups;
    std::vector<engine::Vec2> held;
    int backs = 0;
    int pings = 0;
};
Heard g_heard;

class InputProbe : public engine::Behaviour<InputProbe> {
public:
    void Update() override {
        const engine::Input& in = engine::GetInput();
        // Down, held and up are tested separately, so one frame can add to more than one list.
        if (in.GetPointerDown()) g_heard.downs.push_back(in.pointerPosition());
        if (in.GetPointer()) g_heard.held.push_back(in.pointerPosition());
        if (in.GetPointerUp()) g_heard.ups.push_back(in.pointerPosition());
        if (in.GetKeyDown(engine::Key::escape)) ++g_heard.backs;
    }
    // Adding the argument instead of counting calls lets a test check that the value arrived too.
    // DeclareOps registers the method under the name that SendMessageTo uses.
    void Ping(int n) { g_heard.pings += n; }
    static void DeclareOps(engine::OpTable& ops) { ENGINE_OP(ops, InputProbe, Ping); }
};

class Harness : public GameScenarioTest {
protected:
    Harness() {
        // Each test gets a new fixture but g_heard is shared by the whole process, so anything
        // left from an earlier test has to go.
        g_heard = {};
        game.AddScene("Probe", [this](engine::Scene&) {
            game.engine().CreateObject("Probe")->AddComponent<InputProbe>();
        });
    }
};

TEST_F(Harness, ARestartIsANewProcessOnTheSameInstall) {
    game.Boot();
    const std::string deviceId = game.platform().device().UniqueIdentifier();
    // Of the two values set here only the coins are saved: after the restart the 5 must be 0 and
    // the 70 must still be there.
    Modules.totalMysteryBox = 5; // run state, never saved
    Modules.totalCoin = 70;
    Modules.SaveCoin();
    game.Restart();
    EXPECT_EQ(game.bootCount(), 2);
    EXPECT_EQ(game.platform().device().UniqueIdentifier(), deviceId);
    EXPECT_EQ(Modules.totalMysteryBox, 0);
    EXPECT_EQ(Modules.totalCoin, 70);
    EXPECT_EQ(Modules.totalUseGame, 2);
    EXPECT_EQ(game.engine().time().frameCount, 0);
}

TEST_F(Harness, TheClockAndLanguageHoldAcrossRestarts) {
    game.SetNow({2024, 12, 31, 23, 0, 0});
    game.SetLanguage(engine::SystemLanguage::Russian);
    game.Boot();
    // One hour after 23:00 on 31 December is midnight, so day, month and year all roll over.
    game.AdvanceClock(3600);
    game.Restart();
    EXPECT_EQ(game.platform().device().Now(), (engine::DateTime{2025, 1, 1, 0, 0, 0}));
    EXPECT_EQ(game.platform().device().Language(), engine::SystemLanguage::Russian);
    EXPECT_EQ(Modules.indexLanguage, 1);
}

TEST_F(Harness, FramesAndSecondsRunOnTheVirtualClock) {
    game.Boot();
    game.RunSeconds(3.0f);
    // Three seconds give 180 frames and 150 fixed steps, that is 60 frames and 50 fixed steps a
    // second.
    EXPECT_EQ(game.engine().time().frameCount, 180);
    EXPECT_EQ(game.engine().time().fixedStepCount, 150);
    int frames = 0;
    // The condition is asked once a frame and holds on the tenth, well inside the limit of one
    // second. The next call never succeeds and uses up its half second, 30 frames, which gives the
    // sum checked below.
    EXPECT_TRUE(game.RunUntil([&] { return ++frames == 10; }, 1.0f));
    EXPECT_FALSE(game.RunUntil([] { return false; }, 0.5f));
    EXPECT_EQ(game.engine().time().frameCount, 180 + 10 + 30);
}

TEST_F(Harness, InjectedTapsSwipesAndKeysReachTheGame) {
    game.Boot("Probe");
    game.TapCenter();
    game.SwipeLeft();
    game.SwipeUp();
    game.PressBack();
    // The sizes are asserted, not just expected, because the lines below index into both lists.
    ASSERT_EQ(g_heard.downs.size(), 3u);
    ASSERT_EQ(g_heard.ups.size(), 3u);
    EXPECT_EQ(g_heard.downs[0], engine::Vec2(360, 640));
    EXPECT_EQ(g_heard.ups[1], engine::Vec2(180, 640));
    // The upward swipe ends at 820, above the centre's 640, so y grows upwards.
    EXPECT_EQ(g_heard.ups[2], engine::Vec2(360, 820));
    EXPECT_GT(g_heard.held.size(), 6u); // the swipes were seen moving, frame by frame
    EXPECT_EQ(g_heard.backs, 1);
}

TEST_F(Harness, MessagesReachNamedActiveObjectsOnly) {
    game.Boot("Probe");
    EXPECT_EQ(game.SendMessageTo("Probe", "Ping", 3), 1);
    EXPECT_EQ(g_heard.pings, 3);
    EXPECT_EQ(game.SendMessageTo("Nobody", "Ping", 3), 0);
    game.Find("Probe")->SetActive(false);
    // The object still exists, as FindAny shows below, so the 0 comes from its being inactive and
    // not from its being gone.
    EXPECT_EQ(game.SendMessageTo("Probe", "Ping", 3), 0);
    EXPECT_NE(game.FindAny("Probe"), nullptr);
}

TEST_F(Harness, TheSameSeedGivesTheSameGame) {
    auto names = [](uint64_t seed) {
        HarnessOptions o;
        o.seed = seed;
        // Each call boots an install of its own, so equal names come from the seed and not from
        // data saved by the call before.
        GameHarness install(o);
        install.Boot();
        return Modules.namePlayOnline + "/" + Modules.nameRoomOnline;
    };
    EXPECT_EQ(names(7), names(7));
    EXPECT_NE(names(7), names(8));
}

} // namespace
