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
#include "game/state/Modules.h"

namespace game {

void TavoPanel::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, TavoPanel, ClosePanel);
}

void TavoPanel::Adapt() {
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
    if (index >= 0 && index < static_cast<int>(configs.size())) config = configs[index];

    engine::Image* image = panel.Get();
    if (image) {
        image->color = config.panel;
        auto* rect = image->gameObject()->GetComponent<engine::RectTransform>();
        if (rect) rect->sizeDelta = config.panelSize;
        // Small artwork grows to fill most of the screen's shorter way.
        const engine::Screen& screen = engine::GetScreen();
        const bool landscape = screen.height < screen.width;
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
        text->font = AllLanguages::FontLangB(Modules.indexLanguage);
        text->SetText(config.content);
    }
    if (engine::Image* c = close.Get()) c->color = config.close;
    if (engine::RectTransform* area = maskView.Get())
        area->Stretch(static_cast<float>(config.left), static_cast<float>(config.bottom),
                      static_cast<float>(config.right), static_cast<float>(config.top));
}

void TavoPanel::ClosePanel() {
    engine::Log(engine::LogLevel::debug, "ccc");
    gameObject()->SetActive(false);
}

namespace {

TavoPanelConfig Config(const std::string& text, engine::Color panel, TavoWordColor color, engine::Vec2 size) {
    TavoPanelConfig c;
    c.content = text;
    c.panel = panel;
    c.color = color;
    c.panelSize = size;
    c.top = 90;
    c.bottom = 40;
    c.left = 40;
    c.right = 40;
    c.close = color == TavoWordColor::WHITE ? engine::Color{1, 1, 1, 1} : engine::Color{0.2f, 0.2f, 0.25f, 1};
    return c;
}

} // namespace

engine::GameObject* BuildTavoPanelTemplate(bool isPrivacy) {
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* root = engine.CreateTemplate(isPrivacy ? "TavoPrivacyPolicy" : "TavoAgeAppropriate");
    root->AddComponent<engine::RectTransform>()->Stretch();
    root->AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.55f}; // the screen behind dims
    auto* p = root->AddComponent<TavoPanel>();
    p->isPrivacy = isPrivacy;

    engine::GameObject* body = engine.CreateTemplate("Panel", &root->transform());
    body->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {600, 900});
    p->panel = body->AddComponent<engine::Image>();

    engine::GameObject* area = engine.CreateTemplate(isPrivacy ? "MaskView" : "TextArea", &body->transform());
    p->maskView = area->AddComponent<engine::RectTransform>();
    engine::GameObject* label = engine.CreateTemplate("Content", &area->transform());
    label->AddComponent<engine::RectTransform>()->Stretch();
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = 26;
    text->alignment = engine::TextAnchor::upperLeft;
    text->verticalOverflow = false;
    p->content = text;

    engine::GameObject* closeObject = engine.CreateTemplate("Close", &body->transform());
    closeObject->AddComponent<engine::RectTransform>()->Place({1, 1}, {64, 64}, {-44, -44});
    p->close = closeObject->AddComponent<engine::Image>();
    auto* button = closeObject->AddComponent<engine::Button>();
    button->onClick.AddOp(p, "ClosePanel");

    const std::string privacy =
        "Privacy policy\n\nLane Dash keeps your scores, coins and settings on this device. Adverts come "
        "from the store's advertising network, which may use an advertising identifier. Scores you "
        "post go to the game's server with a device identifier; \"Delete my data\" in the settings "
        "removes them.";
    const std::string age =
        "Age rating\n\nSuitable for players aged 8 and up. Play for a while, then take a break.";
    const std::string& t = isPrivacy ? privacy : age;
    // HUAWEI, XIAOMI, VIVO, OPPO, 4399: each store's look.
    p->configs = {
        Config(t, {0.97f, 0.97f, 0.98f, 1}, TavoWordColor::BLACK, {600, 900}),
        Config(t, {1.00f, 0.96f, 0.90f, 1}, TavoWordColor::BLACK, {560, 860}),
        Config(t, {0.16f, 0.35f, 0.85f, 1}, TavoWordColor::WHITE, {600, 900}),
        Config(t, {0.05f, 0.55f, 0.35f, 1}, TavoWordColor::WHITE, {600, 900}),
        Config(t, {0.20f, 0.20f, 0.24f, 1}, TavoWordColor::WHITE, {580, 880}),
    };
    p->config = p->configs[0];
    return root;
}

} // namespace game
