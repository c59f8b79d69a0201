// SDL2 window, GL context and events.
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/sdl/LeakCheckPause.h"

namespace engine {

// Opens an SDL window with an OpenGL ES 3.0 context, turns its events into engine input and
// applies the engine's screen settings to it. PumpEvents drains the event queue through
// HandleEvent, which writes to Input and Screen; ApplyScreenSettings then compares Screen with the
// values it last applied and calls SDL for the differences. The window remembers which keys, mouse
// button and finger are down, so that mouse and touch can share one pointer and ReleaseAll can let
// go of everything when the focus is lost. These handles are released by the window's destructor,
// also when Open fails halfway.
struct SdlWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_GameController* pad = nullptr; // the first controller plugged in
    int padInstance = -1;
};

// Looks only at the environment and opens nothing. One non-empty variable is enough; one that is
// set but empty counts as missing.
bool SdlWindow::DisplayAvailable() {
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// The three ranges are mapped by offset, so Key must list its letters, digits and function keys
// without gaps and in SDL's order: SDLK_c lies 2 past SDLK_a and becomes Key::a + 2. Anything not
// listed gives Key::none, which HandleEvent drops.
Key KeyFromSdl(int code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::a) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F10)
        return static_cast<Key>(static_cast<int>(Key::f1) + (code - SDLK_F1));
    switch (code) {
    case SDLK_ESCAPE:
    // Android's back button arrives as this key, so it acts as Escape.
    case SDLK_AC_BACK:
        return Key::escape;
    case SDLK_SPACE:
        return Key::space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::enter;
    case SDLK_LEFT:
        return Key::left;
    case SDLK_RIGHT:
        return Key::right;
    case SDLK_UP:
        return Key::up;
    case SDLK_DOWN:
        return Key::down;
    case SDLK_TAB:
        return Key::tab;
    case SDLK_BACKSPACE:
        return Key::backspace;
    default:
        return Key::none;
    }
}

PadButton PadButtonFromSdl(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::a;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::b;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::x;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::leftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::rightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::dpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::dpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::dpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::dpadRight;
    default:
        // count stands for "no such button"; HandleEvent tests for it before it touches the input.
        return PadButton::count;
    }
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowConfig& config, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<SdlWindow> {
        // SDL's error text is read here, before the half-built window is destroyed, because the
        // destructor's own SDL calls could replace it.
        if (error) *error = why + ": " + SDL_GetError();
        return nullptr;
    };
    LeakCheckPause pause;
    // Touches drive the pointer themselves; SDL's imitation mouse clicks would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("no video");
    // Sound goes through OpenAL, which opens its own device: SDL's audio subsystem stays off (its
    // device-watching thread would poll the sound system for nothing).
    std::unique_ptr<SdlWindow> w(new SdlWindow);
    // From here on an early return destroys w, and its destructor shuts down the subsystems
    // started so far.
    w->h_ = std::make_unique<Handles>();
    // Game controllers, hot-plugged: one already plugged in arrives as an added device with the
    // first events. Without the subsystem (no joystick support here) the game plays on without.
    w->padSubsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!w->padSubsystem_) LOG_INFO("window: no game controllers (%s)", SDL_GetError());

    int width = std::max(config.width, 1), height = std::max(config.height, 1);
    SDL_Rect usable;
    if (config.fitToDesktop && !config.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
        usable.w > 0 && usable.h > 0) {
        // One factor for both sides keeps the shape, and the 1.0 stops a small window from being
        // enlarged. A 1600 x 1000 window on a usable area of 1200 x 500 gets min(1, 0.75, 0.5) =
        // 0.5 and opens at 800 x 500.
        double k =
            std::min({1.0, usable.w / static_cast<double>(width), usable.h / static_cast<double>(height)});
        width = std::max(1, static_cast<int>(std::floor(width * k)));
        height = std::max(1, static_cast<int>(std::floor(height * k)));
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // The second round tries again without multisampling, for drivers that refuse the sample count
    // asked for. The attributes take effect when the window is created, so each round sets them
    // first and makes a new window.
    for (int samples : {config.samples, 0}) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        w->h_->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         width, height, flags);
        if (w->h_->window) w->h_->context = SDL_GL_CreateContext(w->h_->window);
        if (w->h_->context) break;
        if (w->h_->window) SDL_DestroyWindow(w->h_->window);
        w->h_->window = nullptr;
        // The first round already ran without multisampling, so a second would ask for the same
        // thing again.
        if (samples <= 1) break;
    }
    if (!w->h_->window) return fail("no window");
    if (!w->h_->context) return fail("no OpenGL ES 3.0 context");
    SDL_GL_MakeCurrent(w->h_->window, w->h_->context);
    SDL_DisplayMode mode;
    // A display index of -1 (an error) falls back to display 0. A rate of 0 means unknown, and
    // ApplyScreenSettings then matches no target rate against it.
    if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(w->h_->window), 0), &mode) == 0)
        w->refreshRate_ = std::max(mode.refresh_rate, 0);
    // RefreshSize needs a Screen to write to; what counts here are the window's own size fields,
    // which WindowToScreen and the finger events use.
    Screen unused;
    w->RefreshSize(unused);
    return w;
}

