// The settings and rating dialogs on the whole game, headless: opened from the menu's buttons,
// every switch saved at once and felt where it acts (the mixer, the swipe thresholds, the world
// bend), the level of effects cycling, the language list refreshing the dialog with its fixed
// labels, the privacy policy and the store page opened through the device, and the rating offer
// from the third start on until the player has rated.
#include <gtest/gtest.h>

#include <string>

#include "GameScenarioTest.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/BuildSettings.h"
#include "game/flow/MessageRate.h"
#include "game/flow/MessageSetting.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"

namespace {

using game::AllLanguages;
using game::MessageSetting;
using game::Modules;

// Plays the settings and rating dialogs of a whole game and follows a press from its button to the
// Modules record, the saved entry and the part of the game it steers. Tests reach the menu by a
// boot or a restart, open the dialog by tapping the gear and press the button under a value label.
// Many then restart and look at the effect before reopening the dialog, which shows that the start
// applies the saved value. Label texts are expected in language 9 whatever the player chose, while
// a value rewritten by a press follows Modules.indexLanguage. Starting values are saved before the
// boot that has to read them.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

std::string TextOf(const engine::Ref<engine::Text>& label) {
    return label ? label->text() : "<none>";
}

/// The button a value text sits on.
engine::Button* ButtonOf(const engine::Ref<engine::Text>& value) {
    // Null for an unset label, a label without a parent or a parent without a button; Press turns
    // each of these into a test failure.
    engine::Transform* parent = value ? value->transform().parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<engine::Button>() : nullptr;
}

class SettingsDialogTest : public game_testing::GameScenarioTest {
protected:
    game::PageMainGame* page() { return game::PageMainGame::Find(); }
    // Looks the box up on each call, so it stays right after a restart. A pointer kept from it
    // holds only until the next ToMenu(true).
    MessageSetting* dialog() {
        engine::GameObject* box = page() ? page()->mesSetting.Get() : nullptr;
        return box ? box->GetComponent<MessageSetting>() : nullptr;
    }
    void ToMenu(bool restart = false) {
        if (restart)
            game.Restart();
        else
            game.Boot();
        // The menu counts as reached once the page, the main character and the menu container are
        // all there; the page is tested first because the container is read through it.
        ASSERT_TRUE(game.RunUntil(
            [&] { return page() && Modules.mainCharacter && Shown(page()->containUIMenu); }, 30));
    }
    /// The player taps the gear under the flag.
    void OpenSettings() {
        engine::GameObject* gear = game.Find("ButtonSetting");
        ASSERT_NE(gear, nullptr);
        // A real tap at a screen position, which the menu could also take as the start of a run;
        // the status check below depends on this going through input and not through Press().
        game.Tap(gear->GetComponent<engine::RectTransform>()->screenCenter());
        game.StepFrames(2);
        ASSERT_TRUE(Shown(page()->mesSetting));
        ASSERT_EQ(Modules.statusGame, game::StatusGame::menu) << "the gear's tap is not a tap to play";
    }
    void Press(const engine::Ref<engine::Text>& value) {
        engine::Button* button = ButtonOf(value);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->Press());
        // One frame lets the press take effect before the caller looks at its results.
        game.StepFrames(1);
    }
    // Reads through the verified load, so a value counts as saved only if its check holds. A
    // deleted entry reads as an empty string.
    std::string Saved(const char* name) { return game.LoadVerified(name); }
};

TEST_F(SettingsDialogTest, TheGearOpensTheDialogFilledInLanguageNineAndTheBackKeyClosesIt) {
    ToMenu();
    Modules.indexLanguage = 0; // the player's choice does not reach the fixed texts
    OpenSettings();
    MessageSetting* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(TextOf(d->textTitle), AllLanguages::menuSetting[9]);
    EXPECT_EQ(TextOf(d->textCompetitor), AllLanguages::menuCompititor[9]);
    EXPECT_EQ(TextOf(d->textButtonQuitGame), AllLanguages::menuQuitGame[9]);
    EXPECT_EQ(TextOf(d->valueLanguage), "CN");
    // On opening, the values too are written in language 9, although the player's language is 0
    // here. The texts stand for a fresh install: music on, effects high, competitor by country,
    // sensitivity 60 shown as 0.6.
    EXPECT_EQ(TextOf(d->valueVolumeBG), AllLanguages::menuOn[9]);
    EXPECT_EQ(TextOf(d->valueReducedEffect), AllLanguages::menuHigh[9]);
    EXPECT_EQ(TextOf(d->valueCountryEnemy), AllLanguages::menuCountry[9]);
    EXPECT_FLOAT_EQ(d->sliderSensitivity->value(), 0.6f);
    // The open dialog counts as a message on show, so the page reports that its view is not free.
    EXPECT_FALSE(page()->CheckNoMessageShow());

    game.PressBack();
    game.RunSeconds(0.5f);
    EXPECT_FALSE(Shown(page()->mesSetting));
    EXPECT_EQ(Modules.statusGame, game::StatusGame::menu);
}

