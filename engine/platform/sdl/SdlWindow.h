// The desktop and Android window: SDL2 with an OpenGL ES 3.0 context (portrait 720 × 1280 by
// default, scaled down to fit the desktop, resizable) and the platform events fed into the engine's input and
// screen: pointer (mouse or first touch) down / held / up in pixels from the bottom left, keys (Escape and
// Android's back key are the back key), window size, sleep time-out and vertical synchronisation.
// Game controllers are hot-plugged: the first one plugged in feeds the input's controller buttons
// and stick. F11 and Alt+Enter switch the full screen (through `Screen::fullscreen`); focus and
// minimising show in `Screen::hasFocus` and `Screen::minimized`.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"

union SDL_Event;

namespace engine {

struct WindowConfig {
    std::string title = "Lane Dash";
    int width = 720;   ///< pixels; = 720
    int height = 1280; ///< pixels; = 1280
    /// Shrink (keeping the shape) until the window fits the desktop's usable area. = true
    bool fitToDesktop = true;
    bool resizable = true;
    /// Never shown (screenshots draw off-screen). = false
    bool hidden = false;
    /// Multisampling of the window's picture; falls back to none when refused. = 4
    int samples = 4;
};

class SdlWindow {
public:
    /// True when a display can be reached: SDL_VIDEODRIVER, DISPLAY or WAYLAND_DISPLAY is set.
    static bool DisplayAvailable();
    /// Opens the window and makes its GL context current. Null, with the reason, when it cannot.
    static std::unique_ptr<SdlWindow> Open(const WindowConfig& config, std::string* error = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Feeds every pending event into `engine`'s input and screen (call between frames). False
    /// once the window has been closed.
    bool PumpEvents(Engine& engine);
    /// Translates one event (the part of `PumpEvents` that tests drive directly).
    void HandleEvent(const SDL_Event& event, Input& input, Screen& screen);
    /// Shows the frame just drawn.
    void Swap();
    /// Follows `screen`'s sleep time-out and vertical synchronisation when they change.
    void ApplyScreenSettings(const Screen& screen);
    /// True when swaps wait for the display (the frame loop then needs no timer of its own).
    bool vSyncActive() const { return vSyncActive_; }
    /// The display's refresh rate in hertz, or 0 when it does not say.
    int displayRefreshRate() const { return refreshRate_; }
    /// The display lets swaps through without waiting although it accepted synchronisation:
    /// synchronisation goes off and stays off, and the frame loop paces with its timer.
    void DistrustDisplayPacing();
    /// Whether the engine's screen size follows the window's (off for an off-screen picture of a
    /// fixed size). = true
    void SetScreenFollowsWindow(bool follow) { screenFollowsWindow_ = follow; }
    bool closed() const { return closed_; }
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }

private:
    SdlWindow() = default;
    struct Handles;
    void RefreshSize(Screen& screen);
    Vec2 WindowToScreen(float x, float y) const;
    void ReleaseAll(Input& input);

    std::unique_ptr<Handles> h_;
    bool closed_ = false, vSyncActive_ = false, screenFollowsWindow_ = true, displayPaces_ = true;
    int refreshRate_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0, windowWidth_ = 0, windowHeight_ = 0;
    bool mouseHeld_ = false;
    long long finger_ = -1; // the touch that drives the pointer
    bool fingerActive_ = false;
    int appliedSleep_ = -2, appliedVSync_ = -1;
    uint64_t heldKeys_ = 0; // bit per engine::Key
    bool appliedFullscreen_ = false, padSubsystem_ = false;
};

/// The engine key for an SDL key code, or `Key::none`.
Key KeyFromSdl(int sdlKeycode);
/// The engine's button for an SDL game-controller button, or `PadButton::count`.
PadButton PadButtonFromSdl(int sdlButton);

} // namespace engine
