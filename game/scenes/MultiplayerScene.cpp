// The multiplayer parts of the main page, as a scene editor would save them.
#include "game/scenes/MultiplayerScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/flow/DialogNavigator.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/online/ButtonRoom.h"
#include "game/online/MessageResultOnline.h"
#include "game/online/RoomNetwork.h"
#include "game/online/RunEffectViewEnemy.h"
#include "game/scenes/PageKit.h"

namespace game {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vec2;

// Builds the online-race interface onto an already built main page and stores each part's
// references in the page or in the component that drives it. BuildMultiplayer makes one PageKit
// and hands it to four builders: the menu button and duel panel hang under containers the page
// already holds, while the two dialogs hang under the canvas root, each on a dimming Backdrop.
// Taps reach their components as operation names bound through ButtonFace. The duel panel, both
// dialogs and the pose holder are left inactive.
constexpr Color kBackdrop{0.02f, 0.04f, 0.10f, 0.62f};
constexpr Color kWin = Color::Hex(0x27ae60);
constexpr Color kLose = Color::Hex(0xe0453a);
// Each name adds one row to the room dialog. Rows are 124 apart starting 250 below the card's top,
// so a fourth would be centred at 622 and run into the status line, centred at 650 on the 720-high
// card.
constexpr const char* kRooms[] = {"Room1", "Room2", "Room3"};

// Returns the full-screen object itself, not the card that goes on it, so switching that one
// object shows or hides the shade and the whole dialog together.
engine::GameObject* Backdrop(PageKit& k, const char* name, engine::Transform* root) {
    engine::RectTransform* box = k.Full(name, root);
    auto* shade = box->gameObject()->AddComponent<engine::Image>();
    shade->color = kBackdrop;
    shade->raycastTarget = true; // the run or the menu underneath takes no taps meanwhile
    return box->gameObject();
}

// Without a menu container the page simply gets no online button. The operation is bound by its
// name as text, so renaming it in the page must be matched here by hand.
void BuildMenuButton(PageKit& k, PageMainGame& page) {
    engine::GameObject* menu = page.containUIMenu.Get();
    if (!menu) return;
    // Under the leaderboard's trophy, in the right-hand column.
    engine::Image* face =
        k.Picture("ButtonOnline", &menu->transform(), {1, 1}, {92, 92}, {-66, -378}, "circle", kit::kCream);
    // ButtonFace has already set a pressed scale of 0.94; this face shrinks a little more.
    k.ButtonFace(face, &page, "ButtonOnlineClick")->pressedScale = 0.92f;
    k.Picture("Ring", &face->transform(), {0.5f, 0.5f}, {92, 92}, {}, "ring", kit::kBlue);
    k.Picture("Icon", &face->transform(), {0.5f, 0.5f}, {60, 60}, {}, "character", kit::kBlue);
}

RoomNetwork* BuildRoomDialog(PageKit& k, PageMainGame& page, engine::Transform* root) {
    engine::GameObject* box = Backdrop(k, "FindOpponentsBox", root);
    engine::Transform* b = &box->transform();
    engine::Image* card = k.Picture("Card", b, {0.5f, 0.5f}, {600, 720}, {0, 20}, "panel", kit::kCream);
    card->raycastTarget = true;
    engine::Transform* c = &card->transform();
    engine::Image* header = k.Picture("Header", c, {0.5f, 1}, {576, 108}, {0, -66}, "panel", kit::kBlue);
    page.textFindOpponents = k.Label("Title", &header->transform(), {0.5f, 0.5f}, {440, 84}, {0, 2}, k.words,
                                     42, Color::White(), TextAnchor::middleCenter);

    // The network object has no parent and stays outside the box, so hiding the dialog does not
    // deactivate RoomNetwork along with it.
    engine::GameObject* manager = k.engine.CreateObject("NetworkManager");
    auto* network = manager->AddComponent<RoomNetwork>();
    network->roomBox = box;
    k.Label("Choose", c, {0.5f, 1}, {520, 50}, {0, -160}, k.words, 30, kit::kInk, TextAnchor::middleCenter,
            AllLanguages::menuOnline[kDefaultLanguage]);
    float y = -250;
    for (const char* room : kRooms) {
        engine::Image* face = k.Picture(room, c, {0.5f, 1}, {420, 100}, {0, y}, "button", kit::kOrange);
        auto* button = face->gameObject()->AddComponent<ButtonRoom>();
        // One string serves as the object's name, the room name given to the button and the text
        // the player reads, so changing an entry of kRooms changes all three.
        button->nameRoom = room;
        button->networkManagerBox = manager;
        k.ButtonFace(face, button, "ClickButton");
        k.Picture("Icon", &face->transform(), {0, 0.5f}, {64, 64}, {56, 3}, "character", Color::White());
        k.Label("Text", &face->transform(), {0.5f, 0.5f}, {300, 70}, {30, 3}, k.digits, 40, Color::White(),
                TextAnchor::middleCenter, room);
        y -= 124;
    }
    // The label starts with no text; RoomNetwork holds it to report progress.
    network->textStatus = k.Label("Status", c, {0.5f, 0}, {520, 56}, {0, 70}, k.words, 30,
                                  Color::Hex(0x6b7391), TextAnchor::middleCenter);
    engine::Image* close = k.Picture("ButtonClose", c, {1, 1}, {96, 96}, {-30, -30}, "circle", kLose);
    k.ButtonFace(close, network, "ButtonCloseClick");
    k.Picture("Symbol", &close->transform(), {0.5f, 0.5f}, {56, 56}, {}, "close", Color::White());
    box->AddComponent<DialogNavigator>();
    page.findOpponentsBox = box;
    box->SetActive(false);
    return network;
}

// Does nothing when the run display is absent, in which case panelViewEnemy is not assigned here.
void BuildDuelPanel(PageKit& k, PageMainGame& page) {
    engine::GameObject* play = page.containUIPlay.Get();
    if (!play) return;
    // Centre top, under the score row: the rival's face and, at the end, the result over it.
    engine::Image* back =
        k.Picture("PanelViewEnemy", &play->transform(), {0.5f, 1}, {440, 132}, {0, -268}, "pill", kit::kChip);
    engine::Transform* p = &back->transform();
    auto* view = back->gameObject()->AddComponent<RunEffectViewEnemy>();
    view->colorWin = kWin;
    view->colorLose = kLose;
    k.Picture("Frame", p, {0, 0.5f}, {104, 104}, {66, 0}, "circle", kit::kCream);
    view->avatarEnemy = k.Picture("Avatar", p, {0, 0.5f}, {80, 80}, {66, 0}, "character", kit::kBlue);
    // The mark starts without a sprite. The view holds both the win and the lose sprite, along
    // with the matching colours, so the result can be chosen when the race ends.
    view->imageCheck = k.Picture("Check", p, {0, 0.5f}, {52, 52}, {106, -36}, nullptr, Color::White());
    view->spriteWin = k.sprites.Get("check");
    view->spriteLose = k.sprites.Get("close");
    view->imageLoading =
        k.Picture("Loading", p, {1, 0.5f}, {72, 72}, {-60, 0}, "ring", kit::kGold)->gameObject();
    // Both left-aligned labels start at the same x, counting positions from their centres: 196 -
    // 60 for this one and 211 - 75 for the name below, each 136.
    k.Label("Versus", p, {0, 0.5f}, {120, 44}, {196, 26}, k.digits, 40, kit::kGold, TextAnchor::middleLeft,
            "VS");
    view->textNameEnemy = k.Label("NameEnemy", p, {0, 0.5f}, {150, 40}, {211, -24}, k.words, 28, kit::kCream,
                                  TextAnchor::middleLeft);
    view->textMessage = k.Label("TextMessage", p, {1, 0.5f}, {170, 120}, {-95, 0}, k.digits, 44,
                                Color::White(), TextAnchor::middleCenter);
    page.panelViewEnemy = back->gameObject();
    back->gameObject()->SetActive(false);
}

// The pose holder and the dialog box are separate children of the root, both inactive at first, so
// activating one does not bring up the other.
void BuildResultDialog(PageKit& k, PageMainGame& page, engine::Transform* root) {
    // Where the runner's win or loss pose stands while the dialog shows.
    engine::RectTransform* models = k.Node("ParentResultOnline", root, {0.5f, 0.5f}, {10, 10}, {0, 0});
    page.parentResultOnline = models->gameObject();
    models->gameObject()->SetActive(false);

    engine::GameObject* box = Backdrop(k, "ResultOnlineBox", root);
    engine::Transform* b = &box->transform();
    engine::Image* card = k.Picture("Card", b, {0.5f, 0.5f}, {600, 700}, {0, 20}, "panel", kit::kCream);
    card->raycastTarget = true;
    engine::Transform* c = &card->transform();
    auto* dialog = box->AddComponent<MessageResultOnline>();
    engine::Image* header = k.Picture("Header", c, {0.5f, 1}, {576, 120}, {0, -72}, "panel", kit::kBlue);
    dialog->textResult = k.Label("Result", &header->transform(), {0.5f, 0.5f}, {520, 96}, {0, 2}, k.words, 56,
                                 Color::White(), TextAnchor::middleCenter);
    // The glow shares the trophy's centre and, at 260 against 150, shows 55 units past it on each
    // side.
    k.Picture("Glow", c, {0.5f, 1}, {260, 260}, {0, -260}, "glow", Color::Hex(0xffd23f, 0.6f));
    k.Picture("Trophy", c, {0.5f, 1}, {150, 150}, {0, -260}, "trophy", Color::White());
    dialog->textScore = k.Label("Score", c, {0.5f, 0.5f}, {500, 90}, {0, -30}, k.digits, 76, kit::kInk,
                                TextAnchor::middleCenter, "0");
    dialog->textTitle = k.Label("Milestone", c, {0.5f, 0.5f}, {520, 54}, {0, -104}, k.words, 34,
                                Color::Hex(0x6b7391), TextAnchor::middleCenter);
    dialog->textBonus = k.Label("Bonus", c, {0.5f, 0.5f}, {520, 60}, {0, -160}, k.digits, 44,
                                Color::Hex(0xe0a100), TextAnchor::middleCenter);
    engine::Image* ok = k.Picture("ButtonOkay", c, {0.5f, 0}, {400, 100}, {0, 84}, "button", kit::kOrange);
    k.ButtonFace(ok, dialog, "ButtonOkayClick");
    k.Picture("Icon", &ok->transform(), {0, 0.5f}, {60, 60}, {52, 3}, "check", Color::White());
    // The button's caption is handed to the dialog empty, like the result, milestone and bonus
    // texts; the score alone starts as "0".
    dialog->textButOkay = k.Label("Text", &ok->transform(), {0.5f, 0.5f}, {280, 76}, {24, 3}, k.words, 40,
                                  Color::White(), TextAnchor::middleCenter);
    box->AddComponent<DialogNavigator>();
    page.resultOnlineBox = box;
    box->SetActive(false);
}

} // namespace

// The page's menu and play containers must be set before this call, because two of the builders
// look them up at once and skip their work when they find none.
void BuildMultiplayer(PageMainGame& page, engine::Transform* root) {
    PageKit k;
    BuildMenuButton(k, page);
    BuildDuelPanel(k, page);
    BuildRoomDialog(k, page, root);
    BuildResultDialog(k, page, root);
}

} // namespace game