TEST_F(SettingsDialogTest, SensitivityMovesBothSwipeThresholdsAndIsSaved) {
    ToMenu();
    OpenSettings();
    game::PageMainGame* p = page();
    struct Case {
        float slider;
        int sensitivity;
        float offset;
    };
    // The default 60 is applied at creation.
    EXPECT_FLOAT_EQ(p->minSwipeDistX, p->originSwipeDistX - 2);
    // The offsets follow (50 - sensitivity) / 5: 100 gives -10, 60 gives -2, 50 gives 0 and 0
    // gives +10. A higher sensitivity thus asks for a shorter swipe.
    for (const Case c : {Case{1.0f, 100, -10}, Case{0.0f, 0, 10}, Case{0.6f, 60, -2}, Case{0.5f, 50, 0}}) {
        SCOPED_TRACE(c.sensitivity);
        dialog()->sliderSensitivity->SetValue(c.slider);
        EXPECT_EQ(Modules.valueSensitivity, c.sensitivity);
        // Measured from the original distance and not from the last threshold, so moving the
        // slider repeatedly does not add up. No frame is stepped, so the slider's handler must
        // have done the work at once.
        EXPECT_FLOAT_EQ(p->minSwipeDistX, p->originSwipeDistX + c.offset);
        EXPECT_FLOAT_EQ(p->minSwipeDistY, p->originSwipeDistY + c.offset);
        EXPECT_EQ(Saved("SaveSensitivity"), std::to_string(c.sensitivity));
    }
}

TEST_F(SettingsDialogTest, ThreeClicksOnEffectsComeBackToTheStart) {
    for (const int start : {0, 1, 2}) {
        SCOPED_TRACE(start);
        // The first pass boots and the later ones restart the same game; the level is then set by
        // hand, over whatever the pass before has saved.
        ToMenu(start != 0);
        Modules.reducedEffect = start;
        OpenSettings();
        MessageSetting* d = dialog();
        // A click goes one level down and 0 wraps to 2, so a start at 1 gives 0, 2, 1. Rows are
        // the starting level, columns the click.
        const int expected[3][3] = {{2, 1, 0}, {0, 2, 1}, {1, 0, 2}};
        for (int click = 0; click < 3; ++click) {
            Press(d->valueReducedEffect);
            EXPECT_EQ(Modules.reducedEffect, expected[start][click]);
            EXPECT_EQ(TextOf(d->valueReducedEffect),
                      MessageSetting::ReducedEffectText(Modules.reducedEffect)[Modules.indexLanguage]);
            EXPECT_EQ(Saved("SaveReducedEffect"), std::to_string(Modules.reducedEffect));
        }
        EXPECT_EQ(Modules.reducedEffect, start);
    }
    // A level no button makes goes to low, and from there round the cycle.
    Modules.reducedEffect = 7;
    Press(dialog()->valueReducedEffect);
    // The result is 2 and not 6, so the handler does not simply subtract one from an unknown
    // level. The dialog is still open from the last pass.
    EXPECT_EQ(Modules.reducedEffect, 2);
}

