// Saving and loading the record's fields across starts of the same install.
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GameScenarioTest.h"
#include "game/state/Modules.h"
#include "game/state/SavedValues.h"

using game::Modules;
using game::ModulesRecord;
using game_testing::GameHarness;
using game_testing::GameScenarioTest;

namespace {

using SavedData = GameScenarioTest;

// Boots an empty store, so each value checked here comes from a fallback and not from a saved
// entry. The codes in use, "001", match the only entry of each unlock list, so the starting
// character and board are owned from the beginning.
TEST_F(SavedData, AFreshInstallStartsWithTheFirstStartTotals) {
    game.Boot();
    EXPECT_EQ(Modules.totalCoin, 0);
    EXPECT_EQ(Modules.totalKey, 0);
    EXPECT_EQ(Modules.totalSkis, 5);
    EXPECT_EQ(Modules.totalHeadStart, 3);
    EXPECT_EQ(Modules.totalScoreBooster, 0);
    EXPECT_EQ(Modules.totalScore, 100.0f);
    EXPECT_EQ(Modules.codeHeroUse, "001");
    EXPECT_EQ(Modules.codeSkisUse, "001");
    EXPECT_EQ(Modules.listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules.listSkisUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules.levelUpgradeMagnet + Modules.levelUpgradeRocket + Modules.levelUpgradeSkis, 0);
    EXPECT_EQ(Modules.gameGuide, "YES");
    // No day stamp has been stored yet, which counts as a new day, so both flags are raised on the
    // very first start.
    EXPECT_TRUE(Modules.newMissions);
    EXPECT_TRUE(Modules.newChallenge);
    EXPECT_EQ(Modules.bonusFirst + Modules.bonusWin + Modules.totalWin, 0);
    // Defaults are not written back: the totals stay absent until they are next saved.
    EXPECT_FALSE(game.RawEntry("SaveCoin"));
    EXPECT_FALSE(game.RawEntry("SaveKey"));
}

// One save operation under test. The change is applied to the global record, the save writes it
// out, and the expectation runs against the record loaded by the next start.
struct RoundTrip {
    // Label for the failure trace; without it a failed expectation would not say which row it
    // belongs to.
    const char* what;
    std::function<void(ModulesRecord&)> change;
    // A pointer to a const member, so only operations that leave the record unmodified fit in this
    // table.
    void (ModulesRecord::*save)() const;
    std::function<void(const ModulesRecord&)> expect;
};

// All rows are changed and saved before one single restart, so the test also shows that no save
// disturbs the entry of another. For the same reason two rows must not set the same field to
// different values: the later one would win and the earlier expectation would fail.
TEST_F(SavedData, EverySaveOperationIsReadBackAtTheNextStart) {
    // The values differ from what a fresh install yields, for example 4321 coins against 0 and 0
    // boards against 5; a save that did nothing would otherwise pass on the fallback. The score is
    // stored as a whole number, so 1234.6 comes back as 1235.
    const RoundTrip cases[] = {
        {"score, rounded", [](ModulesRecord& m) { m.totalScore = 1234.6f; }, &ModulesRecord::SaveScore,
         [](const ModulesRecord& m) { EXPECT_EQ(m.totalScore, 1235.0f); }},
        {"coins", [](ModulesRecord& m) { m.totalCoin = 4321; }, &ModulesRecord::SaveCoin,
         [](const ModulesRecord& m) { EXPECT_EQ(m.totalCoin, 4321); }},
        {"keys", [](ModulesRecord& m) { m.totalKey = 7; }, &ModulesRecord::SaveKey,
         [](const ModulesRecord& m) { EXPECT_EQ(m.totalKey, 7); }},
        {"hoverboards", [](ModulesRecord& m) { m.totalSkis = 0; }, &ModulesRecord::SaveSkis,
         [](const ModulesRecord& m) { EXPECT_EQ(m.totalSkis, 0); }},
        {"head starts", [](ModulesRecord& m) { m.totalHeadStart = 9; }, &ModulesRecord::SaveHeadStart,
         [](const ModulesRecord& m) { EXPECT_EQ(m.totalHeadStart, 9); }},
        {"score boosters", [](ModulesRecord& m) { m.totalScoreBooster = 4; },
         &ModulesRecord::SaveScoreBooster, [](const ModulesRecord& m) { EXPECT_EQ(m.totalScoreBooster, 4); }},
        {"character", [](ModulesRecord& m) { m.codeHeroUse = "005"; }, &ModulesRecord::SaveBodyHero,
         [](const ModulesRecord& m) { EXPECT_EQ(m.codeHeroUse, "005"); }},
        {"board", [](ModulesRecord& m) { m.codeSkisUse = "008"; }, &ModulesRecord::SaveSkisHero,
         [](const ModulesRecord& m) { EXPECT_EQ(m.codeSkisUse, "008"); }},
        {"jetpack level", [](ModulesRecord& m) { m.levelUpgradeRocket = 1; }, &ModulesRecord::SaveLevelRocket,
         [](const ModulesRecord& m) { EXPECT_EQ(m.levelUpgradeRocket, 1); }},
        {"sneaker level", [](ModulesRecord& m) { m.levelUpgradePower = 2; }, &ModulesRecord::SaveLevelPower,
         [](const ModulesRecord& m) { EXPECT_EQ(m.levelUpgradePower, 2); }},
        {"magnet level", [](ModulesRecord& m) { m.levelUpgradeMagnet = 3; }, &ModulesRecord::SaveLevelMagnet,
         [](const ModulesRecord& m) { EXPECT_EQ(m.levelUpgradeMagnet, 3); }},
        {"multiplier level", [](ModulesRecord& m) { m.levelUpgradeXPoint = 4; },
         &ModulesRecord::SaveLevelXPoint, [](const ModulesRecord& m) { EXPECT_EQ(m.levelUpgradeXPoint, 4); }},
        {"head-start level", [](ModulesRecord& m) { m.levelUpgradeCable = 5; },
         &ModulesRecord::SaveLevelCable, [](const ModulesRecord& m) { EXPECT_EQ(m.levelUpgradeCable, 5); }},
        {"hoverboard level", [](ModulesRecord& m) { m.levelUpgradeSkis = 10; }, &ModulesRecord::SaveLevelSkis,
         [](const ModulesRecord& m) { EXPECT_EQ(m.levelUpgradeSkis, 10); }},
        {"owned characters",
         [](ModulesRecord& m) {
             // A list occupies one entry, its codes joined with ";", so this one is stored as
             // "001;004;007" and split again at the next start.
             m.listHeroUnlock = {"001", "004", "007"};
         },
         &ModulesRecord::SaveListHeroUnlock,
         [](const ModulesRecord& m) {
             EXPECT_EQ(m.listHeroUnlock, (std::vector<std::string>{"001", "004", "007"}));
         }},
        {"owned boards",
         [](ModulesRecord& m) {
             m.listSkisUnlock = {"001", "002"};
         },
         &ModulesRecord::SaveListSkisUnlock,
         [](const ModulesRecord& m) {
             EXPECT_EQ(m.listSkisUnlock, (std::vector<std::string>{"001", "002"}));
         }},
        {"language choice made", [](ModulesRecord& m) { m.autoCheckLang = 9; },
         &ModulesRecord::SaveCheckLanguage, [](const ModulesRecord& m) { EXPECT_EQ(m.autoCheckLang, 9); }},
        {"rated", [](ModulesRecord& m) { m.clickRate = 1; }, &ModulesRecord::SaveRateGame,
         [](const ModulesRecord& m) { EXPECT_EQ(m.clickRate, 1); }},
        {"track scene", [](ModulesRecord& m) { m.indexTypeTerrain = 2; },
         &ModulesRecord::SaveIndexTypeTerrain,
         [](const ModulesRecord& m) { EXPECT_EQ(m.indexTypeTerrain, 2); }},
        {"track index", [](ModulesRecord& m) { m.indexRunTerrain = 17; }, &ModulesRecord::SaveIndexRunTerrain,
         [](const ModulesRecord& m) { EXPECT_EQ(m.indexRunTerrain, 17); }},
        {"track point", [](ModulesRecord& m) { m.pointRunTerrain = -1.5f; },
         &ModulesRecord::SavePointRunTerrain,
         [](const ModulesRecord& m) { EXPECT_EQ(m.pointRunTerrain, -1.5f); }},
        {"ground height", [](ModulesRecord& m) { m.pointHeroTerrain = 3.25f; },
         &ModulesRecord::SavePointHeroTerrain,
         [](const ModulesRecord& m) { EXPECT_EQ(m.pointHeroTerrain, 3.25f); }},
        {"track codes", [](ModulesRecord& m) { m.listCodeTerrain = "A01;B02;C03"; },
         &ModulesRecord::SaveCodeRunTerrain,
         [](const ModulesRecord& m) { EXPECT_EQ(m.listCodeTerrain, "A01;B02;C03"); }},
        {"guide done", [](ModulesRecord& m) { m.gameGuide = "NO"; }, &ModulesRecord::SaveGameGuide,
         [](const ModulesRecord& m) { EXPECT_EQ(m.gameGuide, "NO"); }},
        {"mission", [](ModulesRecord& m) { m.dataMissionsUse = "a;b;2;10;0;500"; },
         &ModulesRecord::SaveDataMissions,
         [](const ModulesRecord& m) { EXPECT_EQ(m.dataMissionsUse, "a;b;2;10;0;500"); }},
        {"challenge", [](ModulesRecord& m) { m.dataChallengeUse = "a;b;RUN;1;300"; },
         &ModulesRecord::SaveDataChallenge,
         [](const ModulesRecord& m) { EXPECT_EQ(m.dataChallengeUse, "a;b;RUN;1;300"); }},
        {"completed mission", [](ModulesRecord& m) { m.dataMissionsOld = "x;y;1;5;1;2"; },
         &ModulesRecord::SaveDataMissionsOld,
         [](const ModulesRecord& m) { EXPECT_EQ(m.dataMissionsOld, "x;y;1;5;1;2"); }},
        {"completed challenge", [](ModulesRecord& m) { m.dataChallengeOld = "x;y;GO;2;1"; },
         &ModulesRecord::SaveDataChallengeOld,
         [](const ModulesRecord& m) { EXPECT_EQ(m.dataChallengeOld, "x;y;GO;2;1"); }},
        {"player name", [](ModulesRecord& m) { m.namePlayOnline = "Ace"; },
         &ModulesRecord::SaveNetworkNamePlay,
         [](const ModulesRecord& m) { EXPECT_EQ(m.namePlayOnline, "Ace"); }},
        {"room name", [](ModulesRecord& m) { m.nameRoomOnline = "Den"; }, &ModulesRecord::SaveNetworkNameRoom,
         [](const ModulesRecord& m) { EXPECT_EQ(m.nameRoomOnline, "Den"); }},
        {"bonus and wins",
         [](ModulesRecord& m) {
             // Three fields share one entry, with bonusFirst in front. The values are all
             // different so that a swap between the positions would show.
             m.bonusFirst = 1;
             m.bonusWin = 3;
             m.totalWin = 8;
         },
         &ModulesRecord::SaveBonusWinFirst,
         [](const ModulesRecord& m) {
             EXPECT_EQ(m.bonusFirst, 1);
             EXPECT_EQ(m.bonusWin, 3);
             EXPECT_EQ(m.totalWin, 8);
         }},
        {"settings",
         [](ModulesRecord& m) {
             // The index does not reach the store as a number: 3 is written as the code "DE". It
             // is read back only once the language choice has been made, which the row that saves
             // autoCheckLang as 9 takes care of.
             m.indexLanguage = 3;
             m.volumeBackground = 0;
             m.volumeAction = 0;
             m.reducedEffect = 2;
             m.skyEffect = 2;
             m.valueSensitivity = 75;
             m.countryEnemy = 0;
             m.curvedWorld = 0;
         },
         &ModulesRecord::SaveSettingValue,
         [](const ModulesRecord& m) {
             EXPECT_EQ(m.indexLanguage, 3);
             EXPECT_EQ(m.volumeBackground, 0);
             EXPECT_EQ(m.volumeAction, 0);
             EXPECT_EQ(m.reducedEffect, 2);
             EXPECT_EQ(m.skyEffect, 0); // written, never read back
             EXPECT_EQ(m.valueSensitivity, 75);
             EXPECT_EQ(m.countryEnemy, 0);
             EXPECT_EQ(m.curvedWorld, 0);
         }},
    };
    // Boot fills the record from the store, so the changes have to come after it.
    game.Boot();
    for (const RoundTrip& c : cases) {
        c.change(Modules);
        (Modules.*c.save)();
    }
    // The restart makes the second loop a test of the store and not of memory: skyEffect was set
    // to 2 above and is expected as 0 below, which only a freshly loaded record can give.
    game.Restart();
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.what);
        c.expect(Modules);
    }
    // These two entries are looked at directly because the record alone cannot prove them: the
    // language is translated between index and code, and the sky effect is stored as 2 while the
    // record comes back with 0.
    EXPECT_EQ(game.LoadVerified("SaveSetLanguage"), "DE");
    EXPECT_EQ(game.LoadVerified("SaveSkyEffect"), "2");
}

