// Platform events into the engine's input: the pointer from the mouse or the first touch (pixels
// from the bottom left), keys with Escape and Android's back key as the back key, releases when
// the window loses focus, and closing.
#include <SDL.h>

#include <tuple>
#include <utility>

#include "GpuFixture.h"
#include "engine/platform/sdl/FrameLoop.h"

using namespace engine;

namespace {

class InputTest : public render_testing::GpuTest {
protected:
    void Send(SDL_Event e) { window()->HandleEvent(e, input, screen); }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        }
        Send(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Send(e);
    }
    void KeyEvent(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        Send(e);
    }
    Input input;
    Screen screen;
};

TEST_F(InputTest, MouseAndTouchDriveOnePointerFromTheBottomLeft) {
    ASSERT_EQ(window()->drawableHeight(), kHeight);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointer());
    EXPECT_EQ(input.pointerPosition(), Vec2(10, kHeight - 20));
    Mouse(SDL_MOUSEMOTION, 30, 40);
    EXPECT_EQ(input.pointerPosition(), Vec2(30, kHeight - 40));
    // While the mouse holds the pointer a touch does not take it over.
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    EXPECT_EQ(input.pointerPosition(), Vec2(30, kHeight - 40));
    Mouse(SDL_MOUSEBUTTONUP, 30, 40);
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_FALSE(input.GetPointer());
    input.EndFrame();

    Finger(SDL_FINGERDOWN, 3, 0.25f, 0.25f);
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_EQ(input.pointerPosition(), Vec2(kWidth * 0.25f, kHeight * 0.75f));
    Finger(SDL_FINGERDOWN, 4, 0.9f, 0.9f); // a second finger is ignored
    Finger(SDL_FINGERMOTION, 4, 0.8f, 0.8f);
    EXPECT_EQ(input.pointerPosition(), Vec2(kWidth * 0.25f, kHeight * 0.75f));
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID); // SDL's imitation click from the touch
    Finger(SDL_FINGERMOTION, 3, 0.5f, 0.25f);
    EXPECT_EQ(input.pointerPosition(), Vec2(kWidth * 0.5f, kHeight * 0.75f));
    Finger(SDL_FINGERUP, 4, 0.8f, 0.8f);
    EXPECT_TRUE(input.GetPointer());
    Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    EXPECT_FALSE(input.GetPointer());
    EXPECT_TRUE(input.GetPointerUp());
}

TEST_F(InputTest, KeysReachTheGameAndTheBackKeyIsEscape) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    } cases[] = {{SDLK_LEFT, Key::left},     {SDLK_RIGHT, Key::right},   {SDLK_UP, Key::up},
                 {SDLK_DOWN, Key::down},     {SDLK_a, Key::a},           {SDLK_d, Key::d},
                 {SDLK_w, Key::w},           {SDLK_s, Key::s},           {SDLK_SPACE, Key::space},
                 {SDLK_ESCAPE, Key::escape}, {SDLK_AC_BACK, Key::escape}};
    for (const Case& c : cases) {
        KeyEvent(SDL_KEYDOWN, c.sdl);
        EXPECT_TRUE(input.GetKeyDown(c.key)) << SDL_GetKeyName(c.sdl);
        input.EndFrame();
        KeyEvent(SDL_KEYDOWN, c.sdl, true); // auto-repeat is not a new press
        EXPECT_FALSE(input.GetKeyDown(c.key));
        EXPECT_TRUE(input.GetKey(c.key));
        KeyEvent(SDL_KEYUP, c.sdl);
        EXPECT_TRUE(input.GetKeyUp(c.key));
        input.EndFrame();
    }
    KeyEvent(SDL_KEYDOWN, SDLK_F12);
    EXPECT_FALSE(input.anyKeyDown());
}

TEST_F(InputTest, LosingFocusLetsGoOfEverythingAndClosingEndsTheLoop) {
    KeyEvent(SDL_KEYDOWN, SDLK_LEFT);
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    input.EndFrame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(e);
    EXPECT_FALSE(input.GetKey(Key::left));
    EXPECT_TRUE(input.GetKeyUp(Key::left));
    EXPECT_FALSE(input.GetPointer());
    // Closing ends the frame loop (a window of its own: the shared one stays open).
    WindowConfig config;
    config.width = config.height = 64;
    config.hidden = true;
    config.samples = 0;
    auto other = SdlWindow::Open(config);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->closed());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    other->HandleEvent(quit, input, screen);
    EXPECT_TRUE(other->closed());
    EXPECT_EQ(RunFrameLoop(*engine, *other, {}), 0);
}

} // namespace