TEST_F(SettingsDialogTest, MusicAndSoundsOffSilenceTheMixerAndAreSavedAcrossAStart) {
    ToMenu();
    OpenSettings();
    MessageSetting* d = dialog();
    engine::AudioDevice& mixer = engine::AudioDevice::Current();
    ASSERT_FLOAT_EQ(mixer.BusGain(engine::AudioBus::music), 1);

    // Empties the record so that the loop below sees only what the press itself started.
    game.ClearPlayedSounds();
    Press(d->valueVolumeBG);
    EXPECT_EQ(Modules.volumeBackground, 0);
    EXPECT_EQ(TextOf(d->valueVolumeBG), AllLanguages::menuOff[Modules.indexLanguage]);
    EXPECT_FLOAT_EQ(mixer.BusGain(engine::AudioBus::music), 0);
    // The music starts again on the main camera, and is heard at nothing.
    bool musicRestarted = false;
    // A looping sound is taken to be the music. The flag is needed because the gain check would
    // pass unnoticed if no such sound had been played.
    for (const engine::PlayedSound& s : game.playedSounds())
        if (s.loop) {
            musicRestarted = true;
            EXPECT_FLOAT_EQ(s.gain, 0);
        }
    EXPECT_TRUE(musicRestarted);

    Press(d->valueVolumeAT);
    EXPECT_EQ(Modules.volumeAction, 0);
    EXPECT_FLOAT_EQ(mixer.BusGain(engine::AudioBus::effects), 0);
    // Drops the sounds made up to here, so the empty list speaks for the next click alone.
    game.ClearPlayedSounds();
    Press(d->valueReducedEffect); // a button: no sound any more
    EXPECT_TRUE(game.playedSounds().empty());
    EXPECT_EQ(Saved("SaveSetVolumeBG"), "0");
    EXPECT_EQ(Saved("SaveSetVolumeAT"), "0");

    ToMenu(true);
    EXPECT_EQ(Modules.volumeBackground, 0);
    // Read before the dialog opens: the saved switches silence the mixer from the start, not only
    // once the settings are shown.
    EXPECT_FLOAT_EQ(engine::AudioDevice::Current().BusGain(engine::AudioBus::music), 0);
    EXPECT_FLOAT_EQ(engine::AudioDevice::Current().BusGain(engine::AudioBus::effects), 0);
    OpenSettings();
    Press(dialog()->valueVolumeBG);
    Press(dialog()->valueVolumeAT);
    // Back to the full gain of 1, because the switches leave the separate volume levels at their
    // defaults.
    EXPECT_FLOAT_EQ(engine::AudioDevice::Current().BusGain(engine::AudioBus::music), 1);
    EXPECT_FLOAT_EQ(engine::AudioDevice::Current().BusGain(engine::AudioBus::effects), 1);
}

TEST_F(SettingsDialogTest, CurvedWorldOffStopsTheBendInTheRendererAtOnce) {
    ToMenu();
    OpenSettings();
    auto* world = engine::RenderWorld::Find();
    ASSERT_NE(world, nullptr);
    // The bend must be on beforehand, or the later check that it is off would prove nothing.
    ASSERT_TRUE(world->bend().enabled);
    Press(dialog()->valueCurvedWorld);
    EXPECT_EQ(Modules.curvedWorld, 0);
    EXPECT_FALSE(world->bend().enabled);
    EXPECT_EQ(Saved("SaveCurvedWorld"), "0");

    ToMenu(true);
    // The world is looked up again because the earlier pointer belongs to the game before the
    // restart.
    EXPECT_FALSE(engine::RenderWorld::Find()->bend().enabled) << "the next start keeps it off";
    OpenSettings();
    // In language 9, since this text was written by opening the dialog and not by a press.
    EXPECT_EQ(TextOf(dialog()->valueCurvedWorld), AllLanguages::menuOff[9]);
    Press(dialog()->valueCurvedWorld);
    EXPECT_TRUE(engine::RenderWorld::Find()->bend().enabled);
}

TEST_F(SettingsDialogTest, CompetitorTogglesAndIsSaved) {
    ToMenu();
    OpenSettings();
    Press(dialog()->valueCountryEnemy);
    EXPECT_EQ(Modules.countryEnemy, 0);
    // The value starts at 1, shown as country; one press makes it 0, shown as friend, and the
    // second brings it back and saves "1".
    EXPECT_EQ(TextOf(dialog()->valueCountryEnemy), AllLanguages::menuFriend[Modules.indexLanguage]);
    Press(dialog()->valueCountryEnemy);
    EXPECT_EQ(Modules.countryEnemy, 1);
    EXPECT_EQ(Saved("SaveCountryEnemy"), "1");
}