// Pins the exact text of the stored entries. Saves of existing installs are read with the same
// format, so a change of rounding, scale or separator has to fail here even if writing and reading
// still agree with each other.
TEST_F(SavedData, SavedTextFormsMatchTheStoreFormat) {
    // The entry is the key the operation writes under, and the text is the whole string expected
    // there.
    struct Case {
        void (ModulesRecord::*save)() const;
        std::function<void(ModulesRecord&)> change;
        const char* entry;
        const char* text;
    };
    // Terrain points are stored in thousandths, rounded to the nearest: 12.3456 becomes 12345.6
    // and then "12346", while 0.0004 becomes 0.4 and then "0". The score has no scale, so 99.5
    // gives "100". Rows run in order on one record; the last relies on bonusWin and totalWin still
    // being 0.
    const Case cases[] = {
        {&ModulesRecord::SavePointRunTerrain, [](ModulesRecord& m) { m.pointRunTerrain = -1.5f; },
         "SavePointRunTerrain", "-1500"},
        {&ModulesRecord::SavePointRunTerrain, [](ModulesRecord& m) { m.pointRunTerrain = 0.0004f; },
         "SavePointRunTerrain", "0"},
        {&ModulesRecord::SavePointHeroTerrain, [](ModulesRecord& m) { m.pointHeroTerrain = 12.3456f; },
         "SavePointHeroTerrain", "12346"},
        {&ModulesRecord::SaveScore, [](ModulesRecord& m) { m.totalScore = 99.5f; }, "SaveScore", "100"},
        {&ModulesRecord::SaveListHeroUnlock,
         [](ModulesRecord& m) {
             m.listHeroUnlock = {"001", "004"};
         },
         "SaveHeroUnlock", "001;004"},
        {&ModulesRecord::SaveBonusWinFirst, [](ModulesRecord& m) { m.bonusFirst = 1; }, "SaveBonusWinFirst",
         "1;0;0"},
    };
    game.Boot();
    for (const Case& c : cases) {
        c.change(Modules);
        (Modules.*c.save)();
        // The placeholder turns a missing entry into an ordinary mismatch that prints the key,
        // where reading an empty optional directly would not.
        EXPECT_EQ(game.RawEntry(c.entry).value_or("<absent>"), c.text) << c.entry;
        // The raw entry shows only the text; the verified read also goes through the check stored
        // beside it, so together they show that the save wrote both.
        EXPECT_EQ(game.LoadVerified(c.entry), c.text) << c.entry;
    }
}

