// Start-up: the start counter, the first-start stamps, the load before everything else, and the
// character catalogues that outlive the loading scene.
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "GameScenarioTest.h"
#include "engine/core/GameObject.h"
#include "game/scenes/GameScenes.h"
#include "game/state/ListCharacterUse.h"
#include "game/state/Modules.h"

using game::Modules;
using game_testing::GameHarness;
using game_testing::GameScenarioTest;

namespace {

using Startup = GameScenarioTest;

// Reads a date kept as six separate entries, for example "GetSkisYear" to "GetSkisSecond" for the
// prefix "GetSkis". Only the year is tested for absence: a missing year means no stamp, and a
// present one means the other five are expected with it.
std::optional<engine::DateTime> Stamp(GameHarness& g, const char* prefix) {
    auto part = [&](const char* name) { return g.RawEntry(std::string(prefix) + name); };
    if (!part("Year")) return std::nullopt;
    return engine::DateTime{std::stoi(*part("Year")), std::stoi(*part("Month")),  std::stoi(*part("Day")),
                            std::stoi(*part("Hour")), std::stoi(*part("Minute")), std::stoi(*part("Second"))};
}

TEST_F(Startup, TheFirstStartStampsTheCoolDownsAndLaterStartsOnlyCount) {
    // Read before the boot, because the clock is moved on later and the stamps must still show
    // this time.
    const engine::DateTime first = game.now();
    game.Boot();
    EXPECT_EQ(game.RawEntry("SaveTotalUseGame"), "1");
    EXPECT_EQ(Modules.totalUseGame, 1);
    EXPECT_EQ(Stamp(game, "GetSkis"), first);
    EXPECT_EQ(Stamp(game, "GetKey"), first);

    // A day, two hours, a minute and a second later, so stamping again at the second start would
    // give a different date.
    game.AdvanceClock(26 * 3600 + 61);
    game.Restart();
    EXPECT_EQ(game.RawEntry("SaveTotalUseGame"), "2");
    EXPECT_EQ(Modules.totalUseGame, 2);
    EXPECT_EQ(Stamp(game, "GetSkis"), first);
    EXPECT_EQ(Stamp(game, "GetKey"), first);
}

TEST_F(Startup, TheStartCounterStopsAtAThousand) {
    struct Case {
        std::optional<int> stored;
        int after;
        bool stamps;
    };
    // No entry and a stored 0 both count as a first start: the counter becomes 1 and the stamps
    // are written. 999 still goes up to 1000, and 1000 stays. INT_MAX must also end at 1000, which
    // rules out adding one before comparing, since that would overflow.
    const Case cases[] = {{std::nullopt, 1, true}, {0, 1, true},        {2, 3, false},
                          {999, 1000, false},      {1000, 1000, false}, {INT_MAX, 1000, false}};
    for (const Case& c : cases) {
        // A new install for each case keeps the stamps of one case from being found in the next.
        GameHarness install;
        if (c.stored)
            install.EditSavedData([&](engine::Prefs& p) { p.SetInt("SaveTotalUseGame", *c.stored); });
        install.Boot();
        // The trace shows -1 for the case without a stored entry.
        SCOPED_TRACE(c.stored ? *c.stored : -1);
        EXPECT_EQ(Modules.totalUseGame, c.after);
        EXPECT_EQ(install.RawEntry("SaveTotalUseGame"), std::to_string(c.after));
        EXPECT_EQ(Stamp(install, "GetKey").has_value(), c.stamps);
    }
}

// What any later object of the loading scene sees from its own creation callback.
struct Seen {
    // The starting values differ from what the test expects, so a probe whose Awake never ran
    // makes it fail.
    int coins = -1;
    int starts = -1;
    float timeScale = -1;
    size_t heroes = 0;
};
Seen g_seenAtCreation, g_seenByMainPage;

class CreationProbe : public engine::Behaviour<CreationProbe> {
public:
    // Awake writes through this pointer, so it must be set before Awake runs. The scene builders
    // set it as soon as the component is added.
    Seen* into = nullptr;
    void Awake() override {
        into->coins = Modules.totalCoin;
        into->starts = Modules.totalUseGame;
        into->timeScale = engine::Engine::Current().time().timeScale;
        into->heroes = Modules.listHeroUse.size();
    }
};

TEST_F(Startup, SavedValuesAreLoadedBeforeAnythingElseOfTheLoadingSceneIsCreated) {
    g_seenAtCreation = g_seenByMainPage = {};
    game.AddScene("ProbeLoading", [this](engine::Scene&) {
        engine::Engine& e = game.engine();
        // The real loading scene is built first and the probe is added last, so the probe stands
        // for any object created after the loader.
        game::BuildLoadingScene(e);
        auto* catalogue = e.FindObjectOfType<game::ListCharacterUse>(true);
        catalogue->listHeroUse.push_back(engine::Ref<engine::GameObject>(e.CreateTemplate("Hero001")));
        catalogue->listHeroUse.push_back(engine::Ref<engine::GameObject>(e.CreateTemplate("Hero002")));
        catalogue->listSkisUse.push_back(engine::Ref<engine::GameObject>(e.CreateTemplate("Board001")));
        e.CreateObject("Probe")->AddComponent<CreationProbe>()->into = &g_seenAtCreation;
    });
    game.AddScene("ProbeMain", [this](engine::Scene&) {
        game.engine().CreateObject("MainPage")->AddComponent<CreationProbe>()->into = &g_seenByMainPage;
    });
    // An empty scene to boot into, so that the time scale can be set to zero before the loading
    // scene starts.
    game.AddScene("Before", [](engine::Scene&) {});
    game.SaveVerified("SaveCoin", "42");
    game.Boot("Before");
    game.engine().time().timeScale = 0.0f; // whatever ran before must not leave the game paused
    game.engine().LoadSceneImmediate("ProbeLoading");
    EXPECT_EQ(g_seenAtCreation.coins, 42);
    EXPECT_EQ(g_seenAtCreation.starts, 1);
    EXPECT_EQ(g_seenAtCreation.timeScale, 1.0f);

    // The catalogue is registered on the first frame, so the loading scene needs one before it is
    // left. The scene asked for next is there after the following step.
    game.StepFrames(1);
    game.engine().LoadScene("ProbeMain");
    game.StepFrames(1);
    // The two heroes added in the builder are seen from the next scene's Awake, so the lists are
    // ready before its objects start.
    EXPECT_EQ(g_seenByMainPage.heroes, 2u);
}

TEST_F(Startup, TheCataloguesAreRegisteredOnTheFirstFrameAndOutliveTheLoadingScene) {
    game.AddScene("Elsewhere", [](engine::Scene&) {});
    game.Boot();
    auto* catalogue = game.FindComponent<game::ListCharacterUse>();
    ASSERT_NE(catalogue, nullptr);
    // The new hero is appended, so its index later equals this count.
    const size_t shipped = catalogue->listHeroUse.size(); // the game's own characters
    engine::GameObject* hero = game.engine().CreateTemplate("HeroExtra");
    catalogue->listHeroUse.push_back(engine::Ref<engine::GameObject>(hero));
    // Booting alone does not register the lists; that waits for the first frame.
    EXPECT_TRUE(Modules.listHeroUse.empty());

    game.StepFrames(1);
    // Equal contents would not be enough: both sides must use the same storage, or additions made
    // later would be missed.
    EXPECT_TRUE(Modules.listHeroUse.SharesWith(catalogue->listHeroUse));
    EXPECT_TRUE(Modules.listSkisUse.SharesWith(catalogue->listSkisUse));
    ASSERT_EQ(Modules.listHeroUse.size(), shipped + 1);
    EXPECT_EQ(Modules.listHeroUse[shipped].Get(), hero);

    // Taken before the scene change, so the test can follow this very component and not one found
    // afterwards.
    engine::Ref<game::ListCharacterUse> kept(catalogue);
    game.engine().LoadScene("Elsewhere");
    game.StepFrames(2);
    EXPECT_EQ(game.engine().activeScene().name(), "Elsewhere");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->gameObject()->scene(), &game.engine().persistentScene());
    // FindAny also finds inactive objects, so null means the loader went with its scene and was
    // not merely switched off.
    EXPECT_EQ(game.FindAny("LoadDataGame"), nullptr);

    // The registered list is the component's own: a board added later is seen through Modules.
    const size_t boards = kept->listSkisUse.size();
    kept->listSkisUse.push_back(engine::Ref<engine::GameObject>(game.engine().CreateTemplate("BoardExtra")));
    EXPECT_EQ(Modules.listSkisUse.size(), boards + 1);
}

} // namespace
