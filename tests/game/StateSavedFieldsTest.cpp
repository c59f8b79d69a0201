// The saved-field table: every row is known to the stored format, a fresh install reads every
// row's default, every row survives a save and a restart, and the saves of one event reach the
// disk together.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "GameScenarioTest.h"
#include "engine/platform/Prefs.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/state/SavedFields.h"

namespace {

using game::Modules;
using game::ModulesRecord;
using game::SavedField;

const std::filesystem::path kFixture = std::filesystem::path(LANEDASH_TEST_DATA_DIR) / "save-v2";

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

engine::Prefs::Map FixtureEntries() {
    engine::Prefs::Map entries;
    EXPECT_TRUE(engine::Prefs::Parse(FileText(kFixture / "preferences.txt"), entries));
    return entries;
}

/// The fixture's text of a row (it holds every row, written by the build before the table).
std::string FixtureText(const engine::Prefs::Map& entries, const SavedField& f) {
    auto it = entries.find(f.key);
    return it == entries.end() ? "<missing>" : std::get<std::string>(it->second);
}

using SavedFieldTable = game_testing::GameScenarioTest;

TEST_F(SavedFieldTable, EveryRowIsOneEntryOfTheStoredFormat) {
    const engine::Prefs::Map entries = FixtureEntries();
    std::set<std::string_view> keys;
    for (const SavedField& f : game::SavedFields()) {
        SCOPED_TRACE(f.key);
        EXPECT_TRUE(keys.insert(f.key).second) << "a second row for the same entry";
        EXPECT_FALSE(f.member.empty());
        EXPECT_NE(f.write, nullptr);
        EXPECT_TRUE(f.checkCopy);
        EXPECT_NE(FixtureText(entries, f), "<missing>") << "the stored format has no such entry";
        EXPECT_EQ(game::FindSavedField(f.key), &f);
    }
    EXPECT_EQ(game::FindSavedField("SaveNothing"), nullptr);
}

TEST_F(SavedFieldTable, AFreshInstallReadsEveryRowsDefault) {
    game.Boot();
    for (const SavedField& f : game::SavedFields()) {
        if (!f.read || f.load) continue; // read by a step of its own (language, network names)
        SCOPED_TRACE(f.key);
        ModulesRecord expected;
        if (!f.keepCurrent) f.read(expected, f.fallback);
        EXPECT_EQ(f.write(Modules), f.write(expected));
    }
    // The defaults that differ from the record's class defaults.
    EXPECT_EQ(Modules.totalKey, 0);
    EXPECT_EQ(Modules.totalHeadStart, 3);
    EXPECT_EQ(Modules.totalScore, 100.0f);
}

TEST_F(SavedFieldTable, EveryRowSurvivesASaveAndARestart) {
    const engine::Prefs::Map entries = FixtureEntries();
    game.Boot();
    std::vector<std::string_view> keys;
    for (const SavedField& f : game::SavedFields()) {
        if (f.read) f.read(Modules, FixtureText(entries, f));
        if (f.key == "SaveSetLanguage") Modules.indexLanguage = 2; // FR
    }
    Modules.autoCheckLang = 9; // the language choice is made, so the saved one is read back
    for (const SavedField& f : game::SavedFields()) game::SaveSavedFields(Modules, {f.key});
    game.Restart();
    for (const SavedField& f : game::SavedFields()) {
        if (f.key == "SaveSkyEffect") continue; // never read back
        SCOPED_TRACE(f.key);
        EXPECT_EQ(f.write(Modules), FixtureText(entries, f));
    }
}

TEST_F(SavedFieldTable, TheSavesOfOneEventReachTheDiskTogether) {
    game.Boot();
    game.RunSeconds(0.1f);
    const std::filesystem::path file = game.prefs().file();
    const std::string before = FileText(file);
    {
        game::SaveLoadData::Batch event;
        Modules.totalCoin = 321;
        Modules.SaveCoin();
        Modules.totalScore = 4567;
        Modules.SaveScore();
        {
            game::SaveLoadData::Batch inner; // an operation that batches its own saves, inside
            Modules.SaveSettingValue();
        }
        EXPECT_EQ(FileText(file), before) << "nothing on disk before the event is whole";
    }
    engine::Prefs::Map written;
    ASSERT_TRUE(engine::Prefs::Parse(FileText(file), written));
    EXPECT_EQ(std::get<std::string>(written.at("SaveCoin")), "321");
    EXPECT_EQ(std::get<std::string>(written.at("SaveScore")), "4567");
    EXPECT_TRUE(written.count("SaveSetVolumeBG"));
    // And without a batch each save is on disk at once.
    Modules.totalKey = 3;
    Modules.SaveKey();
    ASSERT_TRUE(engine::Prefs::Parse(FileText(file), written));
    EXPECT_EQ(std::get<std::string>(written.at("SaveKey")), "3");
}

} // namespace
