// The controls beyond the touch screen: the remappable keys (their saved form, swaps and bad saved
// values), a whole run played with a game controller through the platform layer's events, the
// menus worked with it, a key remapped in the settings and played with after a restart, and the
// run held when the window loses its focus or the controller is unplugged.
#include <gtest/gtest.h>

#include <string>

#include "GameScenarioTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/DialogNavigator.h"
#include "game/flow/MessageSaveMe.h"
#include "game/flow/MessageSetting.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/PlayerControls.h"
#include "game/flow/RunHold.h"
#include "game/locale/AllLanguages.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"

namespace {

using engine::Key;
using engine::PadButton;
using game::ControlAction;
using game::Modules;
using game::StatusGame;

//-----------------------------------------------------------------------------
// Key bindings
//-----------------------------------------------------------------------------

TEST(KeyBindingsTest, SavedBindingsReadBackAndBadOnesFallBackToTheirDefaults) {
    const game::KeyBindings defaults = game::DefaultKeyBindings();
    EXPECT_EQ(game::KeyBindingsText(defaults), "a;d;w;s;space;p");
    struct Case {
        const char* saved;
        const char* read;
        int fixes;
    };
    const Case cases[] = {
        {"a;d;w;s;space;p", "a;d;w;s;space;p", 0},
        {"J;L;I;K;B;F5", "j;l;i;k;b;f5", 0},             // any case
        {"zz;d;w;s;space;p", "a;d;w;s;space;p", 1},      // unknown name
        {"escape;d;enter;s;f1;p", "a;d;w;s;space;p", 3}, // reserved keys
        {"d;d;w;s;space;p", "d;;w;s;space;p", 1},        // taken twice: the later one's default
        {"a;a;w;s;space;p", "a;d;w;s;space;p", 1},       //
        {"d;a;a;s;space;p", "d;a;w;s;space;p", 1},       // the default is free
        {"w;d;w;s;space;p", "w;d;;s;space;p", 1},        // the default is taken too: no key
        {"a;d", "a;d;w;s;space;p", 4},                   // too short
        {"", "a;d;w;s;space;p", 6},                      //
        {"a;d;w;s;space;p;q;r", "a;d;w;s;space;p", 1},   // too long
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        int fixes = -1;
        EXPECT_EQ(game::KeyBindingsText(game::ParseKeyBindings(c.saved, &fixes)), c.read);
        EXPECT_EQ(fixes, c.fixes);
    }
}

TEST(KeyBindingsTest, ARemapSwapsWithTheActionThatHadTheKeyAndRefusesReservedKeys) {
    game::KeyBindings keys = game::DefaultKeyBindings();
    EXPECT_TRUE(game::Rebind(keys, ControlAction::left, Key::j));
    EXPECT_EQ(game::KeyBindingsText(keys), "j;d;w;s;space;p");
    EXPECT_TRUE(game::Rebind(keys, ControlAction::jump, Key::d)); // right gives d up and takes w
    EXPECT_EQ(game::KeyBindingsText(keys), "j;w;d;s;space;p");
    for (Key reserved : {Key::escape, Key::enter, Key::f1, Key::none})
        EXPECT_FALSE(game::Rebind(keys, ControlAction::roll, reserved));
    EXPECT_EQ(game::KeyBindingsText(keys), "j;w;d;s;space;p");
}

//-----------------------------------------------------------------------------
// On the whole game
//-----------------------------------------------------------------------------

class ControlsTest : public game_testing::GameScenarioTest {
protected:
    game::PageMainGame* page() { return game::PageMainGame::Find(); }
    game::HeroController* hero() {
        engine::GameObject* r = Modules.mainCharacter.Get();
        return r ? r->GetComponent<game::HeroController>() : nullptr;
    }
    void ToMenu(bool restart = false) {
        if (restart)
            game.Restart();
        else
            game.Boot();
        ASSERT_TRUE(game.RunUntil(
            [&] {
                const engine::GameObject* menu = page() ? page()->containUIMenu.Get() : nullptr;
                return Modules.mainCharacter && menu && menu->activeInHierarchy();
            },
            30));
        // A guided first run waits for its steps; these runs are free.
        Modules.gameGuide = "NO";
    }
    void ToPlayWith(const std::function<void()>& start) {
        start();
        ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::play; }, 6));
        game.RunSeconds(0.3f);
    }
    int Lane() { return hero()->numberLaneOld; }
    engine::HeadlessDriver& driver() { return game.driver(); }
    game::RunHold* hold() { return game.FindComponent<game::RunHold>(); }
};

