// The player's controls beyond the touch screen: the keyboard's remappable keys and a game
// controller, read as the game's actions. The arrow keys always move, jump and roll, whatever the
// remapped keys are, and Escape is always the back key.
//
//   action   keyboard (default, remappable)   controller
//   left     A (and ←)                         d-pad or stick left
//   right    D (and →)                         d-pad or stick right
//   jump     W (and ↑)                         d-pad or stick up, A
//   roll     S (and ↓)                         d-pad or stick down, B
//   board    Space                             X, Y, either shoulder
//   pause    P (and Escape)                    Start
//
// In the menu and the dialogs, Enter and the controller's A confirm, Escape and B go back, and the
// arrows, the d-pad and the stick move between choices.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Input.h"

namespace game {

enum class ControlAction : uint8_t { left, right, jump, roll, board, pause, count };
inline constexpr int kControlActionCount = static_cast<int>(ControlAction::count);
/// The same array `Modules.keyBindings` holds.
using KeyBindings = std::array<engine::Key, kControlActionCount>;

/// The keys a fresh install plays with.
KeyBindings DefaultKeyBindings();
/// Keys no action may take: the back key, Enter and the developers' F1.
bool ReservedKey(engine::Key key);
/// The bindings as saved ("a;d;w;s;space;p", in action order).
std::string KeyBindingsText(const KeyBindings& keys);
/// Saved bindings back: an unknown, reserved or missing name, or a key a previous action already
/// took, falls back to the action's default (or to no key when that default is taken too).
/// `fixes` counts what had to be put right.
KeyBindings ParseKeyBindings(std::string_view text, int* fixes = nullptr);
/// Binds `key` to `action`; an action that had the key gets the one `action` gave up, so no key
/// does two things. False (nothing changes) for a reserved key.
bool Rebind(KeyBindings& keys, ControlAction action, engine::Key key);

/// This frame's presses, from the bound keys, the arrows and the controller.
bool ActionDown(const engine::Input& input, const KeyBindings& keys, ControlAction action);
/// Enter or the controller's A (the menus' "choose").
bool ConfirmDown(const engine::Input& input);
/// Escape or the controller's B or Back.
bool BackDown(const engine::Input& input);
/// -1 up, +1 down, 0 none this frame: the arrows, the d-pad and the stick.
int VerticalStepDown(const engine::Input& input);
/// -1 left, +1 right, 0 none this frame.
int HorizontalStepDown(const engine::Input& input);

} // namespace game