// Works on the conversion functions alone, so it needs neither the game nor a store.
TEST(SavedValueForms, ThousandthsAndWholeNumbersSurviveEveryValue) {
    struct Thousandths {
        float value;
        const char* text;
        float back;
    };
    // The limits of the form. 1e7 would be 10000000000 thousandths, more than an int holds, so it
    // stops at 2147483647 and reads back as 2147483.647. The lower limit is -2147483647, one short
    // of the smallest int, so its magnitude still fits once the sign is taken off. Not-a-number is
    // written as "0", and a tiny negative value loses its sign.
    const Thousandths thousandths[] = {
        {-1.5f, "-1500", -1.5f},
        {0.0004f, "0", 0.0f},
        {-0.0004f, "0", 0.0f},
        {123.456f, "123456", 123.456f},
        {1e7f, "2147483647", 2147483.647f},
        {-1e12f, "-2147483647", -2147483.647f},
        {std::nanf(""), "0", 0.0f},
    };
    for (const Thousandths& c : thousandths) {
        EXPECT_EQ(game::saved::ThousandthsText(c.value), c.text) << c.value;
        // Compared with a few units of rounding allowed, since dividing by 1000 does not give an
        // exact float for most thousandths.
        EXPECT_FLOAT_EQ(game::saved::ParseThousandths(c.text), c.back) << c.text;
    }
    // Hand-edited texts: every "-" goes, a huge magnitude wraps, and nothing is undefined.
    EXPECT_FLOAT_EQ(game::saved::ParseThousandths("--1-500"), -1.5f);
    // The digits without the sign are 2147483648, which wraps to the smallest int; applying the
    // minus then makes the result positive. The writer stops at -2147483647, so only an edited
    // text gets here.
    EXPECT_FLOAT_EQ(game::saved::ParseThousandths("-2147483648"), 2147483.648f);
    // Twenty digits exceed an int by far. Only a finite result is required, not a particular
    // value.
    EXPECT_TRUE(std::isfinite(game::saved::ParseThousandths("-99999999999999999999")));

    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int:
    // negating that literal would give a wider type, and the list would no longer have one element
    // type.
    for (int v : {0, 7, 2147483647, -5, -2147483647 - 1})
        EXPECT_EQ(game::saved::ParseInt(game::saved::IntText(v)), v) << v;
    // Whole numbers keep the sign of this text, unlike the thousandths above, which turn the same
    // characters into a positive value.
    EXPECT_EQ(game::saved::ParseInt("-2147483648"), INT_MIN);
}

