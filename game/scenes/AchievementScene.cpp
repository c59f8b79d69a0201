// The leaderboard and new-high-score pages, as a scene editor would save them: each a container on
// a stage of its own, high above the track and away from the other pages' stages, with a
// "MainCamera" child (the stage's camera, which draws only the characters' layer, and the page
// component) and a canvas over it. The leaderboard's character stands on a podium beside the run's
// card; the new best's character runs under the score.
#include "game/scenes/AchievementScene.h"

#include <cmath>
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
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
#include "game/runner/GameLayers.h"
#include "game/scenes/PageKit.h"
#include "game/state/Modules.h"
#include "game/world/MeshKit.h"
#include "game/world/TextLoading.h"

namespace game {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vec2;
using engine::Vec3;

constexpr Color kBack = Color::Hex(0x0f1d3a, 0.94f);
constexpr Color kCard = Color::Hex(0xfff8ec);
constexpr Color kInk = Color::Hex(0x1f2747);
constexpr Color kGold = Color::Hex(0xffd23f);
constexpr Color kOrange = Color::Hex(0xff8a1f);
constexpr Color kBlue = Color::Hex(0x2f7de1);
constexpr Color kRow = Color::Hex(0xffffff);

constexpr Vec3 kAchievementStage{0, 1200, 0};
constexpr Vec3 kHighScoreStage{0, 1600, 0};
/// The stage cameras' place over their stage and their vertical field of view (degrees).
constexpr Vec3 kStageCamera{0, 1.0f, -8};
constexpr float kStageFieldOfView = 50;

/// The pages' kit, with the stages these two pages stand on.
struct StageKit : PageKit {
    /// A page container on its stage: the "MainCamera" child (the stage's camera, clearing to
    /// `background`) and the canvas child drawn over it, returned in `canvas`.
    engine::GameObject* Container(const char* name, Vec3 stage, Color background, int order,
                                  engine::GameObject** camera, engine::Transform** canvas) {
        engine::GameObject* contain = engine.CreateObject(name);
        contain->transform().SetPosition(stage);
        engine::GameObject* eye = engine.CreateObject("MainCamera", &contain->transform());
        eye->transform().SetLocalPosition(kStageCamera);
        auto* lens = eye->AddComponent<engine::Camera>();
        lens->clearFlags = engine::CameraClear::solidColor;
        lens->backgroundColor = background;
        lens->cullingMask = engine::LayerMask::GetMask({GameLayers::kHero});
        lens->fieldOfView = kStageFieldOfView;
        engine::GameObject* root = engine.CreateObject("PageCanvas", &contain->transform());
        root->AddComponent<engine::RectTransform>()->Stretch();
        root->AddComponent<engine::Canvas>()->sortingOrder = order;
        *camera = eye;
        *canvas = &root->transform();
        return contain;
    }
};

/// A world point on a page's stage that its camera shows at canvas point `at` (units of the
/// 720 × 1280 reference, from the screen's centre, y up) at `depth` metres in front of it.
Vec3 OnStage(Vec3 stage, Vec2 at, float depth) {
    const float unitsPerMetre = 640.0f / (depth * std::tan(kStageFieldOfView * 0.5f * 3.14159265f / 180.0f));
    return stage + kStageCamera + Vec3{at.x / unitsPerMetre, at.y / unitsPerMetre, depth};
}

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

/// The podium the leaderboard's character stands on, its top at `feet`.
engine::GameObject* BuildPodium(PageKit& k, engine::Transform* parent, Vec3 feet) {
    MeshKit kit;
    kit.Cylinder({0, -0.11f, 0}, 0.52f, 0.22f, Color::Hex(0x2f7de1), 24);
    kit.Cylinder({0, -0.015f, 0}, 0.44f, 0.04f, Color::Hex(0xffd23f), 24);
    auto material = std::make_shared<engine::Material>(Color::White());
    material->fog = false;
    engine::GameObject* podium = k.engine.CreateObject("Podium", parent);
    podium->transform().SetPosition(feet);
    podium->AddComponent<engine::MeshRenderer>(kit.Build(), material);
    ModulesRecord::SetLayer(podium, GameLayers::kHero, true);
    return podium;
}

PageAchievement* BuildAchievement(StageKit& k) {
    engine::GameObject* camera = nullptr;
    engine::Transform* c = nullptr;
    engine::GameObject* contain =
        k.Container("ContainAchievement", kAchievementStage, kBack, 20, &camera, &c);
    auto* page = camera->AddComponent<PageAchievement>();

    // The chosen character on its podium, left of the run's card (its feet 400 units from the top;
    // the spot keeps them there on other screen shapes).
    constexpr float kDepth = 8;
    const Vec3 feet = OnStage(kAchievementStage, {-232, 640 - 400}, kDepth);
    page->pointShowHero = feet;
    page->scaleShowHero = {0.6f, 0.6f, 0.6f};
    page->podium = BuildPodium(k, &contain->transform(), feet);
    page->podiumSpot = k.Node("PodiumSpot", c, {0.5f, 1}, {10, 10}, {-232, -400});
    page->podiumDepth = kDepth;

    page->textTitle =
        k.Label("Title", c, {0.5f, 1}, {440, 70}, {110, -165}, k.words, 48, kGold, TextAnchor::middleCenter);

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

    // The run (or the totals): score and coins counting up, the best, the double-coins button.
    engine::Image* card = k.Picture("Run", c, {0.5f, 1}, {440, 220}, {110, -320}, "panel", kCard);
    engine::Transform* r = &card->transform();
    page->textScore = k.Label("ScoreLabel", r, {0, 1}, {200, 40}, {124, -34}, k.words, 28,
                              Color::Hex(0x6b7391), TextAnchor::middleLeft);
    page->textHighScore =
        k.Label("Score", r, {0, 1}, {260, 76}, {154, -92}, k.digits, 62, kInk, TextAnchor::middleLeft, "0");
    CountUpOn(page->textHighScore.Get(), 62);
    k.Picture("BestIcon", r, {1, 1}, {40, 40}, {-150, -34}, "trophy", Color::White());
    page->fbScore = k.Label("Best", r, {1, 1}, {120, 40}, {-76, -34}, k.digits, 26, Color::Hex(0x6b7391),
                            TextAnchor::middleRight, "0");
    k.Picture("CoinIcon", r, {0, 0}, {52, 52}, {48, 48}, "coin", Color::White());
    page->textHighCoin = k.Label("Coins", r, {0, 0}, {130, 56}, {144, 48}, k.digits, 40, Color::Hex(0xe0a100),
                                 TextAnchor::middleLeft, "0");
    CountUpOn(page->textHighCoin.Get(), 40);
    engine::Image* twice =
        k.Picture("DoubleCoin", r, {1, 0}, {200, 88}, {-112, 52}, "button", Color::White());
    k.ButtonFace(twice, page, "DoubleCoins");
    page->textDoubleCoin = k.Label("Text", &twice->transform(), {0.5f, 0.5f}, {184, 72}, {0, 2}, k.words, 30,
                                   Color::Black(), TextAnchor::middleCenter);
    page->doubleCoin = twice->gameObject();

    // The tabs.
    const auto tab = [&](const char* name, float x, const char* op, engine::Ref<engine::Text>& label) {
        engine::Image* button = k.Picture(name, c, {0.5f, 1}, {216, 72}, {x, -476}, "button", kBlue);
        k.ButtonFace(button, page, op);
        label = k.Label("Text", &button->transform(), {0.5f, 0.5f}, {200, 60}, {0, 2}, k.words, 30,
                        Color::White(), TextAnchor::middleCenter);
    };
    tab("TabCountry", -226, "ButtonTopCountryClick", page->textTopCountryA);
    tab("TabWorld", 0, "ButtonTopWorldClick", page->textTopWorldA);
    tab("TabMultiplayer", 226, "ButtonTopMultiplayerClick", page->textTopMultiplayerA);

    // The list areas, one shown at a time.
    engine::RectTransform* lists = k.Node("Lists", c, {0.5f, 0.5f}, {}, {});
    lists->Stretch(40, 200, 40, 528);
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
    k.ButtonFace(home, page, "ButtonGoHomeClick");
    k.Picture("Icon", &home->transform(), {0.5f, 0.5f}, {64, 64}, {0, 2}, "back", Color::White());
    engine::Image* play = k.Picture("ButtonPlay", c, {0.5f, 0}, {380, 110}, {90, 100}, "button", kOrange);
    k.ButtonFace(play, page, "ButtonPlayClick");
    k.Picture("Icon", &play->transform(), {0, 0.5f}, {60, 60}, {60, 2}, "play", Color::White());
    page->textPlay = k.Label("Text", &play->transform(), {0.5f, 0.5f}, {280, 80}, {30, 2}, k.words, 44,
                             Color::White(), TextAnchor::middleCenter);
    page->buttonPlay = play->gameObject();

    contain->SetActive(false);
    return page;
}

PageHighScore* BuildHighScore(StageKit& k) {
    engine::GameObject* camera = nullptr;
    engine::Transform* c = nullptr;
    engine::GameObject* contain =
        k.Container("ContainHighScore", kHighScoreStage, Color::Hex(0x1b3a78), 21, &camera, &c);
    auto* page = camera->AddComponent<PageHighScore>();
    // The whole screen is the tap.
    auto* area = c->gameObject()->AddComponent<engine::TouchArea>();
    area->onClick.AddOp(page, "TapToContinue");
    // The character runs towards the player under the score (its feet 1000 units from the top),
    // far enough back to stand about a fifth of the screen tall.
    page->pointBeginHero = OnStage(kHighScoreStage, {0, 640 - 1000}, 14.5f);
    page->angleBeginHero = {0, 155, 0};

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
    StageKit k;
    PageAchievement* achievement = BuildAchievement(k);
    PageHighScore* highScore = BuildHighScore(k);
    main.containAchievement = achievement->transform().parent()->gameObject();
    main.containHighScore = highScore->transform().parent()->gameObject();
    Modules.containAchievement = main.containAchievement;
    Modules.containHighScore = main.containHighScore;
    k.engine.CreateObject("OnlineSession")->AddComponent<OnlineSession>();
}

} // namespace game
