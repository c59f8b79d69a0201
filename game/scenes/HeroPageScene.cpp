// The characters and hoverboards page as a scene editor would save it: the page camera over a
// stage of its own (high above the track and away from the mystery box's) where the large model
// stands, the wallet and best score at the top, the two tabs, each tab's description, buy/choose
// button and list of entries, Home, Play and the leaderboard at the bottom.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/flow/DialogNavigator.h"
#include "game/flow/EffectUpScore.h"
#include "game/runner/GameLayers.h"
#include "game/runner/HeroController.h"
#include "game/scenes/PageKit.h"
#include "game/scenes/ShopScenes.h"
#include "game/shop/PageConstructHero.h"
#include "game/shop/SaleBadge.h"
#include "game/state/Modules.h"

namespace game {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vec2;
using engine::Vec3;
using namespace kit;

constexpr Vec3 kHeroStage{0, 800, 0};
constexpr float kEntryWidth = 132, kEntrySpacing = 14;

/// One list entry: its face, the sale badge (child 0), the thumbnail picture, the number, the
/// price or the owned tick. `op` is the page's message the entry sends.
engine::GameObject* EntryTemplate(PageKit& k, const char* name, const char* op, bool board) {
    engine::RectTransform* rect = k.Node(name, nullptr, {0, 0.5f}, {kEntryWidth, 150}, {}, true);
    engine::GameObject* go = rect->gameObject();
    auto* face = go->AddComponent<engine::Image>();
    face->sprite = k.sprites.Get("panel");
    face->type = engine::ImageType::sliced;
    auto* click = go->AddComponent<ChangeImageClick>();
    click->face = face;
    click->colorOriginButton = kCream;
    click->colorFontButton = kGold;
    k.ButtonFace(face, click, "ButtonClick", engine::Value(op));
    engine::Transform* t = &go->transform();
    k.Picture("Sale", t, {1, 1}, {48, 48}, {-20, -20}, "star", Color{1, 1, 1, 0})
        ->gameObject()
        ->AddComponent<SaleBadge>()
        ->board = board;
    k.Picture("Thumb", t, {0.5f, 1}, {112, 112}, {0, -58}, nullptr, Color{1, 1, 1, 0});
    k.Label("Number", t, {0, 1}, {40, 40}, {24, -24}, k.digits, 30, kInk, TextAnchor::middleCenter, "1");
    engine::Image* price = k.Picture("Price", t, {0.5f, 0}, {120, 40}, {0, 28}, "pill", kChip);
    k.Picture("Coin", &price->transform(), {0, 0.5f}, {32, 32}, {18, 0}, "coin", Color::White());
    k.Label("Value", &price->transform(), {0, 0.5f}, {84, 36}, {76, 0}, k.digits, 24, kGold,
            TextAnchor::middleCenter, "0");
    k.Picture("Owned", t, {0.5f, 0}, {44, 44}, {0, 28}, "check", kGreen);
    return go;
}

struct TabParts {
    engine::GameObject* panel;
    engine::Text* note;
    engine::Text* value;
    engine::RectTransform* content;
    engine::ScrollView* scroll;
};

TabParts Tab(PageKit& k, engine::Transform* root, PageConstructHero& page, const char* name,
             const char* buyOp, bool board) {
    engine::RectTransform* panel = k.Full(name, root);
    engine::Transform* p = &panel->gameObject()->transform();
    // The badge beside the large model follows the entry it shows.
    auto* sale = k.Picture(board ? "IconSkisSale" : "IconHeroSale", p, {0.5f, 0}, {112, 112}, {210, 1010},
                           "star", Color{1, 1, 1, 0})
                     ->gameObject()
                     ->AddComponent<SaleBadge>();
    sale->board = board;
    sale->page = &page;
    engine::Image* noteBack = k.Picture("Note", p, {0.5f, 0}, {640, 96}, {0, 610}, "pill", kChip);
    engine::Text* note = k.Label("Text", &noteBack->transform(), {0.5f, 0.5f}, {600, 86}, {}, k.words, 26,
                                 kCream, TextAnchor::middleCenter);
    note->horizontalOverflow = false;
    engine::Image* buy = k.Picture("ButtonCoin", p, {0.5f, 0}, {320, 100}, {0, 490}, "button", kGreen);
    k.ButtonFace(buy, &page, buyOp);
    engine::Text* value = k.Label("Text", &buy->transform(), {0.5f, 0.5f}, {300, 80}, {0, 4}, k.words, 38,
                                  Color::White(), TextAnchor::middleCenter, "10000");
    engine::RectTransform* strip = k.Node("List", p, {0.5f, 0}, {720, 180}, {0, 320});
    engine::ScrollView* scroll = nullptr;
    engine::RectTransform* content =
        k.ScrollList(&strip->gameObject()->transform(), 20, 0, 20, 0, kEntrySpacing, &scroll, true);
    return {panel->gameObject(), note, value, content, scroll};
}

engine::Text* TabButton(PageKit& k, engine::Transform* root, const char* name, float x, Color color,
                        PageConstructHero& page, const char* op) {
    engine::Image* tab = k.Picture(name, root, {0.5f, 1}, {330, 100}, {x, -172}, "button", color);
    k.ButtonFace(tab, &page, op, engine::Value(true));
    return k.Label("Text", &tab->transform(), {0.5f, 0.5f}, {300, 76}, {0, 4}, k.words, 38, Color::White(),
                   TextAnchor::middleCenter);
}

/// The camera of one thumbnail: close on its stand, drawing only the thumbnails' layer, over a
/// see-through background so the entry's face shows round the model.
engine::GameObject* ThumbCamera(PageKit& k, const char* name, Vec3 local, Vec3 angles, float fieldOfView) {
    engine::GameObject* go = k.engine.CreateTemplate(name);
    go->transform().SetLocalPosition(local);
    go->transform().SetLocalEulerAngles(angles);
    auto* camera = go->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClear::solidColor;
    camera->backgroundColor = Color{kCream.r, kCream.g, kCream.b, 0};
    camera->cullingMask = engine::LayerMask::GetMask({GameLayers::kThumb});
    camera->fieldOfView = fieldOfView;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 20;
    return go;
}

/// Far above the page's own stage, where no other camera looks: a row of stands per list.
void BuildThumbnailStands(PageKit& k, engine::GameObject& container, PageConstructHero& page) {
    engine::GameObject* stage = k.engine.CreateObject("ThumbStage", &container.transform());
    stage->transform().SetLocalPosition({0, 400, 0});
    page.thumbStandsHero = k.engine.CreateObject("ThumbsHero", &stage->transform());
    engine::GameObject* boards = k.engine.CreateObject("ThumbsSkis", &stage->transform());
    boards->transform().SetLocalPosition({0, 0, 40});
    page.thumbStandsSkis = boards;
    page.thumbCameraHero = ThumbCamera(k, "ThumbCameraHero", {0, 1.15f, -5.0f}, {0, 0, 0}, 30);
    page.thumbCameraSkis = ThumbCamera(k, "ThumbCameraSkis", {0, 0, -4.6f}, {0, 0, 0}, 30);
    page.pointShowThumHero = {0, 0, 0};
    page.pointShowThumSkis = {0, 0, 0};
    page.scaleShowThumHero = page.scaleShowThumSkis = {1, 1, 1};
}

} // namespace