// A text with n separators gives n + 1 pieces, so ";;" gives three empty ones. The empty text
// gives one empty piece and not an empty list, which is what lets Join restore every text in the
// table exactly.
TEST(SavedValueForms, ListsSplitAtEverySeparator) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {{"001", {"001"}},
                          {"001;004", {"001", "004"}},
                          {"001;", {"001", ""}},
                          {";;", {"", "", ""}},
                          {"", {""}}};
    for (const Case& c : cases) {
        EXPECT_EQ(game::saved::Split(c.text), c.pieces) << c.text;
        EXPECT_EQ(game::saved::Join(c.pieces), c.text) << c.text;
    }
}

// Both lists are stored with matching checks, so they are accepted as they stand. The trailing
// separator of "001;" then leaves an empty code in the record: loading does not filter the pieces.
TEST_F(SavedData, UnlockListsKeepEmptyPiecesOfAHandEditedList) {
    game.SaveVerified("SaveHeroUnlock", "001;");
    game.SaveVerified("SaveSkisUnlock", "001;004");
    game.Boot();
    EXPECT_EQ(Modules.listHeroUnlock, (std::vector<std::string>{"001", ""}));
    EXPECT_EQ(Modules.listSkisUnlock, (std::vector<std::string>{"001", "004"}));
}

