// The main page's interface, as a scene editor would save it: one canvas (720 × 1280 portrait
// reference) holding the run display, the menu overlay, the run's dialogs and the language list,
// each wired into the page. Panels are the sprite factory's white rounded shapes tinted here;
// labels over the 3D world sit on dark rounded chips so they read on any sky.
//
// [SECTION] Kit   [SECTION] Animations   [SECTION] Menu   [SECTION] Run display
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "game/BuildSettings.h"
#include "game/ads/TavoBtn.h"
#include "game/effects/DebugOverlay.h"
#include "game/effects/Gradient.h"
#include "game/flow/DialogNavigator.h"
#include "game/flow/MessageSetting.h"
#include "game/flow/PageMainGame.h"
#include "game/flow/RivalGapLine.h"
#include "game/flow/RunDialogs.h"
#include "game/flow/RunHold.h"
#include "game/flow/SettingsDialogs.h"
#include "game/locale/AllLanguages.h"
#include "game/locale/ListLanguageDialog.h"
#include "game/locale/MessageListLanguage.h"
#include "game/scenes/GoalsScene.h"
#include "game/scenes/ItemsScene.h"
#include "game/scenes/MainGameScene.h"
#include "game/scenes/MultiplayerScene.h"
#include "game/scenes/PageKit.h"
#include "game/scenes/ShopScenes.h"
#include "game/state/SaveNotice.h"
#include "game/world/TerrainController.h"

