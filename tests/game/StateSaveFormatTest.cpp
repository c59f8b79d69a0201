// The stored format of saved data does not move: an install saved by an earlier build (the fixture
// in data/save-v2, written by the game as it stood when the saved-field table came in, with the
// volume, accessibility and key entries of the build just before they joined the table) loads into
// the same values, and saving those values again writes every entry byte for byte as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameScenarioTest.h"
#include "engine/platform/Prefs.h"
#include "game/flow/PlayerControls.h"
#include "game/state/Modules.h"

namespace {

using game::Modules;
using game::ModulesRecord;

const std::filesystem::path kFixture = std::filesystem::path(LANEDASH_TEST_DATA_DIR) / "save-v2";

engine::Prefs::Map ReadEntries(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    engine::Prefs::Map entries;
    EXPECT_TRUE(engine::Prefs::Parse(text.str(), entries)) << file;
    return entries;
}

class SaveFormat : public game_testing::GameScenarioTest {
protected:
    /// Boots on a copy of the fixture install (its store and its device identifier).
    void BootOnFixture() {
        std::filesystem::create_directories(game.dataDir());
        for (const char* name : {"preferences.txt", "device-id"})
            std::filesystem::copy_file(kFixture / name, game.dataDir() / name,
                                       std::filesystem::copy_options::overwrite_existing);
        game.Boot();
    }
};

TEST_F(SaveFormat, ASaveOfAnEarlierBuildLoadsIntoTheSameValues) {
    BootOnFixture();
    const ModulesRecord& m = Modules;
    EXPECT_EQ(m.totalScore, 98765.0f);
    EXPECT_EQ(m.totalCoin, 123456);
    EXPECT_EQ(m.totalKey, 17);
    EXPECT_EQ(m.totalSkis, 0);
    EXPECT_EQ(m.totalHeadStart, 9);
    EXPECT_EQ(m.totalScoreBooster, 6);
    EXPECT_EQ(m.codeHeroUse, "005");
    EXPECT_EQ(m.codeSkisUse, "008");
    EXPECT_EQ(m.levelUpgradeRocket, 1);
    EXPECT_EQ(m.levelUpgradePower, 2);
    EXPECT_EQ(m.levelUpgradeMagnet, 3);
    EXPECT_EQ(m.levelUpgradeXPoint, 4);
    EXPECT_EQ(m.levelUpgradeCable, 5);
    EXPECT_EQ(m.levelUpgradeSkis, 10);
    EXPECT_EQ(m.listHeroUnlock, (std::vector<std::string>{"001", "004", "005"}));
    EXPECT_EQ(m.listSkisUnlock, (std::vector<std::string>{"001", "", "008"}));
    EXPECT_EQ(m.autoCheckLang, 9);
    EXPECT_EQ(m.indexLanguage, 2) << "the saved language, FR";
    EXPECT_EQ(m.volumeBackground, 0);
    EXPECT_EQ(m.volumeAction, 1);
    EXPECT_EQ(m.reducedEffect, 2);
    EXPECT_EQ(m.skyEffect, 0) << "written, never read back";
    EXPECT_EQ(m.valueSensitivity, 75);
    EXPECT_EQ(m.countryEnemy, 0);
    EXPECT_EQ(m.curvedWorld, 0);
    EXPECT_EQ(m.volumeMusicLevel, 35);
    EXPECT_EQ(m.volumeEffectsLevel, 80);
    EXPECT_EQ(m.colorBlindCues, 1);
    EXPECT_EQ(m.largeText, 1);
    EXPECT_EQ(game::KeyBindingsText(m.keyBindings), "j;l;i;k;space;p");
    EXPECT_EQ(m.clickRate, 1);
    EXPECT_EQ(m.indexTypeTerrain, 2);
    EXPECT_EQ(m.indexRunTerrain, 14);
    EXPECT_EQ(m.pointRunTerrain, -1.5f);
    EXPECT_EQ(m.pointHeroTerrain, 3.25f);
    EXPECT_EQ(m.listCodeTerrain, "A01;B02;C03");
    EXPECT_EQ(m.gameGuide, "NO");
    EXPECT_FALSE(m.newMissions) << "the fixture was saved on the harness's day";
    EXPECT_EQ(m.dataMissionsUse, "3;0;25;100;Key;1");
    EXPECT_EQ(m.dataChallengeUse, "RUN;0;1;Skis;2");
    EXPECT_EQ(m.dataMissionsOld, "2;0;10;50;Coin;0");
    EXPECT_EQ(m.dataChallengeOld, "JUMP;1;1;Key;1");
    EXPECT_EQ(m.namePlayOnline, "Play42");
    EXPECT_EQ(m.nameRoomOnline, "Room7");
    EXPECT_EQ(m.bonusFirst, 1);
    EXPECT_EQ(m.bonusWin, 3);
    EXPECT_EQ(m.totalWin, 12);
    EXPECT_EQ(m.totalUseGame, 2);
}

TEST_F(SaveFormat, SavingTheLoadedValuesAgainWritesEveryEntryAsItWas) {
    BootOnFixture();
    // Every save the game makes, as the build that wrote the fixture made them.
    Modules.skyEffect = 1; // never read back, so set as it was saved
    for (void (ModulesRecord::*save)() const : {&ModulesRecord::SaveScore,
                                                &ModulesRecord::SaveCoin,
                                                &ModulesRecord::SaveKey,
                                                &ModulesRecord::SaveSkis,
                                                &ModulesRecord::SaveHeadStart,
                                                &ModulesRecord::SaveScoreBooster,
                                                &ModulesRecord::SaveBodyHero,
                                                &ModulesRecord::SaveSkisHero,
                                                &ModulesRecord::SaveLevelRocket,
                                                &ModulesRecord::SaveLevelPower,
                                                &ModulesRecord::SaveLevelMagnet,
                                                &ModulesRecord::SaveLevelXPoint,
                                                &ModulesRecord::SaveLevelCable,
                                                &ModulesRecord::SaveLevelSkis,
                                                &ModulesRecord::SaveListHeroUnlock,
                                                &ModulesRecord::SaveListSkisUnlock,
                                                &ModulesRecord::SaveCheckLanguage,
                                                &ModulesRecord::SaveRateGame,
                                                &ModulesRecord::SaveIndexTypeTerrain,
                                                &ModulesRecord::SaveIndexRunTerrain,
                                                &ModulesRecord::SavePointRunTerrain,
                                                &ModulesRecord::SavePointHeroTerrain,
                                                &ModulesRecord::SaveCodeRunTerrain,
                                                &ModulesRecord::SaveGameGuide,
                                                &ModulesRecord::SaveDataMissions,
                                                &ModulesRecord::SaveDataChallenge,
                                                &ModulesRecord::SaveDataMissionsOld,
                                                &ModulesRecord::SaveDataChallengeOld,
                                                &ModulesRecord::SaveNetworkNamePlay,
                                                &ModulesRecord::SaveNetworkNameRoom,
                                                &ModulesRecord::SaveBonusWinFirst,
                                                &ModulesRecord::SaveSettingValue})
        (Modules.*save)();
    game.prefs().Flush();

    engine::Prefs::Map expected = ReadEntries(kFixture / "preferences.txt");
    engine::Prefs::Map written = ReadEntries(game.prefs().file());
    // This start counted itself; nothing else the fixture holds may differ. (Entries of the store's
    // own, such as the device identifier kept with the data, may come on top.)
    expected["SaveTotalUseGame"] = int32_t{2};
    for (const auto& [name, value] : expected) {
        SCOPED_TRACE(name);
        auto it = written.find(name);
        ASSERT_NE(it, written.end());
        EXPECT_EQ(it->second, value);
    }
}

} // namespace
