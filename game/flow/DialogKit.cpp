/*
 * Builds dialogs as nested user-interface objects. Node makes a placed object, Picture and Label
 * each put an image or a text on one, and the buttons, the card and its header are composed from
 * those, so a change in Node's placement reaches nearly every element. Texts and the card come
 * back through reference parameters for the caller to fill. The kit holds only references to the
 * engine and the sprite factory, so both must outlive it.
 */
#include "game/flow/DialogKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"

namespace game {

namespace {
using engine::Color;
using engine::TextAnchor;
using engine::Vec2;

constexpr Color kBackdrop{0.02f, 0.04f, 0.10f, 0.62f};
constexpr Color kCream = Color::Hex(0xfff8ec);
constexpr Color kRed = Color::Hex(0xe8504a);
} // namespace

engine::RectTransform* DialogKit::Node(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size,
                                       Vec2 position, bool isTemplate) {
    engine::GameObject* go =
        isTemplate ? engine.CreateTemplate(name, parent) : engine.CreateObject(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->Place(anchor, size, position);
    return rect;
}

engine::Image* DialogKit::Picture(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size,
                                  Vec2 position, const char* sprite, Color color, bool catches) {
    auto* image = Node(name, parent, anchor, size, position)->gameObject()->AddComponent<engine::Image>();
    image->sprite = sprite ? sprites.Get(sprite) : nullptr;
    image->color = color;
    // The sprite may be null when no name was given, so it is tested before its border is read.
    if (image->sprite && image->sprite->border.x > 0) image->type = engine::ImageType::sliced;
    // Depends on the type chosen just above: simple pictures such as icons keep their proportions,
    // while sliced ones have to fill their whole box.
    image->preserveAspect = image->type == engine::ImageType::simple;
    image->raycastTarget = catches;
    return image;
}

engine::Text* DialogKit::Label(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size,
                               Vec2 position, int fontSize, Color color, TextAnchor alignment,
                               std::string_view text, int language) {
    auto* label = Node(name, parent, anchor, size, position)->gameObject()->AddComponent<engine::Text>();
    label->font = AllLanguages::FontLangA(language);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->resizeTextForBestFit = true;
    // Integer division, so a size of 30 can shrink to 15 and 31 to 15 as well.
    label->resizeTextMinSize = fontSize / 2;
    label->resizeTextMaxSize = fontSize;
    label->SetText(text);
    return label;
}

engine::Button* DialogKit::TextButton(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size,
                                      Vec2 position, Color color, engine::Ref<engine::Text>& text,
                                      int fontSize) {
    // The face has to catch touches for the button on it, and Picture leaves that off by default.
    engine::Image* face = Picture(name, parent, anchor, size, position, "button", color, true);
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    button->pressedScale = 0.94f;
    // A 300 by 90 button leaves the text a box of 276 by 74, 12 clear at each side. The text
    // starts empty; the caller sets it through the reference.
    text = Label("Text", &face->transform(), {0.5f, 0.5f}, {size.x - 24, size.y - 16}, {0, 3}, fontSize,
                 Color::White());
    return button;
}

engine::Button* DialogKit::IconButton(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size,
                                      Vec2 position, Color color, const char* icon,
                                      engine::Ref<engine::Text>& text, int fontSize) {
    engine::Image* face = Picture(name, parent, anchor, size, position, "button", color, true);
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    button->pressedScale = 0.94f;
    // The button must be higher than 28, or no icon size is left. At height 100 the icon is 72
    // wide, centred 58 from the left edge, so it spans 22 to 94.
    const float iconSize = size.y - 28;
    Picture("Icon", &face->transform(), {0, 0.5f}, {iconSize, iconSize}, {iconSize * 0.5f + 22, 3}, icon,
            Color::White());
    // On a 400 by 100 button the box is 268 wide and centred 44 right of the middle, so it spans
    // 110 to 378: 16 clear of the icon and 22 from the right edge.
    text = Label("Text", &face->transform(), {0.5f, 0.5f}, {size.x - iconSize - 60, size.y - 16},
                 {iconSize * 0.5f + 8, 3}, fontSize, Color::White());
    return button;
}

engine::GameObject* DialogKit::Dialog(const char* name, engine::Transform* parent, Vec2 cardSize,
                                      Color header, engine::Ref<engine::Text>& title,
                                      engine::Transform*& card, float titleInset, int titleSize) {
    engine::RectTransform* box = Node(name, parent, {0.5f, 0.5f}, {});
    box->Stretch();
    // Added without Picture, whose default would turn touches off; the backdrop must take them to
    // shield the page behind it.
    box->gameObject()->AddComponent<engine::Image>()->color = kBackdrop;
    engine::Image* face =
        Picture("Card", &box->transform(), {0.5f, 0.5f}, cardSize, {}, "panel", kCream, true);
    card = &face->transform();
    // At 108 high and centred 66 below the card's top, the header starts 12 down, matching the 12
    // left free at each side.
    engine::Image* top =
        Picture("Header", card, {0.5f, 1}, {cardSize.x - 24, 108}, {0, -66}, "panel", header);
    // The title is centred, so the inset is split between both sides: the default 80 leaves 40 at
    // each.
    title = Label("Title", &top->transform(), {0.5f, 0.5f}, {cardSize.x - titleInset, 90}, {0, 2}, titleSize,
                  Color::White());
    return box->gameObject();
}

engine::Button* DialogKit::CloseButton(engine::Transform* card) {
    // The 84 wide circle sits 14 from the card's top and right edges and reaches 98 in from the
    // right, so a title box needs an inset of at least 196 to stay clear of it.
    engine::Image* close = Picture("ButtonClose", card, {1, 1}, {84, 84}, {-56, -56}, "circle", kRed, true);
    Picture("Symbol", &close->transform(), {0.5f, 0.5f}, {56, 56}, {}, "close", Color::White());
    auto* button = close->gameObject()->AddComponent<engine::Button>();
    button->pressedScale = 0.92f;
    return button;
}

} // namespace game
