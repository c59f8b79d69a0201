// Building blocks of the pages' interfaces.
#include "game/scenes/PageKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/VerticalLayout.h"
#include "game/locale/AllLanguages.h"
#include "game/scenes/GameSprites.h"

namespace game {

using engine::Color;
using engine::TextAnchor;
using engine::Vec2;

// Provides the parts from which the pages assemble their interfaces, all made in the current
// engine, which must exist before a PageKit is constructed. Node creates an object with a placed
// rect transform, and Full, Picture and Label build on it; Chip and RoundButton combine those in
// turn. Pictures start deaf to touches, and ButtonFace is the step that makes one tappable.
// ScrollList and PageCanvas return the transform under which the caller adds its own content.
PageKit::PageKit()
    : engine(engine::Engine::Current()), sprites(GameSprites()),
      words(AllLanguages::FontLangA(kDefaultLanguage)), digits(AllLanguages::FontLangA(0)) {}

engine::RectTransform* PageKit::Node(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size,
                                     Vec2 position, bool isTemplate) {
    engine::GameObject* go =
        isTemplate ? engine.CreateTemplate(name, parent) : engine.CreateObject(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->Place(anchor, size, position);
    return rect;
}

// The anchor and zero size given to Node are only placeholders, which Stretch replaces.
engine::RectTransform* PageKit::Full(const char* name, engine::Transform* parent) {
    auto* rect = Node(name, parent, {0.5f, 0.5f}, {}, {});
    rect->Stretch();
    return rect;
}

engine::Image* PageKit::Picture(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size,
                                Vec2 position, const char* sprite, Color color, bool isTemplate) {
    auto* image =
        Node(name, parent, anchor, size, position, isTemplate)->gameObject()->AddComponent<engine::Image>();
    image->sprite = sprite ? sprites.Get(sprite) : nullptr;
    image->color = color;
    // A sprite with a left border is drawn sliced, so its corners keep their shape at any size,
    // such as a panel stretched to 600 by 720. The next line reads the type chosen here, so the
    // order matters: only simple images keep their proportions.
    if (image->sprite && image->sprite->border.x > 0) image->type = engine::ImageType::sliced;
    image->preserveAspect = image->type == engine::ImageType::simple;
    image->raycastTarget = false;
    return image;
}

engine::Text* PageKit::Label(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size,
                             Vec2 position, const engine::FontRef& font, int fontSize, Color color,
                             TextAnchor alignment, std::string_view text) {
    auto* label = Node(name, parent, anchor, size, position)->gameObject()->AddComponent<engine::Text>();
    label->font = font;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->horizontalOverflow = true;
    label->resizeTextForBestFit = true;
    // Long text may shrink to half the asked size, rounded down: 42 can go to 21, 35 to 17.
    label->resizeTextMinSize = fontSize / 2;
    label->resizeTextMaxSize = fontSize;
    label->SetText(text);
    return label;
}

engine::Text* PageKit::Chip(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size,
                            Vec2 position, const char* icon, Color valueColor, int fontSize) {
    engine::Image* back = Picture(name, parent, anchor, size, position, "pill", kit::kChip);
    // For a chip of 196 by 66 the icon is 74 across, taller than the chip, and centred about 28
    // from the left end. The value is then 108 wide and centred at 137, so it runs from 83 to 191.
    // The width must exceed the height by more than 22, or no room is left for the number.
    const float iconSize = size.y + 8;
    Picture("Icon", &back->transform(), {0, 0.5f}, {iconSize, iconSize}, {size.y * 0.42f, 2}, icon,
            Color::White());
    return Label("Value", &back->transform(), {0, 0.5f}, {size.x - iconSize - 14, size.y},
                 {(size.x + iconSize) * 0.5f + 2, 0}, digits, fontSize, valueColor, TextAnchor::middleLeft,
                 "0");
}

engine::Button* PageKit::ButtonFace(engine::Image* face, engine::Component* target, const char* op,
                                    engine::Value arg) {
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    button->pressedScale = 0.94f;
    // With no target or no operation name the button is still made, but has no action until the
    // caller adds one to onClick.
    if (target && op) button->onClick.AddOp(target, op, std::move(arg));
    return button;
}

engine::Button* PageKit::RoundButton(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 position,
                                     const char* icon, engine::Component* target, const char* op) {
    engine::Image* face = Picture(name, parent, anchor, {112, 112}, position, "circle", kit::kCream);
    // Ring and icon are plain pictures that take no touches, so a tap on them counts for the round
    // face beneath.
    Picture("Ring", &face->transform(), {0.5f, 0.5f}, {112, 112}, {}, "ring", kit::kBlue);
    Picture("Icon", &face->transform(), {0.5f, 0.5f}, {66, 66}, {}, icon, kit::kBlue);
    return ButtonFace(face, target, op);
}

engine::RectTransform* PageKit::ScrollList(engine::Transform* parent, float left, float bottom, float right,
                                           float top, float spacing, engine::ScrollView** scroll,
                                           bool horizontal) {
    engine::RectTransform* view = Full("Scroll", parent);
    view->Stretch(left, bottom, right, top);
    // The mask cuts the rows off at the view's edges, while its own graphic, the faint image added
    // next, stays hidden.
    view->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
    auto* clip = view->gameObject()->AddComponent<engine::Image>();
    clip->color = Color{1, 1, 1, 0.01f};
    auto* scrollView = view->gameObject()->AddComponent<engine::ScrollView>();
    scrollView->vertical = !horizontal;
    scrollView->horizontal = horizontal;
    engine::RectTransform* content = Node("Content", &view->gameObject()->transform(), {0, 1}, {}, {});
    if (horizontal) {
        // The content spans the view's full height and hangs from its left edge. It starts with no
        // width, and fitContent widens it to the right as items are added.
        content->anchorMin = {0, 0};
        content->anchorMax = {0, 1};
        content->pivot = {0, 0.5f};
        content->sizeDelta = {0, 0};
        auto* layout = content->gameObject()->AddComponent<engine::HorizontalLayout>();
        layout->spacing = spacing;
        layout->childAlignment = TextAnchor::middleLeft;
        // Items keep their own height here, whereas the column below sets each row to its full
        // width.
        layout->controlChildCrossSize = false;
        layout->fitContent = true;
    } else {
        // The column spans the full width and is pinned by its top edge, so added rows lengthen it
        // downwards and the first one stays in place.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 0};
        auto* layout = content->gameObject()->AddComponent<engine::VerticalLayout>();
        layout->spacing = spacing;
        layout->controlChildCrossSize = true;
        layout->fitContent = true;
    }
    // Set after the anchors and pivot because the position is measured from them; zero puts the
    // list at its start.
    content->SetAnchoredPosition({0, 0});
    scrollView->content = content;
    scrollView->viewport = view;
    if (scroll) *scroll = scrollView;
    return content;
}

engine::Transform* PageCanvas(engine::GameObject* container, const char* name, Color background) {
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* canvas = engine.CreateObject(name, &container->transform());
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 1;
    engine::GameObject* back = engine.CreateObject("Background", &canvas->transform());
    back->AddComponent<engine::RectTransform>()->Stretch();
    auto* image = back->AddComponent<engine::Image>();
    image->color = background;
    // The background lets touches pass, so a page that wants taps on empty space adds its own
    // area, as the mystery-box page does.
    image->raycastTarget = false;
    return &canvas->transform();
}

} // namespace game
