// A damaged store keeps every entry that still verifies and the player is told once, in the
// chosen language; a save that failed is told once and retried until it lands.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "GameScenarioTest.h"
#include "engine/platform/AtomicFile.h"
#include "engine/ui/Text.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"
#include "game/state/SaveNotice.h"

using game::AllLanguages;
using game::Modules;
using game_testing::GameHarness;

namespace {

// Reads in binary so that the damage done below works on the exact bytes of the store.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary and closes at the end of the statement, so the bytes are in the file
// before the game starts again.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Starts or restarts the game and waits until the main page and its character exist, then two
// frames more so that a pending notice can appear. The result belongs to this run, so it must be
// fetched again after a restart, and it may be null if no notice object was found.
game::SaveNotice* ToMenu(GameHarness& game, bool restart = false) {
    if (restart)
        game.Restart();
    else
        game.Boot();
    EXPECT_TRUE(game.RunUntil([] { return game::PageMainGame::Find() && Modules.mainCharacter; }, 30));
    game.StepFrames(2);
    return game.FindComponent<game::SaveNotice>();
}

// Returns a fixed text when there is no notice or it is hidden, so a failed comparison says so
// instead of crashing.
std::string Shown(game::SaveNotice* notice) {
    return notice && notice->shown() ? notice->textMessage->text() : "(nothing shown)";
}

// Each case saves a known score and coin count, shuts down, damages the file and boots again.
// Entries that fail their check return to the defaults, 100 for the score and 0 for the coins,
// while the rest must survive.
TEST(SaveNotice, ADamagedStoreKeepsWhatVerifiesAndTellsThePlayerOnce) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> damage;
        bool bestKept, coinsKept;
        int language; // the chosen language, unless its entries were lost too
    };
    const Case cases[] = {
        {"a bit flipped in the coins",
         [](std::string s) {
             // Flipping the lowest bit turns the '4' into a '5', so the store reads 5120: still a
             // well-formed number, and only a check on the entry can show that it is wrong.
             s[s.find("4120")] ^= 0x01;
             return s;
         },
         true, false, 1},
        {"the header zeroed", [](std::string s) { return std::string(17, '\0') + s.substr(17); }, true, true,
         1},
        {"torn before the best score", [](std::string s) { return s.substr(0, s.find("s 9:SaveScore ")); },
         false, true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game;
        game.ExpectLog("were damaged");
        game.SetLanguage(engine::SystemLanguage::Russian);
        ToMenu(game);
        Modules.totalScore = 159;
        Modules.SaveScore();
        Modules.totalCoin = 4120;
        Modules.SaveCoin();
        // The game must be down before the file is changed, or a later save could write over the
        // damage.
        game.Shutdown();
        const auto store = game.dataDir() / "preferences.txt";
        WriteFile(store, c.damage(ReadFile(store)));

        game::SaveNotice* notice = ToMenu(game);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(Modules.totalScore, c.bestKept ? 159.0f : 100.0f);
        EXPECT_EQ(Modules.totalCoin, c.coinsKept ? 4120 : 0);
        // Stops here on a mismatch because the index is used to look up the expected texts below.
        ASSERT_EQ(Modules.indexLanguage, c.language);
        EXPECT_EQ(Shown(notice), AllLanguages::otherSaveUnreadable[c.language]);
        EXPECT_EQ(notice->textTapContinue->text(), AllLanguages::otherTapContinue[c.language]);
        // Back dismisses the notice; the two seconds after that show that it does not return by
        // itself.
        game.PressBack();
        game.StepFrames(2);
        EXPECT_FALSE(notice->shown());
        game.RunSeconds(2);
        EXPECT_FALSE(notice->shown()) << "told once";

        // What verified was written back: the next start reads a clean store and says nothing.
        notice = ToMenu(game, true);
        EXPECT_EQ(Modules.totalScore, c.bestKept ? 159.0f : 100.0f);
        EXPECT_EQ(Modules.totalCoin, c.coinsKept ? 4120 : 0);
        EXPECT_FALSE(notice->shown());
    }
}

TEST(SaveNotice, AFailedSaveIsToldOnceAndRetriedUntilItLands) {
    GameHarness game;
    game.ExpectLog("could not save preferences");
    game::SaveNotice* notice = ToMenu(game);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->shown());
    // A folder where the save's temporary file goes: every save fails, as on a full disk.
    const auto blocker = engine::TemporaryFileFor(game.prefs().file());
    // A directory cannot be opened as a file for writing, so saves fail until it is removed, while
    // the existing store stays untouched.
    std::filesystem::create_directories(blocker);
    Modules.totalCoin = 777;
    Modules.SaveCoin();
    game.StepFrames(2);
    EXPECT_EQ(Shown(notice), AllLanguages::otherSaveFailed[Modules.indexLanguage]);
    game.TapCenter();
    game.StepFrames(2);
    EXPECT_FALSE(notice->shown());
    Modules.totalKey = 3;
    Modules.SaveKey(); // fails again: said already
    // Long enough for retries to fail as well, since one is expected within the 6 seconds allowed
    // below. Neither they nor the second save may bring the notice back.
    game.RunSeconds(12);
    EXPECT_FALSE(notice->shown());
    EXPECT_TRUE(game.prefs().lastFlushFailed());

    std::filesystem::remove(blocker);
    game.RunSeconds(6);
    // Checked before the shutdown, so the success has to come from the retry and not from a final
    // save on exit.
    EXPECT_FALSE(game.prefs().lastFlushFailed()) << "the retry landed";
    game.Shutdown();
    // Both values were saved only while the folder was in the way. The store must have kept them
    // in memory for the retry to write.
    EXPECT_EQ(game.RawEntry("SaveCoin"), "777");
    EXPECT_EQ(game.RawEntry("SaveKey"), "3");
}

} // namespace
