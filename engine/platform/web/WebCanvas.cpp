// The canvas, its WebGL 2 context and the page's events.
#include "engine/platform/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

WebCanvas* Self(void* user) {
    return static_cast<WebCanvas*>(user);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    // A mousemove reports button 0 as well, so moves pass this test; presses and releases of the
    // other buttons are left to the page.
    if (e->button != 0) return EM_FALSE;
    using Phase = WebCanvas::PointerPhase;
    const Phase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Phase::press
                        : type == EMSCRIPTEN_EVENT_MOUSEUP ? Phase::release
                                                           : Phase::move;
    Self(user)->PointerEvent(phase, WebCanvas::kMouse, e->targetX, e->targetY);
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    using Phase = WebCanvas::PointerPhase;
    const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Phase::press
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::move
                                                             : Phase::release; // end or cancel
    // The event also lists fingers that did not change. Forwarding those would, for example,
    // release a finger still resting when another lifts.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged) Self(user)->PointerEvent(phase, t.identifier, t.targetX, t.targetY);
    }
    // Handled here: no page scroll or zoom, and no mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    // EM_TRUE stops the browser's default action, so the arrows and Space do not scroll the page,
    // while keys the engine does not know keep working there.
    return Self(user)->KeyEvent(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    Self(user)->VisibilityChanged(e->hidden);
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    Self(user)->FocusChanged(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

} // namespace

// Letters, digits and function keys are computed as offsets, so each of those runs must stay
// contiguous in `Key`: "KeyC" gives Key::a + 2. Other names are looked up in the table.
Key KeyFromWebCode(const char* code) {
    // "KeyA".."KeyZ", "Digit0".."Digit9", "F1".."F10" (F11 is the browser's full-screen key).
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0)
        return static_cast<Key>(static_cast<int>(Key::a) + (code[3] - 'A'));
    if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == 0)
        return static_cast<Key>(static_cast<int>(Key::num0) + (code[5] - '0'));
    // "F7" gives n = 7 and "F10" gives 10; "F11" and "F12" give 0 and fall through to the table,
    // which does not have them.
    if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        const int n =
            code[2] == 0 ? code[1] - '0' : (code[1] == '1' && code[2] == '0' && code[3] == 0 ? 10 : 0);
        if (n >= 1 && n <= 10) return static_cast<Key>(static_cast<int>(Key::f1) + n - 1);
    }
    static constexpr struct {
        const char* code;
        Key key;
    } kKeys[] = {
        {"Escape", Key::escape},       {"Space", Key::space},    {"Enter", Key::enter},
        {"NumpadEnter", Key::enter},   {"ArrowLeft", Key::left}, {"ArrowRight", Key::right},
        {"ArrowUp", Key::up},          {"ArrowDown", Key::down}, {"Tab", Key::tab},
        {"Backspace", Key::backspace},
    };
    for (const auto& k : kKeys)
        if (std::strcmp(code, k.code) == 0) return k.key;
    return Key::none;
}

