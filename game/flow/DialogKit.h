// Building blocks of the dialogs over the menu and the run: a dark backdrop with a card and its
// header, pictures, labels that shrink to fit, and the buttons on the cards.
#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/locale/AllLanguages.h"

namespace engine {
class Button;
class Engine;
class GameObject;
class Image;
class RectTransform;
class SpriteFactory;
class Transform;
} // namespace engine

namespace game {

struct DialogKit {
    engine::Engine& engine;
    const engine::SpriteFactory& sprites;

    engine::RectTransform* Node(const char* name, engine::Transform* parent, engine::Vec2 anchor,
                                engine::Vec2 size, engine::Vec2 position = {}, bool isTemplate = false);
    /// A picture; sliced when its sprite has borders. Only a `catches` picture takes touches.
    engine::Image* Picture(const char* name, engine::Transform* parent, engine::Vec2 anchor,
                           engine::Vec2 size, engine::Vec2 position, const char* sprite, engine::Color color,
                           bool catches = false);
    /// A label in `language`'s font that shrinks to half its size before it overflows.
    engine::Text* Label(const char* name, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 size,
                        engine::Vec2 position, int fontSize, engine::Color color,
                        engine::TextAnchor alignment = engine::TextAnchor::middleCenter,
                        std::string_view text = {}, int language = kDefaultLanguage);
    /// A rounded button with a text on it; returns the button.
    engine::Button* TextButton(const char* name, engine::Transform* parent, engine::Vec2 anchor,
                               engine::Vec2 size, engine::Vec2 position, engine::Color color,
                               engine::Ref<engine::Text>& text, int fontSize = 30);
    /// A rounded button with an icon at its left and a text; returns the button.
    engine::Button* IconButton(const char* name, engine::Transform* parent, engine::Vec2 anchor,
                               engine::Vec2 size, engine::Vec2 position, engine::Color color,
                               const char* icon, engine::Ref<engine::Text>& text, int fontSize = 34);
    /// A dark full-screen backdrop that keeps touches from the page, a card and its header. The
    /// title keeps `titleInset` clear across the header (room for a close button).
    engine::GameObject* Dialog(const char* name, engine::Transform* parent, engine::Vec2 cardSize,
                               engine::Color header, engine::Ref<engine::Text>& title,
                               engine::Transform*& card, float titleInset = 80, int titleSize = 48);
    /// The round close button at the card's top right.
    engine::Button* CloseButton(engine::Transform* card);
};

} // namespace game