// The check of an entry lives under the same key with "mh" appended. Two totals are saved and only
// one loses its check, which shows that entries are judged one by one: coins fall back to 0 while
// the boards keep their 9.
TEST_F(SavedData, AValueWithoutItsCheckCopyReadsAsMissing) {
    game.Boot();
    Modules.totalCoin = 250;
    Modules.SaveCoin();
    Modules.totalSkis = 9;
    Modules.SaveSkis();
    game.Shutdown();
    game.EditSavedData([](engine::Prefs& p) { p.DeleteKey("SaveCoinmh"); });
    game.Boot();
    EXPECT_EQ(Modules.totalCoin, 0);
    // The unverified text is still in the store after the start; loading ignores it without
    // erasing or replacing it.
    EXPECT_EQ(game.RawEntry("SaveCoin"), "250");
    EXPECT_EQ(Modules.totalSkis, 9);
}

// Two different reasons for a rejection. The player name has a valid check but contains a space,
// and the board total has a check that no longer fits its text.
TEST_F(SavedData, HandEditedAndSpacedValuesFallBackToDefaults) {
    game.SaveVerified("NetworkNamePlay", "Big Ace");
    game.SaveVerified("SaveSkis", "12");
    // Writes the value alone, so the check left beside it still belongs to "12".
    game.EditSavedData([](engine::Prefs& p) { p.SetString("SaveSkis", "99"); });
    game.Boot();
    EXPECT_EQ(Modules.totalSkis, 5);
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(Modules.namePlayOnline.rfind("Play", 0), 0u) << Modules.namePlayOnline;
    EXPECT_EQ(Modules.namePlayOnline.find(' '), std::string::npos);
    // Skips the four letters of "Play". If no digits followed, stoi would throw and the test would
    // fail there.
    const int number = std::stoi(Modules.namePlayOnline.substr(4));
    EXPECT_GE(number, 0);
    EXPECT_LE(number, 999);
    // No room name was stored at all, so this one is generated too.
    EXPECT_EQ(Modules.nameRoomOnline.rfind("Room", 0), 0u);
}