namespace game {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vec2;
using engine::Vec3;

constexpr Color kChip = Color::Hex(0x0f1d3a, 0.74f);
constexpr Color kInk = Color::Hex(0x1f2747);
constexpr Color kGold = Color::Hex(0xffd23f);
constexpr Color kOrange = Color::Hex(0xff8a1f);
constexpr Color kBlue = Color::Hex(0x2f7de1);
constexpr Color kCream = Color::Hex(0xfff8ec);

//-----------------------------------------------------------------------------
// [SECTION] Kit
//-----------------------------------------------------------------------------

/// The pages' kit, with the menu's shadowed labels.
struct Kit : PageKit {
    /// A label with a soft dark copy beneath it, for text standing on the 3D world.
    engine::Text* Shadowed(const char* name, engine::Transform* parent, Vec2 anchor, Vec2 size, Vec2 position,
                           const engine::FontRef& font, int fontSize, Color color, std::string_view text) {
        Label("Shadow", parent, anchor, size, position + Vec2{4, -6}, font, fontSize,
              Color::Hex(0x0b1430, 0.55f), TextAnchor::middleCenter, text);
        return Label(name, parent, anchor, size, position, font, fontSize, color, TextAnchor::middleCenter,
                     text);
    }
};

//-----------------------------------------------------------------------------
// [SECTION] Animations
//-----------------------------------------------------------------------------

void Animate(engine::GameObject* object, std::shared_ptr<engine::AnimatorController> controller) {
    object->AddComponent<engine::Animator>()->controller = std::move(controller);
}

/// A slow breathing scale, so the call to tap catches the eye.
std::shared_ptr<engine::AnimatorController> Pulse() {
    auto clip = std::make_shared<engine::AnimationClip>("Pulse", 1.2f, engine::WrapMode::loop);
    clip->AddScaleKey("", 0, {1, 1, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 0.6f, {1.07f, 1.07f, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 1.2f, {1, 1, 1}, engine::KeyInterpolation::smooth);
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Pulse", clip);
    return c;
}

/// A quick overshooting pop of the child at `path` when the trigger "TriOpen" is set (or at once,
/// as the default state, when `atStart`).
std::shared_ptr<engine::AnimatorController> Pop(const char* path, bool atStart, float seconds = 0.28f) {
    auto clip = std::make_shared<engine::AnimationClip>("Pop", seconds, engine::WrapMode::once);
    clip->AddScaleKey(path, 0, {0.6f, 0.6f, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey(path, seconds * 0.65f, {1.08f, 1.08f, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey(path, seconds, {1, 1, 1}, engine::KeyInterpolation::smooth);
    auto c = std::make_shared<engine::AnimatorController>();
    if (!atStart) c->AddState("Idle");
    c->AddState("Open", clip);
    if (!atStart) c->OnTrigger("*", "Open", "TriOpen");
    return c;
}

/// The guide's fingertip: from one side of the arrow to the other, fading in at the start.
std::shared_ptr<engine::AnimatorController> Slide() {
    auto clip = std::make_shared<engine::AnimationClip>("Slide", 1.1f, engine::WrapMode::loop);
    clip->AddPositionKey("", 0, {70, -70, 0}, engine::KeyInterpolation::smooth)
        .AddPositionKey("", 0.75f, {-70, -70, 0}, engine::KeyInterpolation::smooth)
        .AddPositionKey("", 1.1f, {-70, -70, 0});
    clip->AddScaleKey("", 0, {0.6f, 0.6f, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 0.15f, {1, 1, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 0.9f, {1, 1, 1}, engine::KeyInterpolation::smooth)
        .AddScaleKey("", 1.1f, {0.4f, 0.4f, 1}, engine::KeyInterpolation::smooth);
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Slide", clip);
    return c;
}

/// The "+n" of the menu counters: it springs up out of its anchor.
std::shared_ptr<engine::AnimatorController> Rise() {
    auto clip = std::make_shared<engine::AnimationClip>("Rise", 0.3f, engine::WrapMode::once);
    clip->AddPositionKey("TextXPoint", 0, {0, -8, 0}, engine::KeyInterpolation::smooth)
        .AddPositionKey("TextXPoint", 0.3f, {0, 30, 0}, engine::KeyInterpolation::smooth);
    clip->AddScaleKey("TextXPoint", 0, {0.7f, 0.7f, 1})
        .AddScaleKey("TextXPoint", 0.12f, {1.2f, 1.2f, 1})
        .AddScaleKey("TextXPoint", 0.3f, {1, 1, 1});
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Rise", clip);
    return c;
}

//-----------------------------------------------------------------------------
// [SECTION] Menu
//-----------------------------------------------------------------------------

void BuildMenu(Kit& k, engine::Transform* root, PageMainGame& page) {
    engine::RectTransform* menu = k.Full("ContainUIMenu", root);
    engine::Transform* m = &menu->gameObject()->transform();
    page.containUIMenu = menu->gameObject();

    // The whole screen under the buttons starts the run.
    auto* area = k.Full("TapToPlayArea", m)->gameObject()->AddComponent<engine::TouchArea>();
    area->onClick.AddOp(&page, "ClickPlayGame", engine::Value(true));

    // The language flag, top left.
    engine::Image* flagButton = k.Picture("ButtonLanguage", m, {0, 1}, {92, 92}, {66, -66}, "circle", kCream);
    flagButton->raycastTarget = true;
    auto* button = flagButton->gameObject()->AddComponent<engine::Button>();
    button->pressedScale = 0.92f;
    button->onClick.AddOp(&page, "ButtonLanguageClick");
    k.Picture("Ring", &flagButton->transform(), {0.5f, 0.5f}, {92, 92}, {}, "ring", kBlue);
    page.imageLanguage =
        k.Picture("Flag", &flagButton->transform(), {0.5f, 0.5f}, {58, 40}, {}, "flag9", Color::White());

    // The settings, under the flag.
    engine::Image* gear = k.Picture("ButtonSetting", m, {0, 1}, {92, 92}, {66, -170}, "circle", kCream);
    gear->raycastTarget = true;
    auto* gearButton = gear->gameObject()->AddComponent<engine::Button>();
    gearButton->pressedScale = 0.92f;
    gearButton->onClick.AddOp(&page, "ButtonSettingClick");
    k.Picture("Ring", &gear->transform(), {0.5f, 0.5f}, {92, 92}, {}, "ring", kBlue);
    k.Picture("Gear", &gear->transform(), {0.5f, 0.5f}, {60, 60}, {}, "gear", kBlue);

    // The privacy policy, top right under the wallet: the ad layer's button opens its panel.
    engine::Image* privacy = k.Picture("ButtonPrivacy", m, {1, 1}, {92, 92}, {-66, -170}, "circle", kCream);
    privacy->raycastTarget = true;
    privacy->gameObject()->AddComponent<engine::Button>()->pressedScale = 0.92f;
    k.Picture("Ring", &privacy->transform(), {0.5f, 0.5f}, {92, 92}, {}, "ring", kBlue);
    k.Label("Text", &privacy->transform(), {0.5f, 0.5f}, {80, 80}, {}, k.digits, 52, kBlue,
            TextAnchor::middleCenter, "i");
    privacy->gameObject()->AddComponent<TavoBtn>()->btnType = TavoBtn::BtnType::PRIVACY;

    // The leaderboard, under the privacy button (the shop has the left column).
    engine::Image* ranking = k.Picture("ButtonTopRun", m, {1, 1}, {92, 92}, {-66, -274}, "circle", kCream);
    ranking->raycastTarget = true;
    auto* rankingButton = ranking->gameObject()->AddComponent<engine::Button>();
    rankingButton->pressedScale = 0.92f;
    rankingButton->onClick.AddOp(&page, "ButtonTopRunClick");
    k.Picture("Ring", &ranking->transform(), {0.5f, 0.5f}, {92, 92}, {}, "ring", kBlue);
    k.Picture("Trophy", &ranking->transform(), {0.5f, 0.5f}, {64, 64}, {}, "trophy", Color::White());

    // The wallet: coins, keys and hoverboards, each a chip along the top.
    page.textTotalCoins = k.Chip("Coins", m, {0, 1}, {196, 66}, {240, -66}, "coin", kGold);
    page.textKey = k.Chip("Keys", m, {0, 1}, {160, 66}, {428, -66}, "key", Color::White());
    page.textSkis = k.Chip("Hoverboards", m, {0, 1}, {160, 66}, {600, -66}, "hoverboard", Color::White());
    page.parentKey = k.Node("EffectKeys", page.textKey->transform().parent(), {0.5f, 0}, {120, 50}, {10, -34})
                         ->gameObject();
    page.parentSkis =
        k.Node("EffectHoverboards", page.textSkis->transform().parent(), {0.5f, 0}, {120, 50}, {10, -34})
            ->gameObject();

    // The best score under the wallet.
    engine::Image* best = k.Picture("BestScore", m, {0.5f, 1}, {400, 76}, {0, -160}, "pill", kChip);
    k.Picture("Icon", &best->transform(), {0, 0.5f}, {84, 84}, {34, 4}, "trophy", Color::White());
    page.textBestLabel =
        k.Label("Label", &best->transform(), {0, 0.5f}, {130, 60}, {148, 0}, k.words, 28, kCream,
                TextAnchor::middleLeft, AllLanguages::playHighScore[kDefaultLanguage]);
    page.textTotalScore = k.Label("Value", &best->transform(), {1, 0.5f}, {170, 60}, {-104, 0}, k.digits, 38,
                                  kGold, TextAnchor::middleRight, "0");

    // The title over the sky.
    engine::Transform* title =
        &k.Node("Title", m, {0.5f, 1}, {680, 150}, {0, -300})->gameObject()->transform();
    title->SetLocalEulerAngles({0, 0, 3});
    engine::Text* name = k.Shadowed("Name", title, {0.5f, 0.5f}, {680, 150}, {}, k.digits, 104,
                                    Color::White(), build::kGameName);
    // Sunlit gold at the top of the letters, warm orange at their feet.
    auto* gradient = name->gameObject()->AddComponent<Gradient>();
    gradient->StartColor = {255, 226, 84, 255};
    gradient->EndColor = {255, 138, 31, 255};

    // The call to play, breathing at the bottom.
    engine::Image* call = k.Picture("TapToPlay", m, {0.5f, 0}, {500, 104}, {0, 250}, "button", kOrange);
    Animate(call->gameObject(), Pulse());
    k.Picture("Play", &call->transform(), {0, 0.5f}, {60, 60}, {62, 4}, "play", Color::White());
    page.textTapToPlay = k.Label("Text", &call->transform(), {0.5f, 0.5f}, {360, 80}, {34, 4}, k.words, 44,
                                 Color::White(), TextAnchor::middleCenter);
}

//-----------------------------------------------------------------------------
// [SECTION] Run display
//-----------------------------------------------------------------------------

void BuildRunDisplay(Kit& k, engine::Transform* root, PageMainGame& page) {
    engine::RectTransform* play = k.Full("ContainUIPlay", root);
    engine::Transform* p = &play->gameObject()->transform();
    page.containUIPlay = play->gameObject();

    // Score top right, the multiplier beside it, the run's coins beneath.
    engine::Image* score = k.Picture("Score", p, {1, 1}, {300, 80}, {-176, -64}, "pill", kChip);
    page.textScorePlay = k.Label("Text", &score->transform(), {0.5f, 0.5f}, {270, 70}, {0, 2}, k.digits, 50,
                                 Color::White(), TextAnchor::middleCenter, "0000000");
    // The multiplier sits under the score, left of the coins: the rival pill has the top left to
    // itself on the narrowest screen.
    engine::Image* multiplier = k.Picture("Multiplier", p, {1, 1}, {84, 84}, {-312, -152}, "circle", kOrange);
    page.textXPointPlay = k.Label("Text", &multiplier->transform(), {0.5f, 0.5f}, {76, 60}, {0, 2}, k.digits,
                                  36, Color::White(), TextAnchor::middleCenter, "x1");
    page.textCoinPlay = k.Chip("Coins", p, {1, 1}, {220, 64}, {-136, -152}, "coin", kGold, 36);

    // The score to beat, top left: whose it is, and how far off.
    engine::Image* beat = k.Picture("PanelHighScoreNow", p, {0, 1}, {300, 100}, {170, -74}, "pill", kChip);
    engine::Transform* b = &beat->transform();
    k.Picture("Frame", b, {0, 0.5f}, {84, 84}, {50, 0}, "circle", kCream);
    k.Picture("Avatar", b, {0, 0.5f}, {64, 64}, {50, 0}, "character", kBlue);
    engine::Text* heading = k.Label("TextHighScore", b, {0, 0.5f}, {190, 36}, {199, 20}, k.words, 24, kCream,
                                    TextAnchor::middleLeft);
    // The number is what the run still lacks of the score to beat, said so in the language's
    // words round it ("83 TO GO"): a gap, not a score.
    auto* gap = beat->gameObject()->AddComponent<RivalGapLine>();
    gap->textBefore = k.Label("GapBefore", b, {0, 0.5f}, {190, 40}, {199, -18}, k.words, 24, kCream,
                              TextAnchor::middleLeft);
    page.textHighScore = k.Label("Distance", b, {0, 0.5f}, {190, 48}, {199, -18}, k.digits, 38, kGold,
                                 TextAnchor::middleLeft, "0");
    gap->textNumber = page.textHighScore;
    gap->textHeading = heading;
    gap->textAfter =
        k.Label("GapAfter", b, {0, 0.5f}, {190, 40}, {199, -18}, k.words, 24, kCream, TextAnchor::middleLeft);
    page.panelHighScoreNow = beat->gameObject();
    beat->gameObject()->SetActive(false);

    // Where the rival-passed effect pops up, and its template.
    engine::RectTransform* passed = k.Node("ContainEffectAvatar", p, {0.5f, 1}, {10, 10}, {0, -300});
    engine::RectTransform* effect = k.Node("EffectAvatar", nullptr, {0.5f, 0.5f}, {360, 110}, {}, true);
    engine::Transform* e = &effect->gameObject()->transform();
    k.Picture("Back", e, {0.5f, 0.5f}, {360, 110}, {}, "pill", Color::Hex(0x1b8f4a, 0.9f));
    k.Picture("Avatar", e, {0, 0.5f}, {80, 80}, {58, 0}, "character", Color::White());
    k.Label("TextHighScore", e, {0, 0.5f}, {240, 70}, {220, 0}, k.words, 34, Color::White(),
            TextAnchor::middleLeft);
    Animate(effect->gameObject(), Pop("", true));
    if (auto* track = page.gameObject()->GetComponent<TerrainController>()) {
        track->effectAvatar = effect->gameObject();
        track->containEffectAvatar = passed->gameObject();
    }

    // The pause button, under the score to beat.
    engine::Image* pause = k.Picture("ButtonPause", p, {0, 1}, {92, 92}, {66, -180}, "circle", kCream);
    pause->raycastTarget = true;
    auto* pauseButton = pause->gameObject()->AddComponent<engine::Button>();
    pauseButton->pressedScale = 0.92f;
    pauseButton->onClick.AddOp(&page, "ButtonPauseGameClick");
    k.Picture("Ring", &pause->transform(), {0.5f, 0.5f}, {92, 92}, {}, "ring", kBlue);
    k.Picture("Icon", &pause->transform(), {0.5f, 0.5f}, {54, 54}, {}, "pause", kBlue);

    // The guided first run: what to do, an arrow showing it, the head-start hint.
    engine::Image* guide = k.Picture("PanelGameGuide", p, {0.5f, 0}, {620, 128}, {0, 330}, "pill", kChip);
    engine::Transform* g = &guide->transform();
    k.Label("TextGuide", g, {0.5f, 0.5f}, {580, 100}, {0, 2}, k.words, 38, Color::White(),
            TextAnchor::middleCenter);
    engine::Image* arrow = k.Picture("ArrowGuide", g, {0.5f, 1}, {150, 150}, {0, 120}, "back", kGold);
    Animate(arrow->gameObject(), Pulse());
    // A fingertip slides the way the arrow points, over and over: the swipe to make. It turns and
    // hides with the arrow.
    engine::Image* hand = k.Picture("Hand", &arrow->transform(), {0.5f, 0.5f}, {78, 78}, {60, -70}, "circle",
                                    Color::Hex(0xffffff, 0.92f));
    k.Picture("Rim", &hand->transform(), {0.5f, 0.5f}, {78, 78}, {}, "ring", kBlue);
    Animate(hand->gameObject(), Slide());
    k.Picture("IconItemBuy", g, {0, 0.5f}, {96, 96}, {-40, 0}, "rocket", Color::White());
    page.panelGameGuide = guide->gameObject();
    guide->gameObject()->SetActive(false);

    // Containers the run's buttons and timer panels go into, left and right.
    page.containButtonBuy = k.Node("ContainButtonBuy", p, {0, 0.5f}, {160, 400}, {100, -100})->gameObject();
    page.containMesItems = k.Node("ContainMesItems", p, {0.5f, 0.5f}, {10, 10}, {0, 200})->gameObject();
    page.containEffectAddPoint =
        k.Node("ContainEffectAddPoint", p, {0.5f, 0.5f}, {10, 10}, {0, 120})->gameObject();

    // The "+n" effect of the counters.
    engine::RectTransform* add = k.Node("EffectAddPoint", nullptr, {0.5f, 0.5f}, {140, 56}, {}, true);
    k.Label("TextXPoint", &add->gameObject()->transform(), {0.5f, 0.5f}, {140, 56}, {}, k.digits, 36, kGold,
            TextAnchor::middleCenter);
    Animate(add->gameObject(), Rise());
    page.panelEffectAddPoint = add->gameObject();

    BuildRunDisplayItems(page, p, k.sprites, k.digits);

    // The mission's progress under the coins: the item's icon and "collected/required".
    engine::Image* mission = k.Picture("PanelMissions", p, {1, 1}, {220, 70}, {-136, -236}, "pill", kChip);
    k.Picture("IconMissions", &mission->transform(), {0, 0.5f}, {64, 64}, {40, 0}, "star", Color::White());
    engine::RectTransform* missionText =
        k.Node("TextMissions", &mission->transform(), {0, 0.5f}, {140, 60}, {140, 0});
    k.Label("TextMissions", &missionText->gameObject()->transform(), {0.5f, 0.5f}, {140, 60}, {}, k.digits,
            34, Color::White(), TextAnchor::middleCenter, "0/0");
    page.panelMissions = mission->gameObject();
    mission->gameObject()->SetActive(false);

    // The letters of the day's word, lit as they are collected.
    engine::Image* letters = k.Picture("PanelChallenge", p, {0.5f, 1}, {420, 96}, {0, -330}, "pill", kCream);
    engine::RectTransform* row = k.Node("Content", &letters->transform(), {0.5f, 0.5f}, {400, 84}, {});
    auto* rowLayout = row->gameObject()->AddComponent<engine::HorizontalLayout>();
    rowLayout->spacing = 6;
    rowLayout->childAlignment = TextAnchor::middleCenter;
    k.Label("Text", &row->gameObject()->transform(), {0, 0.5f}, {56, 80}, {}, k.digits, 60,
            Color{0, 40 / 255.0f, 70 / 255.0f, 1}, TextAnchor::middleCenter, "A");
    page.panelChallenge = letters->gameObject();
    letters->gameObject()->SetActive(false);

    // The reward of a mission or a challenge: its second child holds the icon, the amount, the title.
    engine::RectTransform* bonus = k.Node("PanelBonus", p, {0.5f, 0.5f}, {360, 150}, {0, 180});
    k.Node("Glow", &bonus->gameObject()->transform(), {0.5f, 0.5f}, {10, 10}, {});
    engine::Image* card =
        k.Picture("Card", &bonus->gameObject()->transform(), {0.5f, 0.5f}, {360, 150}, {}, "panel", kCream);
    k.Picture("Icon", &card->transform(), {0, 0.5f}, {96, 96}, {70, -10}, "coin", Color::White());
    k.Label("Amount", &card->transform(), {0, 0.5f}, {200, 80}, {220, -10}, k.digits, 56, kInk,
            TextAnchor::middleLeft, "x0");
    k.Label("Title", &card->transform(), {0.5f, 1}, {320, 40}, {0, -26}, k.words, 28, kInk,
            TextAnchor::middleCenter);
    Animate(bonus->gameObject(), Pop("Card", true, 0.3f));
    page.panelBonus = bonus->gameObject();
    bonus->gameObject()->SetActive(false);
}

} // namespace

void BuildMainPage(PageMainGame& page) {
    Kit k;
    // The main page's canvas hides with its container when another page shows; the notices and
    // the developers' overlay stand above every page on a canvas of their own.
    engine::GameObject* container = page.containMainGame.Get();
    engine::GameObject* canvas =
        k.engine.CreateObject("MainCanvas", container ? &container->transform() : nullptr);
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::Transform* root = &canvas->transform();
    // Drawn in this order: the run display under the menu, the dialogs on top.
    BuildRunDisplay(k, root, page);
    BuildMenu(k, root, page);
    BuildRunDialogs(root, k.sprites, page);
    BuildMultiplayer(page, root);
    page.mesSetting = BuildSettingsDialog(root, k.sprites, page);
    page.mesRate = BuildRateDialog(root, k.sprites);
    // The language list opens over the settings and refreshes them after a choice.
    page.listLanguageBox = BuildListLanguageDialog(root, k.sprites);
    if (auto* list = page.listLanguageBox->GetComponent<MessageListLanguage>())
        list->settingBox = page.mesSetting;
    if (auto* setting = page.mesSetting->GetComponent<MessageSetting>())
        setting->listLanguages = page.listLanguageBox;
    if (auto* navigator = page.mesSetting->GetComponent<DialogNavigator>())
        navigator->coveredBy = page.listLanguageBox;
    // The list is chosen from with the arrows or a controller too.
    auto* listNavigator = page.listLanguageBox->AddComponent<DialogNavigator>();
    if (engine::GameObject* scroll = page.listLanguageBox->FindChild("Scroll"))
        listNavigator->scroll = scroll->GetComponent<engine::ScrollView>();
    BuildShopMenuParts(page, &page.containUIMenu->transform(), root);
    BuildGoalsParts(page, &page.containUIMenu->transform(), root);
    engine::GameObject* overlay = k.engine.CreateObject("OverlayCanvas");
    overlay->AddComponent<engine::RectTransform>();
    overlay->AddComponent<engine::Canvas>()->sortingOrder = 10;
    engine::Transform* top = &overlay->transform();
    BuildSaveNotice(top, k.sprites);
    BuildDebugOverlay(top);
    BuildRunHold(top);
}

} // namespace game