engine::GameObject* BuildHeroPage() {
    PageKit k;
    engine::GameObject* container = k.engine.CreateObject("ContainHeroConstruct");
    container->transform().SetPosition(kHeroStage);
    engine::GameObject* cameraObject = k.engine.CreateObject("MainCamera", &container->transform());
    cameraObject->transform().SetLocalPosition({0, 0.9f, -8.5f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClear::solidColor;
    camera->backgroundColor = Color::Hex(0x2a62b8);
    camera->cullingMask = engine::LayerMask::GetMask({GameLayers::kHero});
    camera->fieldOfView = 50;
    auto* page = cameraObject->AddComponent<PageConstructHero>();
    page->pointShowHero = kHeroStage + Vec3{0, 1.1f, 0};
    // The rider leans towards the camera: a little lower and further back, so the head clears the
    // tabs and the board clears the description.
    page->pointShowSkis = kHeroStage + Vec3{0, 1.0f, 0.9f};
    page->scaleShowHero = page->scaleShowSkis = {1, 1, 1};
    page->entryWidth = kEntryWidth + kEntrySpacing;
    // The voices, "audioHero" + id, in catalogue order (a character without one is silent).
    page->audioSource = cameraObject->AddComponent<engine::AudioSource>();
    const engine::SoundBank voices = engine::SoundBank::Load("sounds/sounds.json", "audioHero");
    for (const auto& ref : Modules.listHeroUse) {
        const engine::GameObject* t = ref.Get();
        const HeroController* h = t ? t->GetComponent<HeroController>() : nullptr;
        page->audioHero.push_back(h ? voices.Get("audioHero" + h->idHero) : nullptr);
    }

    engine::Transform* root = PageCanvas(container, "HeroCanvas", Color{0, 0, 0, 0});
    page->textCoin = k.Chip("Coins", root, {0, 1}, {196, 66}, {112, -66}, "coin", kGold);
    page->textKey = k.Chip("Keys", root, {0, 1}, {160, 66}, {300, -66}, "key", Color::White());
    page->textSkis = k.Chip("Hoverboards", root, {0, 1}, {160, 66}, {470, -66}, "hoverboard", Color::White());
    engine::Image* best = k.Picture("BestScore", root, {1, 1}, {150, 66}, {-82, -66}, "pill", kChip);
    k.Picture("Icon", &best->transform(), {0, 0.5f}, {60, 60}, {30, 2}, "trophy", Color::White());
    page->textHighScore = k.Label("Value", &best->transform(), {1, 0.5f}, {86, 56}, {-50, 0}, k.digits, 30,
                                  kGold, TextAnchor::middleRight, "0");
    page->textHighScore->gameObject()->AddComponent<EffectUpScore>();

    page->textCharactersA = TabButton(k, root, "TabHero", -170, kOrange, *page, "ButtonBuyHeroClick");
    page->textHoverboardA = TabButton(k, root, "TabSkis", 170, kBlue, *page, "ButtonBuySkisClick");

    const TabParts hero = Tab(k, root, *page, "PanelBuyHero", "ButtonCoinHeroClick", false);
    page->panelBuyHero = hero.panel;
    page->textNoteHero = hero.note;
    page->textValueHero = hero.value;
    page->contentHero = hero.content;
    const TabParts skis = Tab(k, root, *page, "PanelBuySkis", "ButtonCoinSkisClick", true);
    page->panelBuySkis = skis.panel;
    page->textNoteSkis = skis.note;
    page->textValueSkis = skis.value;
    page->contentSkis = skis.content;
    skis.panel->SetActive(false);
    page->itemTempHero = EntryTemplate(k, "ItemHero", "ButtonHeroClick", false);
    page->itemTempSkis = EntryTemplate(k, "ItemSkis", "ButtonSkisClick", true);
    BuildThumbnailStands(k, *container, *page);

    k.RoundButton("ButtonHome", root, {0, 0}, {90, 90}, "home", page, "ButtonGoHomeClick");
    engine::Image* play = k.Picture("ButtonPlay", root, {0.5f, 0}, {340, 112}, {0, 90}, "button", kOrange);
    k.ButtonFace(play, page, "ButtonPlayClick");
    k.Picture("Icon", &play->transform(), {0, 0.5f}, {60, 60}, {56, 4}, "play", Color::White());
    page->textPlay = k.Label("Text", &play->transform(), {0.5f, 0.5f}, {220, 80}, {30, 4}, k.words, 44,
                             Color::White(), TextAnchor::middleCenter);
    k.RoundButton("ButtonRank", root, {1, 0}, {-90, 90}, "leaderboard", page, "ButtonRankClick");

    // Arrows/Tab move between the buttons and the entries, Enter presses the one in focus.
    root->gameObject()->AddComponent<DialogNavigator>();
    container->SetActive(false);
    return container;
}

} // namespace game