TEST_F(SavedData, EntriesCopiedFromAnotherDeviceReadAsDefaults) {
    // The checks are keyed on the identifier's first characters, and a two-letter entry verifies
    // by chance under a key that starts alike (1 run in 256 with random identifiers), so the two
    // installs get identifiers that differ everywhere.
    auto writeIdentifier = [](const std::filesystem::path& dir, char digit) {
        // Written before the install boots, so the start finds this identifier in place.
        std::ofstream(dir / "device-id", std::ios::binary | std::ios::trunc)
            << std::string(32, digit) << '\n';
    };
    writeIdentifier(game.dataDir(), 'f');
    {
        // Both harnesses work on the same global record. The other install is therefore shut down
        // before the main one boots, and the file is copied while its harness, and so its
        // directory, is still in scope.
        GameHarness other;
        writeIdentifier(other.dataDir(), '0');
        other.Boot();
        Modules.totalCoin = 9000;
        Modules.SaveCoin();
        // "NO" is the two-letter value that the fixed identifiers are chosen for.
        Modules.gameGuide = "NO";
        Modules.SaveGameGuide();
        other.Shutdown();
        std::filesystem::copy_file(other.dataDir() / "preferences.txt", game.dataDir() / "preferences.txt");
    }
    // Registered ahead of the boot, because that start is what logs the message.
    game.ExpectLog("kept for another install");
    game.Boot();
    EXPECT_EQ(Modules.totalCoin, 0);
    EXPECT_EQ(Modules.gameGuide, "YES");
    EXPECT_EQ(game.RawEntry("SaveCoin"), "9000");
}

