// Building the language list dialog from the standard sprites (white, so an image's colour tints
// them). Sizes are canvas units of the 720 × 1280 portrait reference.
#include "game/locale/ListLanguageDialog.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"
#include "game/locale/ButtonLanguage.h"
#include "game/locale/MessageListLanguage.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;

// Assembles the hidden language dialog top down: backdrop, panel, header with title, close button,
// then the scrolling list with its one template row. Each element is created under its parent's
// transform, so parents come first and later siblings follow earlier ones. The MessageListLanguage
// on the root receives the title and list references and the close click, while the title, flag
// and name are left blank here.
engine::GameObject* Element(const char* name, engine::Transform* parent) {
    engine::GameObject* go = engine::Engine::Current().CreateObject(name, parent);
    go->AddComponent<engine::RectTransform>();
    return go;
}

// Sliced drawing keeps the sprite's corners unstretched, so one rounded sprite suits both the tall
// panel and the low header.
engine::Image* Panel(engine::GameObject* go, const engine::SpriteRef& sprite, Color color) {
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->type = engine::ImageType::sliced;
    image->color = color;
    return image;
}

} // namespace

engine::GameObject* BuildListLanguageDialog(engine::Transform* parent, const engine::SpriteFactory& sprites) {
    engine::Engine& engine = engine::Engine::Current();
    // Opens a build that EndBuild closes just before the return; an early return added in between
    // would leave it open.
    engine.BeginBuild();
    const engine::SpriteRef rounded = sprites.Get("panel");

    // The backdrop darkens the page and keeps touches from reaching it.
    engine::GameObject* box = Element("ListLanguageBox", parent);
    box->GetComponent<engine::RectTransform>()->Stretch();
    box->AddComponent<engine::Image>()->color = Color{0.02f, 0.04f, 0.10f, 0.62f};
    // Added before the children because the title, the close button and the list are all wired to
    // it below.
    auto* dialog = box->AddComponent<MessageListLanguage>();

    engine::GameObject* panel = Element("Panel", &box->transform());
    // Leaves a margin of 50 units on every side of the 720 × 1280 reference.
    panel->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {620, 1180});
    Panel(panel, rounded, Color::Hex(0xFFF8EC));

    engine::GameObject* header = Element("Header", &panel->transform());
    auto* headerRect = header->GetComponent<engine::RectTransform>();
    headerRect->anchorMin = {0, 1};
    headerRect->anchorMax = {1, 1};
    headerRect->pivot = {0.5f, 1};
    // With anchors spanning the panel's width, the negative x is an inset: 620 − 24 = 596 wide, 12
    // free on each side. The height of 108 hangs from the top edge.
    headerRect->sizeDelta = {-24, 108};
    headerRect->SetAnchoredPosition({0, -12});
    Panel(header, rounded, Color::Hex(0x2F7DE1));

    engine::GameObject* title = Element("Title", &header->transform());
    // The side insets keep a long title clear of the close button, which reaches 50 units into the
    // header; the equal inset on the left keeps the text centred on the panel.
    title->GetComponent<engine::RectTransform>()->Stretch(90, 0, 90, 0);
    auto* titleText = title->AddComponent<engine::Text>();
    titleText->fontSize = 48;
    titleText->alignment = engine::TextAnchor::middleCenter;
    titleText->color = Color::White();
    dialog->textTitle = titleText;

    engine::GameObject* close = Element("ButtonClose", &panel->transform());
    // The offset places the button's centre, so with a half width of 42 it sticks out 42 − 20 = 22
    // units past the panel's corner.
    close->GetComponent<engine::RectTransform>()->Place({1, 1}, {84, 84}, {-20, -20});
    auto* closeImage = close->AddComponent<engine::Image>();
    closeImage->sprite = sprites.Get("circle");
    closeImage->color = Color::Hex(0xE8504A);
    engine::GameObject* cross = Element("Symbol", &close->transform());
    cross->GetComponent<engine::RectTransform>()->Stretch(14, 14, 14, 14);
    auto* crossImage = cross->AddComponent<engine::Image>();
    crossImage->sprite = sprites.Get("close");
    // The cross lies on top of the button's circle; as a raycast target it would take the touches
    // meant for the circle.
    crossImage->raycastTarget = false;
    auto* closeButton = close->AddComponent<engine::Button>();
    closeButton->pressedScale = 0.92f;
    // The handler is bound by name, so renaming CloseListLanguage means changing this string too.
    closeButton->onClick.AddOp(dialog, "CloseListLanguage");

    engine::GameObject* scroll = Element("Scroll", &panel->transform());
    auto* scrollRect = scroll->GetComponent<engine::RectTransform>();
    // The header ends 12 + 108 = 120 units below the panel's top, so the inset of 140 leaves a gap
    // of 20. The side insets leave 620 − 60 = 560, the width of a row.
    scrollRect->Stretch(30, 24, 30, 140);
    scroll->AddComponent<engine::Mask>();
    auto* scrollView = scroll->AddComponent<engine::ScrollView>();

    engine::GameObject* content = Element("Content", &scroll->transform());
    auto* contentRect = content->GetComponent<engine::RectTransform>();
    contentRect->anchorMin = {0, 1};
    contentRect->anchorMax = {1, 1};
    contentRect->pivot = {0.5f, 1};
    // Starts with no height of its own; fitContent sizes it to the rows, and the pivot at the top
    // makes it grow downwards.
    contentRect->sizeDelta = {0, 0};
    contentRect->SetAnchoredPosition({0, 0});
    auto* layout = content->AddComponent<engine::VerticalLayout>();
    layout->spacing = 10;
    layout->controlChildCrossSize = true;
    layout->fitContent = true;
    scrollView->content = contentRect;
    scrollView->viewport = scrollRect;
    dialog->contentList = contentRect;

    // The row template: the first language's row, copied for every other one.
    engine::GameObject* item = Element("Item", &content->transform());
    // Eleven rows with their gaps need 11 × 80 + 10 × 10 = 980 units, which fits the viewport's
    // 1180 − 140 − 24 = 1016; a twelfth row would need 1070 and scroll.
    item->GetComponent<engine::RectTransform>()->sizeDelta = {560, 80};
    Panel(item, sprites.Get("button"), Color::Hex(0xE4EEFB));
    auto* rowButton = item->AddComponent<engine::Button>();
    rowButton->pressedScale = 0.97f;
    // Its listLanguageBox is still unset here, and ClickButton does nothing until that refers to
    // the dialog.
    auto* language = item->AddComponent<ButtonLanguage>();
    rowButton->onClick.AddOp(language, "ClickButton");

    engine::GameObject* avatar = Element("Avatar", &item->transform());
    // 22 is the left margin and 42 half the flag's width, so the flag spans 22 to 106 and the
    // name, inset by 130, starts 24 units after it.
    avatar->GetComponent<engine::RectTransform>()->Place({0, 0.5f}, {84, 56}, {22 + 42, 0});
    auto* flag = avatar->AddComponent<engine::Image>();
    flag->preserveAspect = true;
    flag->raycastTarget = false;

    engine::GameObject* name = Element("Name", &item->transform());
    name->GetComponent<engine::RectTransform>()->Stretch(130, 4, 24, 0);
    auto* nameText = name->AddComponent<engine::Text>();
    nameText->fontSize = 38;
    nameText->alignment = engine::TextAnchor::middleLeft;
    nameText->color = Color::Hex(0x1E2A3C);

    // Deactivated while the build is still open, so the caller receives a dialog that is already
    // hidden.
    box->SetActive(false);
    engine.EndBuild();
    return box;
}

} // namespace game
