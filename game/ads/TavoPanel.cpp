// The privacy and age panels: choosing the channel's configuration and fitting the screen.
#include "game/ads/TavoPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoGlobal.h"
#include "game/locale/AllLanguages.h"
#include "game/scenes/PageKit.h"
#include "game/state/Modules.h"

namespace game {

// A panel lives in two stages. BuildTavoPanelTemplate lays out the pieces once with neutral
// colours, keeps references to those that differ by store, and fills one configuration per
// channel. When a copy wakes, Adapt picks the configuration of the current channel and writes its
// colours, size, text and margins into those references. Both buttons lead to ClosePanel, which
// they reach by its operation name, so the name declared here and the strings given to AddOp must
// stay the same.
void TavoPanel::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, TavoPanel, ClosePanel);
}

// Sets its results outright instead of adding to what is there, so it can run again after the
// channel or canvasSize changes. Pieces that are not set are skipped.
void TavoPanel::Adapt() {
    // The index is a position in configs, so these cases and the list in BuildTavoPanelTemplate
    // must keep the same order.
    int index = -1;
    switch (TavoGlobal::GetChannel()) {
    case TavoType::Channel::HUAWEI:
        index = 0;
        break;
    case TavoType::Channel::XIAOMI:
        index = 1;
        break;
    case TavoType::Channel::VIVO:
        index = 2;
        break;
    case TavoType::Channel::OPPO:
        index = 3;
        break;
    case TavoType::Channel::P_4399:
        index = 4;
        break;
    default:
        break;
    }
    // A channel without a case leaves index at -1, and a short list fails the upper bound; either
    // way config stays as it was, which for the built templates is the first entry.
    if (index >= 0 && index < static_cast<int>(configs.size())) config = configs[index];

    engine::Image* image = panel.Get();
    if (image) {
        image->color = config.panel;
        auto* rect = image->gameObject()->GetComponent<engine::RectTransform>();
        if (rect) rect->sizeDelta = config.panelSize;
        // Small artwork grows to fill most of the screen's shorter way.
        const engine::Screen& screen = engine::GetScreen();
        const bool landscape = screen.height < screen.width;
        // Panels are enlarged but not shrunk. On the default 720 by 1280 canvas in portrait the
        // threshold is 0.8 * 720 = 576: a panel 560 wide gets the scale 576 / 560, about 1.03, and
        // one 600 wide stays at 1. Landscape compares heights against 0.85 of the canvas instead.
        float scale = 1;
        if (landscape && config.panelSize.y < 0.85f * canvasSize.y)
            scale = 0.85f * canvasSize.y / config.panelSize.y;
        else if (!landscape && config.panelSize.x < 0.8f * canvasSize.x)
            scale = 0.8f * canvasSize.x / config.panelSize.x;
        image->gameObject()->transform().SetLocalScale({scale, scale, scale == 1 ? 1.0f : 0.0f});
    }
    if (engine::Text* text = content.Get()) {
        text->color =
            config.color == TavoWordColor::WHITE ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
        // The body text follows the player's language index, unlike the fixed labels below, which
        // take the font of index 0.
        text->font = AllLanguages::FontLangB(Modules.indexLanguage);
        text->SetText(config.content);
    }
    if (engine::Image* c = close.Get()) c->color = config.close;
    if (engine::Image* h = header.Get()) h->color = config.accent;
    if (engine::Image* b = okButton.Get()) b->color = config.accent;
    // The template is made before the fonts are loaded.
    for (const engine::Ref<engine::Text>& label : labels)
        if (engine::Text* t = label.Get()) t->font = AllLanguages::FontLangA(0);
    // Stretch takes left, bottom, right, top, while TavoPanelConfig declares its margins in
    // another order; keep the four in step when editing either.
    if (engine::RectTransform* area = maskView.Get())
        area->Stretch(static_cast<float>(config.left), static_cast<float>(config.bottom),
                      static_cast<float>(config.right), static_cast<float>(config.top));
}

// Hides the panel without destroying it, so the object and its chosen configuration remain for
// whoever holds it.
void TavoPanel::ClosePanel() {
    engine::Log(engine::LogLevel::debug, "ccc");
    gameObject()->SetActive(false);
}

namespace {

using engine::Color;

// Builds one channel's entry; the channels differ in colours and size and share the margins set
// here.
TavoPanelConfig Config(const std::string& text, Color panel, Color accent, TavoWordColor color,
                       engine::Vec2 size) {
    TavoPanelConfig c;
    c.content = text;
    c.panel = panel;
    c.accent = accent;
    c.color = color;
    c.panelSize = size;
    // Inside the store's title band and above the OK button.
    c.top = 150;
    // On a panel 900 high, 150 above and below leave 600 for the text. The title band ends 126
    // below the top edge (centre 70, half height 56) and the OK button 128 above the bottom edge
    // (centre 80, half height 48), so moving either means checking these margins.
    c.bottom = 150;
    c.left = 44;
    c.right = 44;
    c.close = Color::White(); // on the title band
    return c;
}

/// The pieces of the template, drawn with the game's sprites (white, tinted by their colour).
/// The pages' kit, making the template's pieces in the template store.
struct PanelKit {
    PageKit kit;

    // Passing isTemplate puts the piece in the template store with its parent instead of among the
    // live objects.
    engine::Image* Picture(const char* name, engine::Transform* parent, engine::Vec2 anchor,
                           engine::Vec2 size, engine::Vec2 position, const char* sprite, Color color) {
        return kit.Picture(name, parent, anchor, size, position, sprite, color, /*isTemplate=*/true);
    }
    // Leaves the font unset, so a caller has to add the result to the panel's labels, from which
    // Adapt gives it one.
    engine::Text* Label(const char* name, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 size,
                        engine::Vec2 position, int fontSize, engine::TextAnchor alignment, const char* text) {
        auto* label = kit.Node(name, parent, anchor, size, position, /*isTemplate=*/true)
                          ->gameObject()
                          ->AddComponent<engine::Text>();
        label->fontSize = fontSize;
        label->color = Color::White();
        label->alignment = alignment;
        label->SetText(text);
        return label;
    }
};

} // namespace

