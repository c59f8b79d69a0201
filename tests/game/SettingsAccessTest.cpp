// The settings dialog's later rows on the whole game, headless: the music and effects volumes set
// the mixer's groups, large text resizes the interface's labels, every row says what it does in
// the player's language, and the saved game goes to one file and comes back from it on a fresh
// install, while a damaged, foreign, newer, empty or huge file is refused with its message and
// leaves the save as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GameScenarioTest.h"
#include "TempDir.h"
#include "engine/audio/AudioSource.h"
#include "engine/systems/StandardSystems.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/MessageSetting.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/PlayerControls.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"
#include "game/state/SaveTransfer.h"

namespace {

using game::AllLanguages;
using game::MessageSetting;
using game::Modules;
namespace fs = std::filesystem;

// Drives the settings dialog of a running game and checks that a change reaches the Modules
// record, the live mixer or interface, and the verified saved entry. A test boots or restarts to
// the menu, taps the gear, then moves sliders or presses buttons. The page and dialog are looked
// up anew on each call, so no pointer has to outlive a restart. The last two tests carry the save
// through a text file, first to a second install and then through a table of spoilt files. Modules
// is shared by the whole process, so only one game may run at a time.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

std::string TextOf(const engine::Ref<engine::Text>& label) {
    return label ? label->text() : "<none>";
}

// Binary mode keeps the bytes as they are on disk, so two results can be compared byte for byte. A
// file that cannot be opened reads as an empty string.
std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Truncation drops what a longer earlier file left behind, and binary mode keeps line ends and
// zero bytes as given. The parent folder must already exist.
void WriteFile(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

/// Boots `game` on its data folder with a device identifier of our choosing (a fresh install
/// would draw one at random), and reaches the menu.
void BootWithDevice(game_testing::GameHarness& game, std::string_view id) {
    // The folder comes first because opening an output stream creates no directories, and the
    // identifier must lie there before Boot, or the install would draw its own.
    fs::create_directories(game.dataDir());
    WriteFile(game.dataDir() / "device-id", id);
    game.Boot();
}

class SettingsAccessTest : public game_testing::GameScenarioTest {
protected:
    game::PageMainGame* page() { return game::PageMainGame::Find(); }
    // Null until the page exists and holds its box. The tests dereference the result unchecked, so
    // call it only after OpenSettings has succeeded.
    MessageSetting* dialog() {
        engine::GameObject* box = page() ? page()->mesSetting.Get() : nullptr;
        return box ? box->GetComponent<MessageSetting>() : nullptr;
    }
    void ToMenu(game_testing::GameHarness& g) {
        // Waits for the page, the main character and the visible menu together; page() is tested
        // first because the last condition dereferences it. ASSERT returns from the enclosing
        // function, which is why these helpers return void.
        ASSERT_TRUE(
            g.RunUntil([&] { return page() && Modules.mainCharacter && Shown(page()->containUIMenu); }, 30));
    }
    void ToMenu(bool restart = false) {
        // Boot makes the first start and Restart a later one on the same saved data, which is what
        // the checks for kept settings rely on.
        if (restart)
            game.Restart();
        else
            game.Boot();
        ToMenu(game);
    }
    void OpenSettings(game_testing::GameHarness& g) {
        engine::GameObject* gear = g.Find("ButtonSetting");
        ASSERT_NE(gear, nullptr);
        // The tap goes in at a screen position, so the gear is also proved reachable by touch;
        // PressButton and Press call the button directly instead.
        g.Tap(gear->GetComponent<engine::RectTransform>()->screenCenter());
        g.StepFrames(2);
        ASSERT_TRUE(Shown(page()->mesSetting));
    }
    void OpenSettings() { OpenSettings(game); }
    void PressButton(game_testing::GameHarness& g, const char* name) {
        engine::GameObject* object = g.Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->GetComponent<engine::Button>()->Press());
        g.StepFrames(1);
    }
    void Press(const engine::Ref<engine::Text>& value) {
        // A value label is a direct child of its button, so one step up the hierarchy finds what
        // to press.
        engine::Transform* parent = value ? value->transform().parent() : nullptr;
        engine::Button* button = parent ? parent->gameObject()->GetComponent<engine::Button>() : nullptr;
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->Press());
        game.StepFrames(1);
    }
    // Holds the exported and imported files, apart from the game's own data folder.
    testing_support::TempDir files_;
};

