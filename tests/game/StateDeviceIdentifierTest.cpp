// The device identifier keys every check copy: whatever happens to its file, the player's saved
// progress still verifies.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GameScenarioTest.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "game/state/Modules.h"

using game::Modules;
using game_testing::GameHarness;

namespace {

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller goes on. Binary mode keeps line ends as given.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// An install that has played: best score 159, 4120 coins.
std::string PlayedInstall(GameHarness& game) {
    game.Boot();
    Modules.totalScore = 159;
    Modules.SaveScore();
    Modules.totalCoin = 4120;
    Modules.SaveCoin();
    const std::string id = game.platform().device().UniqueIdentifier();
    // The game is shut down before the caller touches its files, so the next Boot has to read them
    // afresh.
    game.Shutdown();
    return id;
}

TEST(DeviceIdentifier, DamageToItsFileNeverLosesTheBestScore) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& file, const std::string& id)> damage;
        // False only where a folder blocks the path and the identifier cannot be written back to
        // its file.
        bool fileRestored;
    };
    const Case cases[] = {
        {"deleted", [](auto& file, auto&) { std::filesystem::remove(file); }, true},
        {"emptied", [](auto& file, auto&) { WriteFile(file, ""); }, true},
        {"truncated", [](auto& file, auto& id) { WriteFile(file, id.substr(0, 16)); }, true},
        {"changed in its first digit",
         [](auto& file, auto& id) {
             // The first character is sure to change: an 'a' becomes 'b' and anything else becomes
             // 'a'. Length and form stay the same, so a check of the form alone would not notice.
             WriteFile(file, std::string(1, id[0] == 'a' ? 'b' : 'a') + id.substr(1) + "\n");
         },
         true},
        {"unwritable (a folder in its place)",
         [](auto& file, auto&) {
             std::filesystem::remove(file);
             // The folder is given a child because an empty one could be deleted by a plain
             // remove, which would clear the way for a new file.
             std::filesystem::create_directories(file / "x");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game;
        game.ExpectLog("device identifier");
        const std::string id = PlayedInstall(game);
        const auto file = game.dataDir() / "device-id";
        c.damage(file, id);
        std::vector<std::string> warnings;
        // The sink is swapped for this one boot only. The lambda refers to the local list of
        // warnings, so the previous sink must be back before the list goes out of scope.
        auto previous = engine::SetLogSink([&](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::warning) warnings.push_back(line);
        });
        game.Boot();
        engine::SetLogSink(previous);
        // The check copies are keyed by the identifier, so score and coins load only if the right
        // one was recovered.
        EXPECT_EQ(Modules.totalScore, 159.0f);
        EXPECT_EQ(Modules.totalCoin, 4120);
        EXPECT_EQ(game.platform().device().UniqueIdentifier(), id)
            << "the identifier is not silently replaced";
        EXPECT_TRUE(game.platform().identifierRestored());
        // Asserted because the next line reads the first warning.
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings[0].find("device identifier"), std::string::npos) << warnings[0];
        if (c.fileRestored) {
            EXPECT_EQ(game.platform().device().ReadIdentifierFile(), id);
        }
        // And it holds for every start after.
        game.Restart();
        EXPECT_EQ(Modules.totalScore, 159.0f);
    }
}

TEST(DeviceIdentifier, AFileOfTheFormerFormatStillReads) {
    GameHarness game;
    const std::string id = PlayedInstall(game);
    // The bare identifier and a line end, the same form as the changed-digit case above. Here the
    // digits are right, so it must be read as it stands and not count as restored.
    WriteFile(game.dataDir() / "device-id", id + "\n");
    game.Boot();
    EXPECT_FALSE(game.platform().identifierRestored());
    EXPECT_EQ(game.platform().device().UniqueIdentifier(), id);
    EXPECT_EQ(Modules.totalScore, 159.0f);
}

// Saves made before the identifier was kept with them: the store has only the game's entries, in
// the first store format. Losing the identifier file then still keeps the progress, because the
// key can be read back from the entries and their check copies.
TEST(DeviceIdentifier, SavesFromBeforeItWasKeptWithThemSurviveItsLoss) {
    GameHarness game;
    game.ExpectLog("bound to a lost device identifier");
    PlayedInstall(game);
    const auto store = game.dataDir() / "preferences.txt";
    // The old store is rebuilt by hand: a header, one line per entry and a closing checksum.
    // Lengths come before keys and strings, so an int entry SaveTotalUseGame of 1 becomes "i
    // 16:SaveTotalUseGame 1", and a string "4120" is written as "4:4120".
    std::string old = "lanedash-prefs 1\n";
    {
        // The inner block ends the life of this Prefs object before its file is overwritten below.
        engine::Prefs p(store);
        for (const auto& [key, value] : p.entries()) {
            // Leaving this entry out matters: with it the identifier could simply be read from the
            // store, and the recovery under test would not be needed.
            if (key == engine::Platform::kIdentifierEntry) continue;
            if (const int32_t* i = std::get_if<int32_t>(&value))
                old += "i " + std::to_string(key.size()) + ":" + key + " " + std::to_string(*i) + "\n";
            else
                old += "s " + std::to_string(key.size()) + ":" + key + " " +
                       std::to_string(std::get<std::string>(value).size()) + ":" +
                       std::get<std::string>(value) + "\n";
        }
    }
    char crc[16];
    // The checksum covers the header and all entries but not the "end" line that carries it. Eight
    // hex digits and the terminator fit the buffer.
    std::snprintf(crc, sizeof crc, "%08x", engine::Crc32(old));
    WriteFile(store, old + "end " + crc + "\n");
    // Now both copies of the identifier are gone, the file and the store entry.
    std::filesystem::remove(game.dataDir() / "device-id");
    game.Boot();
    EXPECT_TRUE(game.platform().identifierFirstKept());
    EXPECT_EQ(Modules.totalScore, 159.0f);
    EXPECT_EQ(Modules.totalCoin, 4120);
    game.Restart();
    // The identifier was put with the saves on the start before, so this start finds it there and
    // has nothing to keep for the first time.
    EXPECT_FALSE(game.platform().identifierFirstKept());
    EXPECT_EQ(Modules.totalCoin, 4120) << "the entries were bound to the new identifier";
}

} // namespace