TEST_F(ControlsTest, AControllerPlaysAWholeRunFromTheMenuToTheResult) {
    ToMenu();
    driver().ConnectPad();
    ToPlayWith([&] { driver().PressPad(PadButton::a); });
    ASSERT_NE(hero(), nullptr);

    driver().PressPad(PadButton::dpadLeft);
    game.RunSeconds(0.4f);
    EXPECT_EQ(Lane(), -1);
    driver().FlickStick({0.9f, 0.1f});
    game.RunSeconds(0.4f);
    EXPECT_EQ(Lane(), 0);
    driver().FlickStick({0.4f, 0}); // under half way: no move
    game.RunSeconds(0.4f);
    EXPECT_EQ(Lane(), 0);

    driver().PressPad(PadButton::a);
    EXPECT_FALSE(hero()->doneJumpHero) << "A jumps";
    game.RunSeconds(1.2f);
    driver().PressPad(PadButton::b);
    EXPECT_TRUE(hero()->isDown) << "B rolls";
    game.RunSeconds(1.0f);
    const int boards = Modules.totalSkis;
    driver().PressPad(PadButton::x);
    game.RunSeconds(0.2f);
    EXPECT_EQ(Modules.totalSkis, boards - 1) << "X puts on a hoverboard";

    // Start pauses; B goes on after the countdown.
    ASSERT_EQ(Modules.statusGame, StatusGame::play);
    ASSERT_EQ(game.engine().time().timeScale, 1);
    driver().PressPad(PadButton::start);
    ASSERT_TRUE(page()->mesPauseGame->activeInHierarchy());
    EXPECT_EQ(game.engine().time().timeScale, 0);
    const float z = hero()->transform().position().z;
    game.RunSeconds(1);
    EXPECT_EQ(hero()->transform().position().z, z);
    driver().PressPad(PadButton::b);
    ASSERT_TRUE(game.RunUntil([&] { return game.engine().time().timeScale == 1; }, 5));
    EXPECT_EQ(Modules.statusGame, StatusGame::play);

    // The crash's save-me offer is turned down with B, its result goes away with A, back to the
    // menu.
    Modules.bonusFirst = 1;
    hero()->ColliderWithBarrier(game::TypeFalling::front);
    ASSERT_EQ(Modules.statusGame, StatusGame::over);
    ASSERT_TRUE(game.RunUntil([&] { return page()->mesSaveMeBox->activeInHierarchy(); }, 4));
    driver().PressPad(PadButton::b);
    game.RunSeconds(2);
    driver().PressPad(PadButton::a);
    ASSERT_TRUE(game.RunUntil([] { return Modules.statusGame == StatusGame::menu; }, 3));
}

TEST_F(ControlsTest, UnpluggingTheControllerMidRunHoldsItUntilThePlayerIsBack) {
    ToMenu();
    driver().ConnectPad();
    ToPlayWith([&] { driver().PressPad(PadButton::start); });
    driver().DisconnectPad();
    game.StepFrames(1);
    ASSERT_TRUE(page()->mesPauseGame->activeInHierarchy()) << "the pause dialog shows";
    EXPECT_EQ(game.engine().time().timeScale, 0);
    game.RunSeconds(2);
    EXPECT_EQ(Modules.statusGame, StatusGame::play);
    game.TapCenter(); // the resume button
    ASSERT_TRUE(game.RunUntil([&] { return game.engine().time().timeScale == 1; }, 5));
    game.RunSeconds(0.5f);
    EXPECT_EQ(Lane(), 0) << "the tap that ends the pause is no swipe";
}

TEST_F(ControlsTest, LosingTheWindowsFocusOrMinimisingHoldsTheRun) {
    ToMenu();
    ToPlayWith([&] { game.PressKey(Key::enter); });
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "focus" : "minimised");
        if (way == 0)
            driver().SetFocus(false);
        else
            driver().SetMinimized(true);
        game.StepFrames(1);
        engine::GameObject* pause = page()->mesPauseGame.Get();
        ASSERT_TRUE(pause->activeInHierarchy());
        EXPECT_EQ(game.engine().time().timeScale, 0);
        game.PressKey(Key::space); // not while away
        EXPECT_TRUE(pause->activeInHierarchy());
        driver().SetFocus(true);
        driver().SetMinimized(false);
        game.PressBack();
        ASSERT_TRUE(game.RunUntil([&] { return game.engine().time().timeScale == 1; }, 5));
        EXPECT_EQ(Modules.statusGame, StatusGame::play);
        game.RunSeconds(0.3f);
    }
    // The save-me offer's ring waits while the player is away; the result is not held.
    driver().SetFocus(false);
    Modules.bonusFirst = 1;
    hero()->ColliderWithBarrier(game::TypeFalling::front);
    ASSERT_TRUE(game.RunUntil([&] { return hold()->holding(); }, 3));
    auto* offer = page()->mesSaveMeBox->GetComponent<game::MessageSaveMe>();
    const int counted = offer->tunTime;
    game.RunSeconds(5);
    EXPECT_EQ(offer->tunTime, counted);
    driver().SetFocus(true);
    game.PressKey(Key::space);
    EXPECT_FALSE(hold()->holding());
    game.PressBack();
    game.StepFrames(2);
    EXPECT_EQ(Modules.statusGame, StatusGame::over);
    driver().SetFocus(false);
    game.RunSeconds(1);
    EXPECT_FALSE(hold()->holding());
}