TEST_F(SettingsAccessTest, TheVolumeSlidersSetTheMixerGroupsUnderTheirSwitchesAndAreKept) {
    ToMenu();
    OpenSettings();
    engine::AudioDevice& mixer = engine::AudioDevice::Current();
    dialog()->sliderVolumeMusic->SetValue(0.25f);
    dialog()->sliderVolumeEffects->SetValue(0.4f);
    // A slider runs from 0 to 1 while the level is kept as a whole percentage: 0.25 becomes 25, is
    // saved as "25" and gives a gain of 0.25.
    EXPECT_EQ(Modules.volumeMusicLevel, 25);
    EXPECT_EQ(Modules.volumeEffectsLevel, 40);
    EXPECT_FLOAT_EQ(mixer.BusGain(engine::AudioBus::music), 0.25f);
    EXPECT_FLOAT_EQ(mixer.BusGain(engine::AudioBus::effects), 0.4f);
    EXPECT_EQ(game.LoadVerified("SaveVolumeMusicLevel"), "25");
    EXPECT_EQ(game.LoadVerified("SaveVolumeEffectsLevel"), "40");
    // The switch still silences the group, and gives the level back when on again.
    Press(dialog()->valueVolumeBG);
    EXPECT_FLOAT_EQ(mixer.BusGain(engine::AudioBus::music), 0);
    Press(dialog()->valueVolumeBG);
    // Switching off leaves the level at 25, so switching on returns to 0.25 and not to full
    // volume.
    EXPECT_FLOAT_EQ(mixer.BusGain(engine::AudioBus::music), 0.25f);

    ToMenu(true);
    // Checked before the dialog is opened, so it is the start itself that applies the saved
    // levels.
    EXPECT_FLOAT_EQ(engine::AudioDevice::Current().BusGain(engine::AudioBus::music), 0.25f);
    EXPECT_FLOAT_EQ(engine::AudioDevice::Current().BusGain(engine::AudioBus::effects), 0.4f);
    OpenSettings();
    EXPECT_FLOAT_EQ(dialog()->sliderVolumeMusic->value(), 0.25f);
    EXPECT_FLOAT_EQ(dialog()->sliderVolumeEffects->value(), 0.4f);
}

TEST_F(SettingsAccessTest, LargeTextResizesTheLabelsAtOnceAndAfterARestart) {
    ToMenu();
    OpenSettings();
    engine::UiSystem& ui = game.systems().ui();
    // The font size is read after an overlay build, and the same 720 x 1280 is used each time so
    // that only the text scale can change it.
    ui.BuildOverlay(720, 1280);
    const int before = dialog()->textTitle->appliedFontSize();
    ASSERT_GT(before, 0);

    Press(dialog()->valueLargeText);
    EXPECT_EQ(Modules.largeText, 1);
    EXPECT_EQ(TextOf(dialog()->valueLargeText), AllLanguages::menuOn[Modules.indexLanguage]);
    EXPECT_EQ(game.LoadVerified("SaveLargeText"), "1");
    EXPECT_FLOAT_EQ(ui.textScale, game::ModulesRecord::kLargeTextScale);
    ui.BuildOverlay(720, 1280);
    EXPECT_GT(dialog()->textTitle->appliedFontSize(), before);

    ToMenu(true);
    EXPECT_FLOAT_EQ(game.systems().ui().textScale, game::ModulesRecord::kLargeTextScale);
    OpenSettings();
    Press(dialog()->valueLargeText);
    EXPECT_FLOAT_EQ(game.systems().ui().textScale, 1.0f);
    game.systems().ui().BuildOverlay(720, 1280);
    // Exactly the first size again: the scale is applied to the label's original size and does not
    // pile up over switches or restarts.
    EXPECT_EQ(dialog()->textTitle->appliedFontSize(), before);
}

