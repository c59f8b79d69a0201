// The leaderboard and new-high-score pages, as a scene editor would save them: each a container
// with its own canvas over the 3D world and a "MainCamera" child carrying the page component.
#include "game/scenes/AchievementScene.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/VerticalLayout.h"
#include "game/flow/EffectUpScore.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/online/OnlineSession.h"
#include "game/online/PageAchievement.h"
#include "game/scenes/GameSprites.h"
#include "game/state/Modules.h"
#include "game/world/TextLoading.h"

namespace game {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vec2;

constexpr Color kBack = Color::Hex(0x0f1d3a, 0.94f);
constexpr Color kCard = Color::Hex(0xfff8ec);
constexpr Color kInk = Color::Hex(0x1f2747);
constexpr Color kGold = Color::Hex(0xffd23f);
constexpr Color kOrange = Color::Hex(0xff8a1f);
constexpr Color kBlue = Color::Hex(0x2f7de1);
constexpr Color kRow = Color::Hex(0xffffff);

struct PageKit {
    engine::Engine& engine = engine::Engine::Current();
    const engine::SpriteFactory& sprites = GameSprites();
    engine::FontRef words = AllLanguages::FontLangA(kDefaultLanguage);
    engine::FontRef digits = AllLanguages::FontLangA(0);

