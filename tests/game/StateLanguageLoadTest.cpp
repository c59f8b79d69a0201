// The language step of loading: the automatic choice from the device language and the saved choice.
#include <string>

#include "GameScenarioTest.h"
#include "game/state/Modules.h"

using engine::SystemLanguage;
using game::Modules;
using game_testing::GameHarness;
using game_testing::GameScenarioTest;

namespace {

using LanguageLoad = GameScenarioTest;

TEST_F(LanguageLoad, AFirstStartPicksTheDeviceLanguageWhenTheGameHasIt) {
    struct Case {
        SystemLanguage device;
        int index;
        // 9 means the automatic choice was made and saved; 1 means it is still open.
        int autoCheck;
        const char* savedCode; // "" when nothing is saved
        const char* noName;
    };
    // Index 9 is also the fallback, so the index alone cannot tell Traditional Chinese from
    // Italian. The check value and the saved code do: 9 and "CN" against 1 and nothing. Catalan
    // shows a language served by a related one, Spanish.
    const Case cases[] = {
        {SystemLanguage::Japanese, 7, 9, "JP", "名無し"},
        {SystemLanguage::ChineseTraditional, 9, 9, "CN", "无名"},
        {SystemLanguage::Catalan, 4, 9, "ES", "Sin nombre"},
        {SystemLanguage::Vietnamese, 10, 9, "VN", "Không tên"},
        {SystemLanguage::English, 9, 1, "", "无名"}, // English reports "US": no language of the game
        {SystemLanguage::Italian, 9, 1, "", "无名"},
        {SystemLanguage::Unknown, 9, 1, "", "无名"},
    };
    for (const Case& c : cases) {
        GameHarness install;
        install.SetLanguage(c.device);
        install.Boot();
        SCOPED_TRACE(engine::SystemLanguageName(c.device));
        EXPECT_EQ(Modules.indexLanguage, c.index);
        EXPECT_EQ(Modules.autoCheckLang, c.autoCheck);
        EXPECT_EQ(install.LoadVerified("SaveSetLanguage"), c.savedCode);
        // The mark is saved only when a choice was made, so an open choice leaves nothing behind
        // and the next start tries again.
        EXPECT_EQ(install.LoadVerified("SaveCheckLanguage"), c.autoCheck == 9 ? "9" : "");
        EXPECT_EQ(Modules.fbName, c.noName);
    }
}

TEST_F(LanguageLoad, TheAutomaticChoiceIsMadeOnceAndRetriedUntilThen) {
    // English has no match, so the choice stays open and French is taken at the second start. That
    // one is saved, so German at the third changes nothing.
    game.SetLanguage(SystemLanguage::English);
    game.Boot();
    EXPECT_EQ(Modules.indexLanguage, 9);
    game.SetLanguage(SystemLanguage::French);
    game.Restart();
    EXPECT_EQ(Modules.indexLanguage, 2);
    EXPECT_EQ(Modules.autoCheckLang, 9);
    game.SetLanguage(SystemLanguage::German);
    game.Restart();
    EXPECT_EQ(Modules.indexLanguage, 2);
}

TEST_F(LanguageLoad, TheAutomaticChoiceKeepsThePlayersOtherSettings) {
    game.Boot();
    Modules.volumeBackground = 0;
    Modules.valueSensitivity = 80;
    // Saved before the language is chosen, so a choice that wrote defaults over the settings would
    // lose the 0 and the 80.
    Modules.SaveSettingValue();
    game.SetLanguage(SystemLanguage::Korean);
    game.Restart();
    // Korean is picked only at the second start, so the harness's default device language must be
    // one that leaves the choice open.
    EXPECT_EQ(Modules.indexLanguage, 8);
    EXPECT_EQ(Modules.volumeBackground, 0);
    EXPECT_EQ(Modules.valueSensitivity, 80);
}

TEST_F(LanguageLoad, TheSavedChoiceIsReadOnceTheAutomaticOneIsDone) {
    struct Case {
        const char* savedCode;
        int index;
    };
    // Codes are matched exactly: "RU" gives 1 but "ru" falls back to 9, just like the unknown "XX"
    // and a missing entry.
    const Case cases[] = {{"RU", 1}, {"EN", 0}, {"CN", 9}, {"XX", 9}, {"", 9}, {"ru", 9}};
    for (const Case& c : cases) {
        GameHarness install;
        install.SetLanguage(SystemLanguage::Japanese); // ignored: the choice was made before
        // This marks the automatic choice as done. Without it the Japanese device language would
        // be taken and give index 7.
        install.SaveVerified("SaveCheckLanguage", "9");
        // Tests the first character, so the empty code stands for an entry that was never written.
        if (*c.savedCode) install.SaveVerified("SaveSetLanguage", c.savedCode);
        install.Boot();
        EXPECT_EQ(Modules.indexLanguage, c.index) << "'" << c.savedCode << "'";
        EXPECT_EQ(Modules.autoCheckLang, 9);
    }
}

} // namespace