TEST_F(SettingsAccessTest, EveryRowSaysWhatItDoesInThePlayersLanguage) {
    ToMenu();
    // Language 6 is the one whose notes align right; 9 is the language the dialog's labels are
    // fixed in.
    for (const int language : {0, 6, 7, 9}) {
        SCOPED_TRACE(language);
        // Set before the dialog opens, because opening is what fills in the notes.
        Modules.indexLanguage = language;
        OpenSettings();
        MessageSetting* d = dialog();
        for (int i = 0; i < game::kSettingNoteCount; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(d->textNotes[static_cast<size_t>(i)]) << "every row has its note";
            EXPECT_EQ(TextOf(d->textNotes[static_cast<size_t>(i)]),
                      AllLanguages::menuSettingNotes[i][language]);
            EXPECT_EQ(d->textNotes[static_cast<size_t>(i)]->font, AllLanguages::FontLangB(language));
            EXPECT_EQ(d->textNotes[static_cast<size_t>(i)]->alignment,
                      language == 6 ? engine::TextAnchor::middleRight : engine::TextAnchor::middleLeft)
                << "Arabic reads from the right";
        }
        // The labels keep the dialog's fixed language.
        EXPECT_EQ(TextOf(d->textColorBlind), AllLanguages::menuColorBlind[9]);
        // The dialog has to be closed again, with time to go, so that the next pass can tap the
        // gear and have it refilled.
        game.PressBack();
        game.RunSeconds(0.5f);
    }
}

TEST_F(SettingsAccessTest, ExportThenImportOnAFreshInstallGivesTheSameGame) {
    // The test does not create the "kept" folder, so the export has to make it for the file to
    // exist.
    const fs::path file = files_.path() / "kept" / "my-save.txt";
    BootWithDevice(game, "1111122222333334444455555aaaaabb");
    ToMenu(game);
    Modules.totalCoin = 4321;
    Modules.SaveCoin();
    // These values differ from a fresh install's, so finding them later proves that they came from
    // the file. SaveSettingValue stores the volume, the cues and the key bindings in one call.
    Modules.listHeroUnlock = {"001", "003"};
    Modules.SaveListHeroUnlock();
    Modules.volumeMusicLevel = 35;
    Modules.colorBlindCues = 1;
    Modules.keyBindings[0] = engine::Key::j;
    Modules.SaveSettingValue();
    OpenSettings(game);
    dialog()->saveFile = file.string();
    PressButton(game, "ButtonExportData");
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NE(TextOf(dialog()->textDataMessage).find(file.string()), std::string::npos)
        << "the player is told where the file is";
    const std::string exported = game::savefile::ExportText();
    // The first game must end before the second boots, since both would write to the same Modules
    // record.
    game.Shutdown();

    // Another install on another device: its check copies are under another key.
    game_testing::GameHarness fresh;
    BootWithDevice(fresh, "99999888887777766666555554444433");
    ToMenu(fresh);
    // Starting from 0 coins rules out that 4321 was left over from the first game.
    ASSERT_EQ(Modules.totalCoin, 0);
    OpenSettings(fresh);
    dialog()->saveFile = file.string();
    PressButton(fresh, "ButtonImportData");
    EXPECT_EQ(TextOf(dialog()->textDataMessage), AllLanguages::menuImportDone[Modules.indexLanguage]);
    // Equal texts from two devices also mean that the export carries nothing bound to the device
    // identifier.
    EXPECT_EQ(game::savefile::ExportText(), exported) << "every entry came over";
    EXPECT_EQ(Modules.totalCoin, 4321);
    EXPECT_EQ(Modules.volumeMusicLevel, 35);
    EXPECT_FLOAT_EQ(dialog()->sliderVolumeMusic->value(), 0.35f) << "the dialog shows the imported settings";

    fresh.Restart(); // the imported entries verify under this device's key
    ToMenu(fresh);
    EXPECT_EQ(Modules.totalCoin, 4321);
    EXPECT_EQ(Modules.listHeroUnlock, (std::vector<std::string>{"001", "003"}));
    EXPECT_EQ(Modules.colorBlindCues, 1);
    // Only the first binding was changed, so "j" leads and the other five are the defaults.
    EXPECT_EQ(game::KeyBindingsText(Modules.keyBindings), "j;d;w;s;space;p");
    EXPECT_EQ(fresh.LoadVerified("SaveCoin"), "4321");
}