TEST_F(SettingsDialogTest, ALanguageChoiceRefreshesTheDialogWithItsLabelsInLanguageNine) {
    ToMenu();
    OpenSettings();
    MessageSetting* d = dialog();
    Press(d->valueLanguage);
    ASSERT_TRUE(Shown(page()->listLanguageBox));
    // Calls the list's handler by name with language index 0, in place of a tap on a row.
    page()->listLanguageBox->SendMessage("ChangeLanguage", 0);
    game.RunSeconds(0.5f);
    EXPECT_EQ(Modules.indexLanguage, 0);
    // The entry holds a language code and not the index, so reordering the languages would not
    // change what a saved choice means.
    EXPECT_EQ(Saved("SaveSetLanguage"), "EN");
    EXPECT_FALSE(Shown(page()->listLanguageBox));
    ASSERT_TRUE(Shown(page()->mesSetting)) << "the settings stay open under the list";
    EXPECT_EQ(TextOf(d->textTitle), AllLanguages::menuSetting[9]);
    EXPECT_EQ(TextOf(d->textBGMusic), AllLanguages::menuBGMusic[9]);
    // Stays "CN" after English is chosen, because the refresh fills this value in language 9 as
    // well.
    EXPECT_EQ(TextOf(d->valueLanguage), "CN");
    // The values a handler writes from now on follow the new language.
    Press(d->valueVolumeBG);
    EXPECT_EQ(TextOf(d->valueVolumeBG), AllLanguages::menuOff[0]);
}

TEST_F(SettingsDialogTest, PrivacyPolicyOpensThePageAndQuitEndsTheApplication) {
    ToMenu();
    OpenSettings();
    engine::GameObject* privacy = game.Find("ButtonPrivacyPolicy");
    ASSERT_NE(privacy, nullptr);
    privacy->GetComponent<engine::Button>()->Press();
    const auto& opened = game.platform().device().openedAddresses();
    ASSERT_EQ(opened.size(), 1u);
    // Tests the first character of the configured address: a build that has one must open exactly
    // that, and a build without one opens a page whose address contains legal/privacy.html.
    if (*game::build::kPrivacyUrl)
        EXPECT_EQ(opened[0], game::build::kPrivacyUrl);
    else
        EXPECT_NE(opened[0].find("legal/privacy.html"), std::string::npos) << opened[0];

    EXPECT_FALSE(game.engine().screen().quitRequested);
    game.Find("ButtonQuitGame")->GetComponent<engine::Button>()->Press();
    // Quitting only raises a flag on the screen, so the test can press the button and carry on.
    EXPECT_TRUE(game.engine().screen().quitRequested);
}

TEST_F(SettingsDialogTest, OutOfRangeSavedSettingsAreClamped) {
    game.ExpectLog("settings: the saved");
    // Saved with valid check copies, so the entries pass verification and only their range is
    // wrong.
    for (const auto& [name, value] :
         {std::pair{"SaveSensitivity", "250"}, std::pair{"SaveSetVolumeBG", "7"},
          std::pair{"SaveReducedEffect", "9"}, std::pair{"SaveVolumeMusicLevel", "400"}})
        game.SaveVerified(name, value);
    game.ExpectLog("is outside");
    ToMenu();
    // Each value moves to the nearest limit: 250 becomes 100, 7 becomes 1, 9 becomes 2 and 400
    // becomes 100. The swipe threshold then uses the clamped 100, which gives the offset of -10.
    EXPECT_EQ(Modules.valueSensitivity, 100);
    EXPECT_EQ(Modules.volumeBackground, 1);
    EXPECT_EQ(Modules.reducedEffect, 2);
    EXPECT_EQ(Modules.volumeMusicLevel, 100);
    EXPECT_FLOAT_EQ(page()->minSwipeDistX, page()->originSwipeDistX - 10);
}

//-----------------------------------------------------------------------------
// The rating dialog
//-----------------------------------------------------------------------------