namespace {

TEST_F(InputTest, F11AndAltEnterSwitchTheFullScreenAndAreNoGameKeys) {
    EXPECT_FALSE(screen.fullscreen);
    KeyEvent(SDL_KEYDOWN, SDLK_F11);
    EXPECT_TRUE(screen.fullscreen);
    KeyEvent(SDL_KEYUP, SDLK_F11);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RETURN;
    e.key.keysym.mod = KMOD_LALT;
    Send(e);
    EXPECT_FALSE(screen.fullscreen);
    EXPECT_FALSE(input.anyKeyDown()) << "Alt+Enter is no Enter";
    KeyEvent(SDL_KEYDOWN, SDLK_RETURN);
    EXPECT_TRUE(input.GetKeyDown(Key::enter));
    // Letters, digits and F-keys up to F10 reach the game for the remappable keys.
    input.EndFrame();
    for (auto [sdl, key] :
         {std::pair{SDLK_j, Key::j}, std::pair{SDLK_7, Key::num7}, std::pair{SDLK_F5, Key::f5}}) {
        KeyEvent(SDL_KEYDOWN, sdl);
        EXPECT_TRUE(input.GetKeyDown(key)) << SDL_GetKeyName(sdl);
        KeyEvent(SDL_KEYUP, sdl);
    }
}

TEST_F(InputTest, FocusAndMinimisingShowOnTheScreen) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    for (auto [event, focused, minimized] : {std::tuple{SDL_WINDOWEVENT_FOCUS_LOST, false, false},
                                             std::tuple{SDL_WINDOWEVENT_MINIMIZED, false, true},
                                             std::tuple{SDL_WINDOWEVENT_RESTORED, false, false},
                                             std::tuple{SDL_WINDOWEVENT_FOCUS_GAINED, true, false}}) {
        e.window.event = static_cast<Uint8>(event);
        Send(e);
        EXPECT_EQ(screen.hasFocus, focused) << int(event);
        EXPECT_EQ(screen.minimized, minimized) << int(event);
    }
}

// A controller SDL itself believes in (its virtual joystick, on any machine): plugged in, it
// reaches the game as a connected pad; its buttons and stick arrive through the window's own event
// pump; unplugged, the game hears it go.
TEST_F(InputTest, AVirtualControllerPlugsInPlaysAndUnplugs) {
    auto pump = [&] {
        SDL_Event e;
        for (int i = 0; i < 10; ++i) { // a few rounds: plugging in takes SDL more than one
            SDL_PumpEvents();
            while (SDL_PollEvent(&e)) Send(e);
        }
    };
    // The test's window may not have the focus, and SDL drops a controller's input then.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    pump(); // whatever was plugged in already
    if (input.padConnected()) GTEST_SKIP() << "a real controller is plugged in";
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game-controller support here";
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Every button and axis in the controller's own order, so SDL maps joystick button n to
    // controller button n.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Lane Dash test controller";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    pump();
    EXPECT_TRUE(input.padConnected());

    struct Press {
        SDL_GameControllerButton sdl;
        PadButton pad;
    };
    for (const Press p :
         {Press{SDL_CONTROLLER_BUTTON_A, PadButton::a}, Press{SDL_CONTROLLER_BUTTON_B, PadButton::b},
          Press{SDL_CONTROLLER_BUTTON_START, PadButton::start},
          Press{SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::dpadLeft}}) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(p.sdl));
        ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, p.sdl, 1), 0) << SDL_GetError();
        pump();
        EXPECT_TRUE(input.GetPadButton(p.pad));
        SDL_JoystickSetVirtualButton(stick, p.sdl, 0);
        pump();
        EXPECT_FALSE(input.GetPadButton(p.pad));
    }
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32767), 0) << SDL_GetError();
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32767); // SDL's up
    pump();
    EXPECT_LT(input.padStick().x, -0.9f);
    EXPECT_GT(input.padStick().y, 0.9f) << "up is +y for the game";

    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    pump();
    EXPECT_FALSE(input.padConnected());
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
}

} // namespace
