// Reading the keyboard and the controller as the game's actions.
#include "game/flow/PlayerControls.h"

#include <vector>

#include "game/state/SavedValues.h"

namespace game {

namespace {
using engine::Key;
using engine::PadButton;
} // namespace

// Turns keyboard and controller presses into game actions and menu steps. The bindings hold one
// key per action, indexed by the action's number; they are saved as text and repaired when read
// back, so that no reserved key is bound and no key serves two actions. ActionDown tries the bound
// key first and then fixed keys and buttons, while the menu functions use fixed inputs only and
// ignore the bindings.
KeyBindings DefaultKeyBindings() {
    return {Key::a, Key::d, Key::w, Key::s, Key::space, Key::p};
}

// Enter and escape are kept back because ConfirmDown and BackDown read them. The last test rejects
// values beyond the known keys.
bool ReservedKey(Key key) {
    return key == Key::none || key == Key::escape || key == Key::enter || key == Key::f1 || key >= Key::count;
}

std::string KeyBindingsText(const KeyBindings& keys) {
    std::vector<std::string> names;
    for (Key k : keys) names.emplace_back(engine::KeyName(k));
    return saved::Join(names);
}

// Earlier slots win. A missing, reserved or repeated key is replaced by the slot's default, or by
// none if an earlier slot has that default: with d in slot 0 and nothing usable in slot 1, whose
// default is d, slot 1 ends up unbound.
KeyBindings ParseKeyBindings(std::string_view text, int* fixes) {
    const KeyBindings defaults = DefaultKeyBindings();
    const std::vector<std::string> pieces = saved::Split(text);
    KeyBindings keys{};
    int fixed = 0;
    // Looks only at slots already decided; the later ones still hold their initial value.
    auto taken = [&keys](Key k, int before) {
        for (int i = 0; i < before; ++i)
            if (keys[static_cast<size_t>(i)] == k) return true;
        return false;
    };
    for (int i = 0; i < kControlActionCount; ++i) {
        const auto slot = static_cast<size_t>(i);
        Key k = slot < pieces.size() ? engine::KeyFromName(pieces[slot]) : Key::none;
        if (ReservedKey(k) || taken(k, i)) {
            ++fixed;
            k = taken(defaults[slot], i) ? Key::none : defaults[slot];
        }
        keys[slot] = k;
    }
    // Surplus names are ignored and count as one fix, however many there are.
    if (pieces.size() > keys.size()) ++fixed;
    if (fixes) *fixes = fixed;
    return keys;
}

bool Rebind(KeyBindings& keys, ControlAction action, Key key) {
    if (ReservedKey(key) || action >= ControlAction::count) return false;
    const auto slot = static_cast<size_t>(action);
    // Whoever held the key gets this action's old one, so the two swap: with a and d bound, giving
    // d to the first leaves a on the second. It must run before the slot is overwritten, while the
    // old key is still there.
    for (Key& other : keys)
        if (other == key) other = keys[slot];
    keys[slot] = key;
    return true;
}

bool ActionDown(const engine::Input& in, const KeyBindings& keys, ControlAction action) {
    // An action out of range reads as unbound and falls through to the default case, so the array
    // is not indexed past its end.
    const Key bound = action < ControlAction::count ? keys[static_cast<size_t>(action)] : Key::none;
    if (bound != Key::none && in.GetKeyDown(bound)) return true;
    auto pad = [&in](std::initializer_list<PadButton> buttons) {
        for (PadButton b : buttons)
            if (in.GetPadButtonDown(b)) return true;
        return false;
    };
    switch (action) {
    case ControlAction::left:
        return in.GetKeyDown(Key::left) || pad({PadButton::dpadLeft, PadButton::stickLeft});
    case ControlAction::right:
        return in.GetKeyDown(Key::right) || pad({PadButton::dpadRight, PadButton::stickRight});
    case ControlAction::jump:
        return in.GetKeyDown(Key::up) || pad({PadButton::dpadUp, PadButton::stickUp, PadButton::a});
    case ControlAction::roll:
        return in.GetKeyDown(Key::down) || pad({PadButton::dpadDown, PadButton::stickDown, PadButton::b});
    case ControlAction::board:
        // There is no fixed keyboard key for this action, so on the keyboard it depends on its
        // binding alone.
        return pad({PadButton::x, PadButton::y, PadButton::leftShoulder, PadButton::rightShoulder});
    case ControlAction::pause:
        return pad({PadButton::start});
    default:
        return false;
    }
}

// Controller button a is also the jump in ActionDown, so one press answers both; the caller
// chooses which to ask.
bool ConfirmDown(const engine::Input& in) {
    return in.GetKeyDown(Key::enter) || in.GetPadButtonDown(PadButton::a);
}

bool BackDown(const engine::Input& in) {
    return in.GetKeyDown(Key::escape) || in.GetPadButtonDown(PadButton::b) ||
           in.GetPadButtonDown(PadButton::back);
}

// Up is -1 and down is 1, which suits a list index that grows downward. If both are pressed
// together, up wins.
int VerticalStepDown(const engine::Input& in) {
    if (in.GetKeyDown(Key::up) || in.GetPadButtonDown(PadButton::dpadUp) ||
        in.GetPadButtonDown(PadButton::stickUp))
        return -1;
    if (in.GetKeyDown(Key::down) || in.GetPadButtonDown(PadButton::dpadDown) ||
        in.GetPadButtonDown(PadButton::stickDown))
        return 1;
    return 0;
}

// Left is tested first, so it wins over right when both are pressed.
int HorizontalStepDown(const engine::Input& in) {
    if (in.GetKeyDown(Key::left) || in.GetPadButtonDown(PadButton::dpadLeft) ||
        in.GetPadButtonDown(PadButton::stickLeft))
        return -1;
    if (in.GetKeyDown(Key::right) || in.GetPadButtonDown(PadButton::dpadRight) ||
        in.GetPadButtonDown(PadButton::stickRight))
        return 1;
    return 0;
}

} // namespace game