TEST_F(SettingsDialogTest, TheRatingOfferOpensFromTheThirdStartUntilThePlayerRates) {
    // A start adds one to this count: with 1 saved, the boot below is the second start and the
    // restart after it the third.
    game.EditSavedData([](engine::Prefs& p) { p.SetInt("SaveTotalUseGame", 1); });
    ToMenu(); // the second start: no offer
    // Waits before looking, since the offer opens some time after the menu is reached and an early
    // check would miss it.
    game.RunSeconds(2);
    EXPECT_FALSE(Shown(page()->mesRate));

    ToMenu(true); // the third
    ASSERT_EQ(Modules.totalUseGame, 3);
    ASSERT_TRUE(game.RunUntil([&] { return Shown(page()->mesRate); }, 3));
    auto* rate = page()->mesRate->GetComponent<game::MessageRate>();
    EXPECT_EQ(TextOf(rate->textTitle), AllLanguages::menuRate[Modules.indexLanguage]);
    EXPECT_EQ(TextOf(rate->textNote), AllLanguages::menuNoteRate[Modules.indexLanguage]);
    EXPECT_FALSE(page()->CheckNoMessageShow());

    // Closing without rating keeps the offer for the next start.
    game.PressBack();
    game.RunSeconds(0.5f);
    EXPECT_FALSE(Shown(page()->mesRate));
    ToMenu(true);
    // This is the fourth start, so the offer depends on the count being at least three and not
    // exactly three.
    ASSERT_TRUE(game.RunUntil([&] { return Shown(page()->mesRate); }, 3));
    rate = page()->mesRate->GetComponent<game::MessageRate>();
    game.Find("ButtonRate")->GetComponent<engine::Button>()->Press();
    const auto& opened = game.platform().device().openedAddresses();
    // Exactly one address: closing the earlier offer opened no store page.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::string(game::build::kStoreUrl) + game.platform().device().PackageIdentifier());
    // This saved mark, and not the number of starts, is what ends the offers.
    EXPECT_EQ(Modules.clickRate, 1);
    EXPECT_EQ(Saved("SaveRateGame"), "1");
    game.RunSeconds(0.5f);
    EXPECT_FALSE(Shown(page()->mesRate));

    ToMenu(true);
    game.RunSeconds(2);
    EXPECT_FALSE(Shown(page()->mesRate)) << "never offered again once rated";
}

} // namespace

namespace {

TEST_F(SettingsDialogTest, F1ShowsTheDevelopersFrameRateOverlayAndHidesItAgain) {
    ToMenu();
    // Fetched while still inactive; the same pointer then serves for both key presses.
    engine::GameObject* overlay = game.FindAny("DebugOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->activeSelf());
    game.PressKey(engine::Key::f1);
    ASSERT_TRUE(overlay->activeSelf());
    // The text is read only after a little over two seconds, which leaves time for a frame rate to
    // be counted and written.
    game.RunSeconds(2.1f);
    EXPECT_NE(overlay->GetComponent<engine::Text>()->text().find("FPS:"), std::string::npos);
    game.PressKey(engine::Key::f1);
    EXPECT_FALSE(overlay->activeSelf());
}

} // namespace

namespace {

TEST_F(SettingsDialogTest, DeleteMyDataAsksTwiceThenLeavesAFreshInstall) {
    // Both entries are saved before the boot, so the game loads them as an existing player's
    // progress and there is something to delete.
    game.SaveVerified("SaveCoin", "5000");
    game.SaveVerified("SaveScore", "12345");
    ToMenu();
    ASSERT_EQ(Modules.totalCoin, 5000);
    OpenSettings();
    // One button both asks and confirms, so what a press does depends on how long ago the last one
    // was.
    engine::Button* button = game.Find("ButtonDeleteData")->GetComponent<engine::Button>();
    MessageSetting* d = dialog();
    EXPECT_EQ(TextOf(d->textButtonDeleteData), AllLanguages::menuDeleteData[Modules.indexLanguage]);
    button->Press();
    EXPECT_EQ(Modules.totalCoin, 5000) << "one press only asks";
    EXPECT_EQ(TextOf(d->textButtonDeleteData), AllLanguages::menuDeleteConfirm[Modules.indexLanguage]);
    // After 3.5 seconds the question has lapsed. The next press therefore asks anew and the coins
    // survive it, while the one right after it deletes.
    game.RunSeconds(3.5f);
    button->Press(); // too late: asks again
    EXPECT_EQ(Saved("SaveCoin"), "5000");
    button->Press();
    EXPECT_EQ(Modules.totalCoin, 0);
    // An empty string means that the entry is gone, where a reset to zero would read as "0".
    EXPECT_EQ(Saved("SaveCoin"), "");
    EXPECT_EQ(Saved("SaveScore"), "");
    EXPECT_EQ(TextOf(d->textButtonDeleteData), AllLanguages::menuDeleteDone[Modules.indexLanguage]);
    game.RunSeconds(0.5f);
    EXPECT_EQ(Modules.statusGame, game::StatusGame::menu);

    ToMenu(true);
    // The restart shows that nothing of the old progress comes back from disk; the score is the
    // default 100 and not the saved 12345.
    EXPECT_EQ(Modules.totalCoin, 0);
    EXPECT_EQ(static_cast<int>(Modules.totalScore), 100) << "the best score is the fresh default";
}

} // namespace
