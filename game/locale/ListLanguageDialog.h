// The language list dialog's object tree, as a scene editor would save it: a backdrop, a rounded
// panel with a title and a close button, and a scrolling list whose content holds the row
// template "Item" (a button with a flag "Avatar" and a "Name" text).
#pragma once

namespace engine {
class GameObject;
class SpriteFactory;
class Transform;
} // namespace engine

namespace game {

/// Builds the dialog under `parent` (an element of a canvas, 720 × 1280 reference) with the
/// panels and symbols of `sprites`, hidden, and returns its root "ListLanguageBox", which carries
/// the `MessageListLanguage`. To show it: make it active and call its `StartShowMessage`.
engine::GameObject* BuildListLanguageDialog(engine::Transform* parent, const engine::SpriteFactory& sprites);

} // namespace game