std::unique_ptr<WebCanvas> WebCanvas::Open(Engine& engine, const WebCanvasConfig& config,
                                           std::string* error) {
    // The constructor is private, which rules out make_unique. The early return below destroys
    // this object with context_ still 0, so the destructor has no context to free.
    std::unique_ptr<WebCanvas> c(new WebCanvas(engine, config));
    const char* target = c->config_.selector.c_str();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = config.antialias ? EM_TRUE : EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(target, &attributes);
    if (context <= 0) {
        if (error) *error = "this browser has no WebGL 2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    c->context_ = static_cast<int>(context);

    // The callbacks keep this raw pointer. It stays good after the return because the object lives
    // on the heap and only its owner moves.
    void* self = c.get();
    emscripten_set_mousedown_callback(target, self, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(target, self, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(target, self, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(target, self, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(target, self, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(target, self, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(target, self, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, self, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, OnFocus);
    // The visibility callback reports changes only, so a page opened in a background tab has to be
    // asked once here.
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        c->hidden_ = visibility.hidden;
    c->RefreshSize();
    return c;
}

WebCanvas::~WebCanvas() {
    const char* target = config_.selector.c_str();
    // A null callback removes the handler. Each one holds the raw pointer from `Open`, so they
    // must go before the object does.
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebCanvas::RefreshSize() {
    double cssWidth = 0, cssHeight = 0;
    const char* target = config_.selector.c_str();
    emscripten_get_element_css_size(target, &cssWidth, &cssHeight);
    // maxPixelRatio must be at least 0.5 for the clamp to be defined. With the default of 2, a 400
    // × 800 canvas on a display of ratio 3 gets an 800 × 1600 buffer.
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.5, double(config_.maxPixelRatio));
    // Setting a canvas's size clears it, even to the same value, so an unchanged size returns
    // early. The width_ test lets the first call through even when the CSS size is 0.
    if (cssWidth == cssWidth_ && cssHeight == cssHeight_ && ratio == ratio_ && width_ > 0) return;
    cssWidth_ = cssWidth;
    cssHeight_ = cssHeight;
    ratio_ = ratio;
    width_ = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    height_ = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    emscripten_set_canvas_element_size(target, width_, height_);
    engine_.screen().width = width_;
    engine_.screen().height = height_;
}

// CSS pixels from the top left to drawing-buffer pixels from the bottom left.
Vec2 WebCanvas::ToScreen(double x, double y) const {
    // Scaling by the real buffer size takes in the ratio's limit and the rounding. For 360 × 640
    // CSS pixels and a 720 × 1280 buffer, (90, 160) becomes (180, 960).
    const double sx = cssWidth_ > 0 ? width_ / cssWidth_ : 1.0;
    const double sy = cssHeight_ > 0 ? height_ / cssHeight_ : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(height_ - y * sy)};
}

// While finger 5 is the holder, finger 6's press, moves and release are dropped. When 5 lifts, 6
// does not take over: it has to be pressed anew.
void WebCanvas::PointerEvent(PointerPhase phase, long source, double x, double y) {
    Input& input = engine_.input();
    switch (phase) {
    case PointerPhase::press:
        if (holder_ != kNobody) return;
        holder_ = source;
        input.PointerPress(ToScreen(x, y));
        return;
    case PointerPhase::move:
        if (holder_ != source && !(source == kMouse && holder_ == kNobody)) return;
        input.PointerMove(ToScreen(x, y));
        return;
    case PointerPhase::release:
        if (holder_ != source) return;
        holder_ = kNobody;
        input.PointerRelease(ToScreen(x, y));
        return;
    }
}

bool WebCanvas::KeyEvent(const char* code, bool down, bool repeat) {
    const Key k = KeyFromWebCode(code);
    if (k == Key::none) return false;
    // A repeat is still claimed from the page, but the engine hears of one press only.
    if (repeat) return true;
    // One bit per key, so `Key` values must stay below 64.
    const uint64_t bit = uint64_t{1} << static_cast<int>(k);
    if (down) {
        heldKeys_ |= bit;
        engine_.input().KeyPress(k);
    } else if (heldKeys_ & bit) {
        // Only a key known to be down is released, so a keyup that arrives after `ReleaseAll` does
        // not release it a second time.
        heldKeys_ &= ~bit;
        engine_.input().KeyRelease(k);
    }
    return true;
}

void WebCanvas::FocusChanged(bool focused) {
    if (!focused) ReleaseAll();
    engine_.screen().hasFocus = focused;
}

void WebCanvas::VisibilityChanged(bool hidden) {
    // A repeated report of the same state is dropped, which keeps onHidden_ to one call per
    // hiding.
    if (hidden == hidden_) return;
    hidden_ = hidden;
    // The game holds a run while its window is away.
    engine_.screen().minimized = hidden;
    if (!hidden) return;
    ReleaseAll();
    // Runs last, so the callback finds the screen marked minimized and the keys and pointer
    // released.
    if (onHidden_) onHidden_();
}

void WebCanvas::ReleaseAll() {
    Input& input = engine_.input();
    for (int k = 1; k < static_cast<int>(Key::count); ++k)
        if (heldKeys_ & (uint64_t{1} << k)) input.KeyRelease(static_cast<Key>(k));
    heldKeys_ = 0;
    // No event brings a position here, so the pointer is released where it last was. With holder_
    // cleared, a late release from the page is ignored.
    if (holder_ != kNobody) input.PointerRelease(input.pointerPosition());
    holder_ = kNobody;
}

} // namespace engine
