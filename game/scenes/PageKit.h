// Building blocks of the pages' interfaces (shop, characters, mystery box, free rewards): nodes with
// rect transforms, pictures from the sprite factory, labels, value chips, buttons bound to a
// page's operations, and scrolling lists. Every touch target is at least 96 canvas units (48 dp on
// a phone) across.
#pragma once

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class ScrollView;
class SpriteFactory;
} // namespace engine

namespace game {

struct PageKit {
    engine::Engine& engine;
    const engine::SpriteFactory& sprites;
    engine::FontRef words;  ///< the fixed labels' language (9)
    engine::FontRef digits; ///< bold Latin numerals

    PageKit();

    engine::RectTransform* Node(const char* name, engine::Transform* parent, engine::Vec2 anchor,
                                engine::Vec2 size, engine::Vec2 position, bool isTemplate = false);
    engine::RectTransform* Full(const char* name, engine::Transform* parent);
    /// A picture that takes no touches (`isTemplate`: made in the template store, as Node's).
    engine::Image* Picture(const char* name, engine::Transform* parent, engine::Vec2 anchor,
                           engine::Vec2 size, engine::Vec2 position, const char* sprite, engine::Color color,
                           bool isTemplate = false);
    engine::Text* Label(const char* name, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 size,
                        engine::Vec2 position, const engine::FontRef& font, int fontSize, engine::Color color,
                        engine::TextAnchor alignment, std::string_view text = {});
    /// A dark chip with an icon at its left end and a number beside it; returns the number's label.
    engine::Text* Chip(const char* name, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 size,
                       engine::Vec2 position, const char* icon, engine::Color valueColor, int fontSize = 34);
    /// A button face bound to `op` of `target` (with `arg`, when given).
    engine::Button* ButtonFace(engine::Image* face, engine::Component* target, const char* op,
                               engine::Value arg = {});
    /// A round icon button.
    engine::Button* RoundButton(const char* name, engine::Transform* parent, engine::Vec2 anchor,
                                engine::Vec2 position, const char* icon, engine::Component* target,
                                const char* op);
    /// A masked vertical scroll view filling `parent` inside the margins; returns its content
    /// (a column that grows with its rows). `scroll` receives the view.
    engine::RectTransform* ScrollList(engine::Transform* parent, float left, float bottom, float right,
                                      float top, float spacing, engine::ScrollView** scroll = nullptr,
                                      bool horizontal = false);
};

/// The whole-screen root of a page: a canvas under `container`, drawn above the main page's.
engine::Transform* PageCanvas(engine::GameObject* container, const char* name, engine::Color background);

namespace kit {
constexpr engine::Color kChip = engine::Color::Hex(0x0f1d3a, 0.74f);
constexpr engine::Color kInk = engine::Color::Hex(0x1f2747);
constexpr engine::Color kGold = engine::Color::Hex(0xffd23f);
constexpr engine::Color kOrange = engine::Color::Hex(0xff8a1f);
constexpr engine::Color kBlue = engine::Color::Hex(0x2f7de1);
constexpr engine::Color kCream = engine::Color::Hex(0xfff8ec);
constexpr engine::Color kSoft = engine::Color::Hex(0xf1e6d2);
constexpr engine::Color kGreen = engine::Color::Hex(0x27ae60);
constexpr engine::Color kNight = engine::Color::Hex(0x17264a);
} // namespace kit

} // namespace game