    engine::RectTransform* Node(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size, Vec2 at,
                                bool isTemplate = false) {
        engine::GameObject* go =
            isTemplate ? engine.CreateTemplate(name, parent) : engine.CreateObject(name, parent);
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->Place(anchor, size, at);
        return rect;
    }
    engine::Image* Picture(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size, Vec2 at,
                           const char* sprite, Color color) {
        auto* image = Node(name, parent, anchor, size, at)->gameObject()->AddComponent<engine::Image>();
        image->sprite = sprite ? sprites.Get(sprite) : nullptr;
        image->color = color;
        if (image->sprite && image->sprite->border.x > 0) image->type = engine::ImageType::sliced;
        image->preserveAspect = image->type == engine::ImageType::simple;
        image->raycastTarget = false;
        return image;
    }
    engine::Text* Label(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size, Vec2 at,
                        const engine::FontRef& font, int fontSize, Color color, TextAnchor alignment,
                        std::string_view text = {}) {
        auto* label = Node(name, parent, anchor, size, at)->gameObject()->AddComponent<engine::Text>();
        label->font = font;
        label->fontSize = fontSize;
        label->color = color;
        label->alignment = alignment;
        label->horizontalOverflow = true;
        label->resizeTextForBestFit = true;
        label->resizeTextMinSize = fontSize / 2;
        label->resizeTextMaxSize = fontSize;
        label->SetText(text);
        return label;
    }
    engine::Button* ButtonOn(engine::Image* image, engine::Component* target, const char* op) {
        image->raycastTarget = true;
        auto* button = image->gameObject()->AddComponent<engine::Button>();
        button->pressedScale = 0.94f;
        button->onClick.AddOp(target, op);
        return button;
    }
    engine::GameObject* Container(const char* name, int order) {
        engine::GameObject* contain = engine.CreateObject(name);
        auto* rect = contain->AddComponent<engine::RectTransform>();
        rect->Stretch();
        contain->AddComponent<engine::Canvas>()->sortingOrder = order;
        return contain;
    }
};

/// A list: its template (a scrolling "Content" column holding one row "Item"), the area it is
/// shown in and its loading indicator.
void BuildList(PageKit& k, engine::Transform* lists, const char* name, engine::Ref<engine::GameObject>& temp,
               engine::Ref<engine::GameObject>& area, engine::Ref<engine::GameObject>& loading,
               engine::Ref<engine::Text>& loadingText) {
    engine::RectTransform* areaRect = k.Node(name, lists, {0.5f, 0.5f}, {}, {});
    areaRect->Stretch();
    area = areaRect->gameObject();

    engine::RectTransform* list = k.Node("ListTemp", nullptr, {0.5f, 0.5f}, {}, {}, true);
    list->Stretch();
    engine::GameObject* l = list->gameObject();
    l->AddComponent<engine::Mask>();
    auto* scroll = l->AddComponent<engine::ScrollView>();
    engine::RectTransform* content = k.Node("Content", &l->transform(), {0.5f, 1}, {}, {});
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    content->SetAnchoredPosition({0, 0});
    auto* layout = content->gameObject()->AddComponent<engine::VerticalLayout>();
    layout->spacing = 8;
    layout->controlChildCrossSize = true;
    layout->fitContent = true;
    scroll->content = content;
    scroll->viewport = list;

    engine::Image* item =
        k.Picture("Item", &content->gameObject()->transform(), {0.5f, 1}, {600, 84}, {}, "pill", kRow);
    engine::Transform* it = &item->transform();
    k.Label("Index", it, {0, 0.5f}, {70, 60}, {50, 0}, k.digits, 34, kInk, TextAnchor::middleCenter, "1");
    k.Picture("Frame", it, {0, 0.5f}, {72, 72}, {130, 0}, "circle", kBlue);
    k.Picture("Avatar", it, {0, 0.5f}, {64, 64}, {130, 0}, "character", Color::White());
    k.Label("Name", it, {0, 0.5f}, {250, 60}, {310, 0}, k.words, 30, kInk, TextAnchor::middleLeft);
    k.Label("Score", it, {1, 0.5f}, {170, 60}, {-110, 0}, k.digits, 34, kBlue, TextAnchor::middleRight, "0");
    temp = l;

    engine::RectTransform* wait = k.Node("Loading", &area->transform(), {0.5f, 1}, {500, 80}, {0, -120});
    loadingText = k.Label("Text", &wait->gameObject()->transform(), {0.5f, 0.5f}, {500, 80}, {}, k.words, 36,
                          Color::White(), TextAnchor::middleCenter);
    auto* dots = wait->gameObject()->AddComponent<TextLoading>();
    dots->textLoading = loadingText;
    loading = wait->gameObject();
}

void CountUpOn(engine::Text* label, int size) {
    auto* effect = label->gameObject()->AddComponent<EffectUpScore>();
    effect->myText = label;
    effect->oldColor = label->color;
    effect->oldSize = static_cast<float>(size);
}

PageAchievement* BuildAchievement(PageKit& k) {
    engine::GameObject* contain = k.Container("ContainAchievement", 20);
    engine::Transform* c = &contain->transform();
    engine::GameObject* camera = k.engine.CreateObject("MainCamera", c);
    auto* page = camera->AddComponent<PageAchievement>();
    auto* back = contain->AddComponent<engine::Image>();
    back->color = kBack;

    page->textTitle =
        k.Label("Title", c, {0.5f, 1}, {600, 80}, {0, -170}, k.words, 52, kGold, TextAnchor::middleCenter);

    // The wallet along the top.
    const auto chip = [&](const char* name, float x, const char* icon, Color color) {
        engine::Image* pill = k.Picture(name, c, {0, 1}, {200, 66}, {x, -70}, "pill", Color::Hex(0x24365e));
        k.Picture("Icon", &pill->transform(), {0, 0.5f}, {72, 72}, {30, 2}, icon, Color::White());
        return k.Label("Value", &pill->transform(), {0, 0.5f}, {120, 60}, {128, 0}, k.digits, 34, color,
                       TextAnchor::middleLeft, "0");
    };
    page->textCoin = chip("Coins", 130, "coin", kGold);
    page->textKey = chip("Keys", 360, "key", Color::White());
    page->textSkis = chip("Hoverboards", 590, "hoverboard", Color::White());

    // The run (or the totals): score and coins counting up, the double-coins button.
    engine::Image* card = k.Picture("Run", c, {0.5f, 1}, {660, 190}, {0, -320}, "panel", kCard);
    engine::Transform* r = &card->transform();
    page->textScore = k.Label("ScoreLabel", r, {0, 1}, {220, 44}, {130, -36}, k.words, 28,
                              Color::Hex(0x6b7391), TextAnchor::middleLeft);
    page->textHighScore =
        k.Label("Score", r, {0, 1}, {300, 80}, {180, -96}, k.digits, 64, kInk, TextAnchor::middleLeft, "0");
    CountUpOn(page->textHighScore.Get(), 64);
    k.Picture("CoinIcon", r, {0, 0}, {56, 56}, {60, 40}, "coin", Color::White());
    page->textHighCoin = k.Label("Coins", r, {0, 0}, {200, 56}, {200, 40}, k.digits, 42, Color::Hex(0xe0a100),
                                 TextAnchor::middleLeft, "0");
    CountUpOn(page->textHighCoin.Get(), 42);
    engine::Image* twice =
        k.Picture("DoubleCoin", r, {1, 0.5f}, {230, 96}, {-136, -10}, "button", Color::White());
    k.ButtonOn(twice, page, "DoubleCoins");
    page->textDoubleCoin = k.Label("Text", &twice->transform(), {0.5f, 0.5f}, {210, 80}, {0, 2}, k.words, 32,
                                   Color::Black(), TextAnchor::middleCenter);
    page->doubleCoin = twice->gameObject();
    page->fbScore = k.Label("Best", r, {1, 1}, {200, 40}, {-120, -30}, k.digits, 26, Color::Hex(0x6b7391),
                            TextAnchor::middleRight, "0");

    // The tabs.
    const auto tab = [&](const char* name, float x, const char* op, engine::Ref<engine::Text>& label) {
        engine::Image* button = k.Picture(name, c, {0.5f, 1}, {216, 72}, {x, -470}, "button", kBlue);
        k.ButtonOn(button, page, op);
        label = k.Label("Text", &button->transform(), {0.5f, 0.5f}, {200, 60}, {0, 2}, k.words, 30,
                        Color::White(), TextAnchor::middleCenter);
    };
    tab("TabCountry", -226, "ButtonTopCountryClick", page->textTopCountryA);
    tab("TabWorld", 0, "ButtonTopWorldClick", page->textTopWorldA);
    tab("TabMultiplayer", 226, "ButtonTopMultiplayerClick", page->textTopMultiplayerA);

    // The list areas, one shown at a time.
    engine::RectTransform* lists = k.Node("Lists", c, {0.5f, 0.5f}, {}, {});
    lists->Stretch(40, 200, 40, 530);
    BuildList(k, &lists->gameObject()->transform(), "ParentListCountry", page->listTempCountry,
              page->parentListCountry, page->panelLoadingC, page->textLoadingC);
    BuildList(k, &lists->gameObject()->transform(), "ParentListWorld", page->listTempWorld,
              page->parentListWorld, page->panelLoadingB, page->textLoadingB);
    BuildList(k, &lists->gameObject()->transform(), "ParentListMultiplayer", page->listTempMultiplayer,
              page->parentListMultiplayer, page->panelLoadingD, page->textLoadingD);
    page->parentListWorld->SetActive(false);
    page->parentListMultiplayer->SetActive(false);

    // Home and play again.
    engine::Image* home =
        k.Picture("ButtonHome", c, {0.5f, 0}, {150, 110}, {-230, 100}, "button", Color::Hex(0x24365e));
    k.ButtonOn(home, page, "ButtonGoHomeClick");
    k.Picture("Icon", &home->transform(), {0.5f, 0.5f}, {64, 64}, {0, 2}, "back", Color::White());
    engine::Image* play = k.Picture("ButtonPlay", c, {0.5f, 0}, {380, 110}, {90, 100}, "button", kOrange);
    k.ButtonOn(play, page, "ButtonPlayClick");
    k.Picture("Icon", &play->transform(), {0, 0.5f}, {60, 60}, {60, 2}, "play", Color::White());
    page->textPlay = k.Label("Text", &play->transform(), {0.5f, 0.5f}, {280, 80}, {30, 2}, k.words, 44,
                             Color::White(), TextAnchor::middleCenter);

    contain->SetActive(false);
    return page;
}

PageHighScore* BuildHighScore(PageKit& k) {
    engine::GameObject* contain = k.Container("ContainHighScore", 21);
    engine::Transform* c = &contain->transform();
    engine::GameObject* camera = k.engine.CreateObject("MainCamera", c);
    auto* page = camera->AddComponent<PageHighScore>();
    auto* back = contain->AddComponent<engine::Image>();
    back->color = Color::Hex(0x0f1d3a, 0.6f);
    // The whole screen is the tap.
    auto* area = contain->AddComponent<engine::TouchArea>();
    area->onClick.AddOp(page, "TapToContinue");

    k.Picture("Star", c, {0.5f, 0.5f}, {300, 300}, {0, 330}, "star", Color::White());
    page->textTitleHighScore =
        k.Label("Title", c, {0.5f, 0.5f}, {660, 110}, {0, 130}, k.words, 72, kGold, TextAnchor::middleCenter);
    page->textHighScore = k.Label("Score", c, {0.5f, 0.5f}, {600, 150}, {0, 0}, k.digits, 120, Color::White(),
                                  TextAnchor::middleCenter, "0");
    CountUpOn(page->textHighScore.Get(), 120);
    engine::Image* next = k.Picture("TapToContinue", c, {0.5f, 0}, {480, 100}, {0, 200}, "button", kOrange);
    page->textTapToContinue = k.Label("Text", &next->transform(), {0.5f, 0.5f}, {440, 80}, {0, 3}, k.words,
                                      40, Color::White(), TextAnchor::middleCenter);
    contain->SetActive(false);
    return page;
}

} // namespace

void BuildOnlinePages(PageMainGame& main) {
    PageKit k;
    PageAchievement* achievement = BuildAchievement(k);
    PageHighScore* highScore = BuildHighScore(k);
    main.containAchievement = achievement->transform().parent()->gameObject();
    main.containHighScore = highScore->transform().parent()->gameObject();
    Modules.containAchievement = main.containAchievement;
    Modules.containHighScore = main.containHighScore;
    k.engine.CreateObject("OnlineSession")->AddComponent<OnlineSession>();
}

} // namespace game