// The context goes before its window and the controller before its subsystem. SDL counts the users
// of each subsystem, so quitting them here leaves another user's running.
SdlWindow::~SdlWindow() {
    LeakCheckPause pause;
    if (h_ && h_->context) SDL_GL_DeleteContext(h_->context);
    if (h_ && h_->window) SDL_DestroyWindow(h_->window);
    if (h_ && h_->pad) SDL_GameControllerClose(h_->pad);
    if (padSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last user of SDL lets it tidy up everything it started on the side (its bus link).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Window size is in points and drawable size in pixels; they differ on high-density displays. Both
// are refreshed even when the screen does not follow the window, because pointer positions depend
// on them. The screen's sides are kept at 1 or more, whatever the window reports.
void SdlWindow::RefreshSize(Screen& screen) {
    SDL_GetWindowSize(h_->window, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(h_->window, &drawableWidth_, &drawableHeight_);
    if (!screenFollowsWindow_) return;
    screen.width = std::max(drawableWidth_, 1);
    screen.height = std::max(drawableHeight_, 1);
}

// Window points (origin top left) to drawable pixels from the bottom left.
Vec2 SdlWindow::WindowToScreen(float x, float y) const {
    // With a window of 800 x 600 points and a drawable of 1600 x 1200 pixels the scale is 2, so
    // the point (100, 50) becomes (200, 1200 - 100) = (200, 1100). A window side of 0 uses scale 1
    // and avoids the division.
    float sx = windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / windowWidth_ : 1.0f;
    float sy = windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / windowHeight_ : 1.0f;
    return {x * sx, static_cast<float>(drawableHeight_) - y * sy};
}

void SdlWindow::ReleaseAll(Input& input) {
    // heldKeys_ has one bit per Key value, so Key::count may not exceed 64.
    for (int k = 1; k < static_cast<int>(Key::count); ++k)
        if (heldKeys_ & (uint64_t{1} << k)) input.KeyRelease(static_cast<Key>(k));
    heldKeys_ = 0;
    // Losing the focus brings no position, so the pointer is released where it last was. With both
    // flags cleared, a release event that still arrives later is ignored.
    if (mouseHeld_ || fingerActive_) input.PointerRelease(input.pointerPosition());
    mouseHeld_ = fingerActive_ = false;
}

void SdlWindow::HandleEvent(const SDL_Event& e, Input& input, Screen& screen) {
    switch (e.type) {
    case SDL_QUIT:
        closed_ = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            RefreshSize(screen);
        // A release the window never heard of must not leave a key or the pointer stuck down.
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            ReleaseAll(input);
            screen.hasFocus = false;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            screen.hasFocus = true;
        else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
            screen.minimized = true;
        else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                 e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
            screen.minimized = false;
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // The first controller plays; others wait until it goes.
        if (!h_->pad && SDL_IsGameController(e.cdevice.which)) {
            h_->pad = SDL_GameControllerOpen(e.cdevice.which);
            if (h_->pad) {
                // The added event carries a device index, but removal, button and axis events
                // carry the instance id, so that id is what is kept for comparing.
                h_->padInstance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(h_->pad));
                input.PadConnect();
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (h_->pad && e.cdevice.which == h_->padInstance) {
            SDL_GameControllerClose(h_->pad);
            h_->pad = nullptr;
            h_->padInstance = -1;
            input.PadDisconnect();
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        if (e.cbutton.which != h_->padInstance) break;
        const PadButton b = PadButtonFromSdl(e.cbutton.button);
        if (b == PadButton::count) break;
        if (e.type == SDL_CONTROLLERBUTTONDOWN)
            input.PadPress(b);
        else
            input.PadRelease(b);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        if (e.caxis.which != h_->padInstance) break;
        // An axis event carries one axis only, so the stick's current value is read first to keep
        // the other one.
        Vec2 stick = input.padStick();
        const float v = static_cast<float>(e.caxis.value) / 32767.0f;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            stick.x = v;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            stick.y = -v; // SDL's y grows downwards
        else
            break;
        input.PadStick(stick);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        // Mouse and finger share one pointer: whichever went down first owns it, and presses of
        // the other are ignored until it is released.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerActive_) break;
        mouseHeld_ = true;
        input.PointerPress(WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
        mouseHeld_ = false;
        input.PointerRelease(WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || fingerActive_) break;
        input.PointerMove(WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_FINGERDOWN:
        if (fingerActive_ || mouseHeld_) break;
        fingerActive_ = true;
        finger_ = static_cast<long long>(e.tfinger.fingerId);
        // Finger positions run from 0 to 1 with the origin at the top left. On a drawable of 1000
        // x 2000, a touch at (0.25, 0.1) lands at (250, 1800) from the bottom left.
        input.PointerPress({e.tfinger.x * drawableWidth_, (1.0f - e.tfinger.y) * drawableHeight_});
        break;
    case SDL_FINGERMOTION:
        // Only the finger that made the press moves or releases the pointer; further fingers are
        // ignored.
        if (!fingerActive_ || static_cast<long long>(e.tfinger.fingerId) != finger_) break;
        input.PointerMove({e.tfinger.x * drawableWidth_, (1.0f - e.tfinger.y) * drawableHeight_});
        break;
    case SDL_FINGERUP:
        if (!fingerActive_ || static_cast<long long>(e.tfinger.fingerId) != finger_) break;
        fingerActive_ = false;
        input.PointerRelease({e.tfinger.x * drawableWidth_, (1.0f - e.tfinger.y) * drawableHeight_});
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key sends repeated key downs; dropping them gives the game one press per
        // keystroke.
        if (e.key.repeat) break;
        // F11 and Alt+Enter switch between the window and the full screen; they are not the
        // game's keys (Alt+Enter is no Enter).
        const bool altEnter = e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT);
        if (e.key.keysym.sym == SDLK_F11 || altEnter) {
            // Only the wish is changed here; ApplyScreenSettings makes the switch the next time it
            // runs.
            if (e.type == SDL_KEYDOWN) screen.fullscreen = !screen.fullscreen;
            break;
        }
        Key k = KeyFromSdl(e.key.keysym.sym);
        if (k == Key::none) break;
        const uint64_t bit = uint64_t{1} << static_cast<int>(k);
        if (e.type == SDL_KEYDOWN) {
            heldKeys_ |= bit;
            input.KeyPress(k);
        } else {
            heldKeys_ &= ~bit;
            input.KeyRelease(k);
        }
        break;
    }
    default:
        break;
    }
}

bool SdlWindow::PumpEvents(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, engine.input(), engine.screen());
    // The whole queue is handled before this answer, including events behind the quit.
    return !closed_;
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(h_->window);
}

void SdlWindow::ApplyScreenSettings(const Screen& screen) {
    if (screen.fullscreen != appliedFullscreen_) {
        // Stored before the attempt, so a switch that fails is logged once and not tried again
        // every frame.
        appliedFullscreen_ = screen.fullscreen;
        // The desktop's own mode: no mode switch, the picture just fills the screen.
        if (SDL_SetWindowFullscreen(h_->window, screen.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            LOG_INFO("window: cannot switch the full screen (%s)", SDL_GetError());
    }
    if (screen.sleepTimeout != appliedSleep_) {
        appliedSleep_ = screen.sleepTimeout;
        if (screen.sleepTimeout == 0)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    // The display paces frames whenever it runs at the rate the game wants, even when the game
    // turned synchronisation off: the same frames, shown without a timer or tearing.
    const bool displayRate = refreshRate_ > 0 && std::abs(refreshRate_ - screen.targetFrameRate) <= 1;
    // On a 60 Hz display a target of 60 gives 1 even with vSync off, and so does a display
    // reporting 59, since a difference of 1 is accepted. A target of 30 gives 0 there unless vSync
    // is on.
    int want = displayPaces_ && (screen.vSync || displayRate) ? 1 : 0;
    if (want != appliedVSync_) {
        appliedVSync_ = want;
        // True only when SDL accepted interval 1; otherwise RunFrameLoop goes on pacing with its
        // timer.
        vSyncActive_ = SDL_GL_SetSwapInterval(want) == 0 && want == 1;
    }
}

void SdlWindow::DistrustDisplayPacing() {
    if (!displayPaces_) return;
    // Nothing here sets this back, so ApplyScreenSettings keeps asking for interval 0 from now on.
    // appliedVSync_ is set to match below, which spares it a second call.
    displayPaces_ = false;
    LOG_INFO("window: the display does not wait for its refresh; frames are paced by the timer");
    appliedVSync_ = 0;
    vSyncActive_ = false;
    SDL_GL_SetSwapInterval(0);
}

} // namespace engine
