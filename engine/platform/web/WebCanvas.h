// The browser page's canvas: its WebGL 2 context (the OpenGL ES 3.0 renderer draws through it),
// its size in device pixels (CSS size × the device pixel ratio, followed on every frame so that
// turns, zoom and fullscreen are seen), and the page's events fed into the engine: pointer (mouse
// or first touch) down / held / up in pixels from the bottom left, keys (Escape is the back key),
// the page hidden or shown, focus lost. Only this folder includes emscripten's headers.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

struct WebCanvasConfig {
    std::string selector = "#canvas"; ///< CSS selector of the canvas; = "#canvas"
    bool antialias = true;            ///< multisampling of the drawing buffer; = true
    float maxPixelRatio = 2.0f;       ///< device pixels per CSS pixel at most (bounds fill cost); = 2
};

class WebCanvas {
public:
    /// Creates the WebGL 2 context and makes it current, and starts listening to the page. Null,
    /// with the reason, when the browser has no WebGL 2.
    static std::unique_ptr<WebCanvas> Open(Engine& engine, const WebCanvasConfig& config = {},
                                           std::string* error = nullptr);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    /// Matches the drawing buffer to the canvas's CSS size and the pixel ratio, and the engine's
    /// screen to the buffer (call before each frame).
    void RefreshSize();
    /// True while the page is hidden (another tab, minimised window, phone locked).
    bool hidden() const { return hidden_; }
    /// Called once each time the page is hidden.
    void SetOnHidden(std::function<void()> onHidden) { onHidden_ = std::move(onHidden); }
    int width() const { return width_; }
    int height() const { return height_; }

    // The page's events, for the callbacks (positions in CSS pixels from the canvas's top left).
    enum class PointerPhase { press, move, release };
    /// The `source` of a mouse event; a touch's is its identifier.
    static constexpr long kMouse = -2;
    /// The mouse (its main button) or a finger. The game has one pointer: the mouse or the first
    /// finger down drives it until it lets go, and the others are ignored meanwhile; a mouse
    /// moving with no button held still moves it.
    void PointerEvent(PointerPhase phase, long source, double x, double y);
    /// False when the key is not one of the game's (the page then keeps its default action).
    bool KeyEvent(const char* code, bool down, bool repeat);
    void VisibilityChanged(bool hidden);
    void FocusChanged(bool focused);
    /// Lets go of every key and the pointer: a release the page never heard of must not leave
    /// one stuck down.
    void ReleaseAll();

private:
    WebCanvas(Engine& engine, WebCanvasConfig config) : engine_(engine), config_(std::move(config)) {}
    Vec2 ToScreen(double x, double y) const;

    Engine& engine_;
    WebCanvasConfig config_;
    int context_ = 0;
    int width_ = 0, height_ = 0;
    double cssWidth_ = 0, cssHeight_ = 0, ratio_ = 1;
    bool hidden_ = false;
    std::function<void()> onHidden_;
    static constexpr long kNobody = -1;
    long holder_ = kNobody; // the mouse or the touch that drives the pointer
    uint64_t heldKeys_ = 0; // bit per engine::Key
};

/// The engine key for a KeyboardEvent code ("ArrowLeft", "KeyA", "Space", ...), or `Key::none`.
Key KeyFromWebCode(const char* code);

} // namespace engine