TEST_F(SettingsAccessTest, ARefusedFileSaysWhyAndLeavesTheSaveAsItWas) {
    ToMenu();
    Modules.totalCoin = 777;
    Modules.SaveCoin();
    const std::string good = game::savefile::ExportText();
    std::string edited = good;
    // Turns the first 777 into 977: length and layout stay the same, so only a check over the
    // contents can refuse it. The coin value was chosen so that find has a match.
    edited[edited.find("777")] = '9';
    // Must equal the first line ExportText writes, because the cases below cut off header.size()
    // characters to put another first line on a good body.
    const std::string header = "lanedash-save 1\n";
    struct Case {
        const char* what;
        std::string contents; // empty with `absent`
        bool absent;
        const game::LocalText& message;
    };
    // The first line decides first: a foreign name or an unreadable number is "not ours", and
    // number 2 is "newer". A right header over an incomplete or altered body is "damaged", as is
    // an empty file. The huge case starts with a good save, yet exceeds kMaxBytes by the length of
    // that save and counts as "not ours".
    const Case cases[] = {
        {"missing", "", true, AllLanguages::menuImportMissing},
        {"empty", "", false, AllLanguages::menuImportDamaged},
        {"truncated", good.substr(0, good.size() / 2), false, AllLanguages::menuImportDamaged},
        {"edited", edited, false, AllLanguages::menuImportDamaged},
        {"only the header", header, false, AllLanguages::menuImportDamaged},
        {"not ours", "lanedash-prefs 2\nend 00000000\n", false, AllLanguages::menuImportNotOurs},
        {"a picture", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0'), false,
         AllLanguages::menuImportNotOurs},
        {"a bad format number", "lanedash-save one\n" + good.substr(header.size()), false,
         AllLanguages::menuImportNotOurs},
        {"newer", "lanedash-save 2\n" + good.substr(header.size()), false, AllLanguages::menuImportNewer},
        {"huge", good + std::string(game::savefile::kMaxBytes, 'x'), false, AllLanguages::menuImportNotOurs},
    };
    game.ExpectLog("was not imported");
    OpenSettings();
    const fs::path file = files_.path() / "save.txt";
    dialog()->saveFile = file.string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's file, without which "missing" could find one.
        fs::remove(file);
        if (!c.absent) WriteFile(file, c.contents);
        // Taken afresh for each case and compared as raw bytes, so even a rewritten entry with the
        // same meaning would show.
        const std::string before = FileText(game.prefs().file());
        PressButton(game, "ButtonImportData");
        EXPECT_EQ(TextOf(dialog()->textDataMessage), c.message[Modules.indexLanguage]);
        EXPECT_EQ(FileText(game.prefs().file()), before) << "nothing saved changed";
        EXPECT_EQ(Modules.totalCoin, 777);
    }
    // The same file unspoilt goes in.
    WriteFile(file, good);
    // Proves that the refusals came from the contents, since path, dialog and button are the same
    // as in the loop.
    PressButton(game, "ButtonImportData");
    EXPECT_EQ(TextOf(dialog()->textDataMessage), AllLanguages::menuImportDone[Modules.indexLanguage]);
    EXPECT_EQ(Modules.totalCoin, 777);
}

} // namespace