TEST_F(ControlsTest, TheSettingsAreWorkedWithTheControllerAlone) {
    ToMenu();
    driver().ConnectPad();
    driver().PressPad(PadButton::back);
    engine::GameObject* box = page()->mesSetting.Get();
    ASSERT_TRUE(box->activeInHierarchy());
    auto* nav = box->GetComponent<game::DialogNavigator>();
    // Down to the music switch: the close button, the language, then the music.
    for (int i = 0; i < 3; ++i) driver().PressPad(PadButton::dpadDown);
    ASSERT_NE(nav->focused(), nullptr);
    EXPECT_EQ(nav->focused()->transform().parent()->gameObject()->name(), "RowMusic");
    driver().PressPad(PadButton::a);
    EXPECT_EQ(Modules.volumeBackground, 0);
    // Up wraps round from the top to the quit button at the end.
    for (int i = 0; i < 3; ++i) driver().PressPad(PadButton::dpadUp);
    EXPECT_EQ(nav->focused()->gameObject()->name(), "ButtonQuitGame");
    // The slider moves with left and right.
    while (nav->focused()->gameObject()->name() != "Slider") driver().PressPad(PadButton::dpadUp);
    driver().PressPad(PadButton::dpadRight);
    EXPECT_EQ(Modules.valueSensitivity, 65);
    driver().PressPad(PadButton::b);
    game.RunSeconds(0.5f);
    EXPECT_FALSE(box->activeInHierarchy());
    EXPECT_EQ(Modules.statusGame, StatusGame::menu);
}

TEST_F(ControlsTest, ARemappedKeyIsSavedAndPlaysAfterARestart) {
    ToMenu();
    page()->ButtonSettingClick();
    auto* settings = page()->mesSetting->GetComponent<game::MessageSetting>();
    engine::GameObject* row = game.Find("RowKey0");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->FindChild("Value")->GetComponent<engine::Button>()->Press());
    EXPECT_EQ(settings->remappingAction(), 0);
    EXPECT_EQ(settings->valueKeys[0]->text(), game::AllLanguages::menuPressKey[Modules.indexLanguage]);
    game.PressKey(Key::escape); // gives up, the dialog stays
    EXPECT_EQ(settings->remappingAction(), -1);
    EXPECT_TRUE(page()->mesSetting->activeInHierarchy());
    ASSERT_TRUE(row->FindChild("Value")->GetComponent<engine::Button>()->Press());
    game.PressKey(Key::enter); // reserved: still waiting
    EXPECT_EQ(settings->remappingAction(), 0);
    game.PressKey(Key::j);
    EXPECT_EQ(settings->remappingAction(), -1);
    EXPECT_EQ(Modules.keyBindings[0], Key::j);
    EXPECT_EQ(settings->valueKeys[0]->text(), "J");
    EXPECT_EQ(game.LoadVerified("SaveKeyBindings"), "j;d;w;s;space;p");

    ToMenu(true);
    EXPECT_EQ(Modules.keyBindings[0], Key::j);
    ToPlayWith([&] { game.PressKey(Key::enter); });
    game.PressKey(Key::a); // no longer a move
    game.RunSeconds(0.4f);
    EXPECT_EQ(Lane(), 0);
    game.PressKey(Key::j);
    game.RunSeconds(0.4f);
    EXPECT_EQ(Lane(), -1);
    game.PressKey(Key::right); // the arrows always work
    game.RunSeconds(0.4f);
    EXPECT_EQ(Lane(), 0);
}

TEST_F(ControlsTest, DamagedSavedBindingsAreClampedToTheDefaults) {
    game.SaveVerified("SaveKeyBindings", "zz;d;escape;d;space");
    game.ExpectLog("saved key binding(s) were unknown");
    ToMenu();
    EXPECT_EQ(game::KeyBindingsText(Modules.keyBindings), "a;d;w;s;space;p");
}

} // namespace