// Only a stored version equal to the current 2 keeps the track. An older one, a newer one and a
// missing one all drop it, so the rule is equality and not "at least".
TEST_F(SavedData, AnOtherVersionDropsTheSavedTrackButNotTheGroundHeight) {
    struct Case {
        // Empty means that the install has no version entry at all.
        std::optional<int> storedVersion;
        bool trackKept;
    };
    const Case cases[] = {{1, false}, {std::nullopt, false}, {3, false}, {2, true}};
    for (const Case& c : cases) {
        // A new install for each case; otherwise the version written by one start would decide the
        // next.
        GameHarness install;
        install.EditSavedData([&](engine::Prefs& p) {
            if (c.storedVersion) p.SetInt("SaveVersionCode", *c.storedVersion);
        });
        install.SaveVerified("SaveIndexTypeTerrain", "2");
        install.SaveVerified("SaveIndexRunTerrain", "14");
        install.SaveVerified("SavePointRunTerrain", "-1500");
        install.SaveVerified("SaveCodeRunTerrain", "A01;B02");
        install.SaveVerified("SavePointHeroTerrain", "2500");
        install.Boot();
        SCOPED_TRACE(c.storedVersion ? *c.storedVersion : 0);
        // Whatever was stored before, the start leaves the current version behind, so the
        // following start would keep its track.
        EXPECT_EQ(install.RawEntry("SaveVersionCode"), "2");
        for (const char* name :
             {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"}) {
            // A dropped field loses its text and its check copy together, so no half of a pair
            // remains.
            EXPECT_EQ(install.RawEntry(name).has_value(), c.trackKept) << name;
            EXPECT_EQ(install.RawEntry(std::string(name) + "mh").has_value(), c.trackKept) << name;
        }
        EXPECT_EQ(Modules.indexTypeTerrain, c.trackKept ? 2 : 0);
        EXPECT_EQ(Modules.indexRunTerrain, c.trackKept ? 14 : 0);
        EXPECT_EQ(Modules.pointRunTerrain, c.trackKept ? -1.5f : 0.0f);
        EXPECT_EQ(Modules.listCodeTerrain, c.trackKept ? "A01;B02" : "");
        // The ground height is read in every case: "2500" thousandths give 2.5.
        EXPECT_EQ(Modules.pointHeroTerrain, 2.5f);
    }
}

// Each start is compared with the stamp the previous one saved, so the order of the rows matters.
// One second before midnight is still the same day and midnight itself is a new one. The jump from
// 8 March 2024 to 8 March 2025 shows that the year counts as well.
TEST_F(SavedData, TheFirstStartOfADayBringsNewMissionsAndChallenges) {
    struct Start {
        engine::DateTime clock;
        bool newDay;
        // Day, month and year without leading zeros, as in "7;3;2024".
        const char* savedDay;
    };
    const Start starts[] = {
        {{2024, 3, 7, 12, 0, 0}, true, "7;3;2024"},  {{2024, 3, 7, 23, 59, 59}, false, "7;3;2024"},
        {{2024, 3, 8, 0, 0, 0}, true, "8;3;2024"},   {{2025, 3, 8, 9, 0, 0}, true, "8;3;2025"},
        {{2025, 3, 8, 9, 30, 0}, false, "8;3;2025"},
    };
    for (const Start& s : starts) {
        game.SetNow(s.clock);
        // The first pass has no running game to restart.
        if (game.booted())
            game.Restart();
        else
            game.Boot();
        EXPECT_EQ(Modules.newMissions, s.newDay) << s.savedDay;
        EXPECT_EQ(Modules.newChallenge, s.newDay) << s.savedDay;
        EXPECT_EQ(game.LoadVerified("SaveOldDay"), s.savedDay);
    }
    game.Shutdown();
    game.SaveVerified("SaveOldDay", "8;3"); // a damaged stamp counts as another day
    game.Boot();
    EXPECT_TRUE(Modules.newMissions);
}

// A stamp is six entries that share a prefix, one for each part of the date and time. Each part is
// looked up by itself, and a missing one is taken from the current clock.
TEST_F(SavedData, DateStampsRoundTripAndFillMissingPartsFromNow) {
    game.Boot();
    game.EditSavedData([](engine::Prefs& p) {
        for (const char* part : {"Year", "Month", "Day", "Hour", "Minute", "Second"})
            p.DeleteKey(std::string("GetKey") + part);
    });
    // With all six parts gone the result is simply the current time.
    EXPECT_EQ(ModulesRecord::LoadOldDateTime("GetKey"), game.now());

    const engine::DateTime stamped{2024, 5, 31, 23, 58, 7};
    game.SetNow(stamped);
    ModulesRecord::SaveNewDateTime("GetKey");
    // Three hours after 23:58:07 on 31 May is 02:58:07 on 1 June, so month, day and hour of the
    // clock all differ from the stamp, and a part wrongly taken from now would show.
    game.AdvanceClock(3 * 3600);
    EXPECT_EQ(ModulesRecord::LoadOldDateTime("GetKey"), stamped);

    game.EditSavedData([](engine::Prefs& p) { p.DeleteKey("GetKeyHour"); });
    engine::DateTime mixed = stamped;
    // Only the hour is replaced, giving 31 May 02:58:07. That moment was neither stamped nor
    // current, which shows that the parts are filled in singly.
    mixed.hour = game.now().hour;
    EXPECT_EQ(ModulesRecord::LoadOldDateTime("GetKey"), mixed);
}

} // namespace