// The privacy and age panels share this layout and differ in object names, the isPrivacy flag and
// the text. White on the body, band and OK button is a placeholder that Adapt replaces with the
// channel's colours.
engine::GameObject* BuildTavoPanelTemplate(bool isPrivacy) {
    engine::Engine& engine = engine::Engine::Current();
    PanelKit k;
    engine::GameObject* root = engine.CreateTemplate(isPrivacy ? "TavoPrivacyPolicy" : "TavoAgeAppropriate");
    root->AddComponent<engine::RectTransform>()->Stretch();
    root->AddComponent<engine::Image>()->color = Color::Hex(0x0b1430, 0.7f); // the screen behind dims
    auto* p = root->AddComponent<TavoPanel>();
    p->isPrivacy = isPrivacy;

    engine::Image* body =
        k.Picture("Panel", &root->transform(), {0.5f, 0.5f}, {600, 900}, {}, "panel", Color::White());
    body->raycastTarget = true; // a tap on the panel stays on it
    p->panel = body;

    // The store's title band: the game's icon and name, and the close cross.
    engine::Image* band =
        k.Picture("Title", &body->transform(), {0.5f, 1}, {572, 112}, {0, -70}, "panel", Color::White());
    p->header = band;
    engine::Image* tile =
        k.Picture("AppIcon", &band->transform(), {0, 0.5f}, {76, 76}, {58, 0}, "button", kit::kOrange);
    k.Picture("Icon", &tile->transform(), {0.5f, 0.5f}, {54, 54}, {}, "rocket", Color::White());
    p->labels.push_back(k.Label("Name", &band->transform(), {0, 0.5f}, {330, 60}, {280, 0}, 36,
                                engine::TextAnchor::middleLeft, "Lane Dash"));
    // The tap area and the visible cross are separate pictures: this one has no sprite and zero
    // alpha, and the 40-unit icon inside it is what p->close refers to. Tinting p->close in Adapt
    // therefore leaves the tap area invisible.
    engine::Image* closeObject =
        k.Picture("Close", &band->transform(), {1, 0.5f}, {96, 96}, {-52, 0}, nullptr, Color{1, 1, 1, 0});
    closeObject->raycastTarget = true; // the whole 96-unit square takes the tap
    closeObject->gameObject()->AddComponent<engine::Button>()->onClick.AddOp(p, "ClosePanel");
    p->close =
        k.Picture("Icon", &closeObject->transform(), {0.5f, 0.5f}, {40, 40}, {}, "close", Color::White());

    engine::GameObject* area = engine.CreateTemplate(isPrivacy ? "MaskView" : "TextArea", &body->transform());
    // No margins are set here; Adapt stretches this area inside the body by the chosen
    // configuration. Content fills the area, so it follows those margins.
    p->maskView = area->AddComponent<engine::RectTransform>();
    engine::GameObject* label = engine.CreateTemplate("Content", &area->transform());
    label->AddComponent<engine::RectTransform>()->Stretch();
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 28;
    text->lineSpacing = 1.1f;
    text->alignment = engine::TextAnchor::upperLeft;
    // Text too long for the area is cut at its lower edge instead of running over the OK button.
    text->verticalOverflow = false;
    p->content = text;

    // The way out most players look for: a wide button under the text.
    engine::Image* ok =
        k.Picture("ButtonOk", &body->transform(), {0.5f, 0}, {380, 96}, {0, 80}, "button", Color::White());
    ok->raycastTarget = true;
    ok->gameObject()->AddComponent<engine::Button>()->onClick.AddOp(p, "ClosePanel");
    p->okButton = ok;
    p->labels.push_back(k.Label("Text", &ok->transform(), {0.5f, 0.5f}, {360, 90}, {}, 36,
                                engine::TextAnchor::middleCenter, "OK"));

    const std::string privacy =
        "Privacy policy\n\nLane Dash keeps your scores, coins and settings on this device. Adverts come "
        "from the store's advertising network, which may use an advertising identifier. Scores you "
        "post go to the game's server with a device identifier; \"Delete my data\" in the settings "
        "removes them.";
    const std::string age =
        "Age rating\n\nSuitable for players aged 8 and up. Play for a while, then take a break.";
    // The same text goes into all five entries below, whose positions are the indexes Adapt uses.
    const std::string& t = isPrivacy ? privacy : age;
    // HUAWEI, XIAOMI, VIVO, OPPO, 4399: each store's colours.
    p->configs = {
        Config(t, Color::Hex(0xf7f7f9), Color::Hex(0xcf0a2c), TavoWordColor::BLACK, {600, 900}),
        Config(t, Color::Hex(0xfff6ea), Color::Hex(0xff6900), TavoWordColor::BLACK, {560, 860}),
        Config(t, Color::Hex(0x2a3f9e), Color::Hex(0x415fff), TavoWordColor::WHITE, {600, 900}),
        Config(t, Color::Hex(0x0b5d4b), Color::Hex(0x1ba784), TavoWordColor::WHITE, {600, 900}),
        Config(t, Color::Hex(0x2b2b33), Color::Hex(0xf5a623), TavoWordColor::WHITE, {580, 880}),
    };
    // The fallback for a channel that has no entry of its own.
    p->config = p->configs[0];
    return root;
}

} // namespace game
