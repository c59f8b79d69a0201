// The menu's missions and challenge buttons and their dialogs, as a scene editor would save them:
// the controllers sit on the main page's object (always shown, so their requests run while the
// dialogs are closed), the dialogs on the main page's canvas.
#include "game/scenes/GoalsScene.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/DialogAnimation.h"
#include "game/flow/DialogNavigator.h"
#include "game/flow/PageMainGame.h"
#include "game/missions/DailyGoalDialog.h"
#include "game/scenes/PageKit.h"

namespace game {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vec2;
using namespace kit;

// The same value as the face of the letter models on the track, so the challenge word in the
// dialog has the colour of the letters to collect; change both together.
constexpr Color kPink = Color::Hex(0xff3d9a);

/// A pill button of the menu with an icon and a fixed label; returns the label.
engine::Text* GoalButton(PageKit& k, engine::Transform* menu, const char* name, Vec2 anchor, Vec2 position,
                         const char* icon, Color color, PageMainGame& page, const char* op) {
    // The icon is placed from the face's left edge, and the label sits 36 right of the centre to
    // leave space for it.
    engine::Image* face = k.Picture(name, menu, anchor, {250, 104}, position, "button", color);
    // The click is bound by name: `op` is a plain string that the compiler can't check, so
    // renaming the page's handler means changing the string passed in as well.
    k.ButtonFace(face, &page, op);
    k.Picture("Icon", &face->transform(), {0, 0.5f}, {70, 70}, {54, 4}, icon, Color::White());
    return k.Label("Text", &face->transform(), {0.5f, 0.5f}, {150, 70}, {36, 4}, k.words, 30, Color::White(),
                   TextAnchor::middleCenter);
}

/// The parts both dialogs share: backdrop, card, header with the title, close button, the
/// explanation, the note, the no-goal text and the apply/cancel button. Returns the card.
engine::Transform* DialogFrame(PageKit& k, engine::GameObject* box, DailyGoalDialog& dialog) {
    // The backdrop sits on the box's own object, which spans the canvas, so it dims the whole page
    // at 60% and is shown and hidden with the box.
    auto* backdrop = box->AddComponent<engine::Image>();
    backdrop->color = Color::Hex(0x050b1c, 0.6f);
    engine::Image* card =
        k.Picture("Card", &box->transform(), {0.5f, 0.5f}, {620, 780}, {0, 20}, "panel", kCream);
    // The card takes the pointer itself, so a press between its buttons stops here rather than
    // reaching what lies behind.
    card->raycastTarget = true;
    engine::Transform* c = &card->transform();
    engine::Image* header = k.Picture("Header", c, {0.5f, 1}, {596, 108}, {0, -66}, "panel", kBlue);
    // The controller lives on the page's object, not in this box, so each part it works with has
    // to be handed to it as a pointer here.
    dialog.messageBox = box;
    dialog.textTitle = k.Label("Title", &header->transform(), {0.5f, 0.5f}, {440, 90}, {0, 2}, k.words, 44,
                               Color::White(), TextAnchor::middleCenter);
    engine::Image* close =
        k.Picture("ButtonClose", c, {1, 1}, {96, 96}, {-58, -58}, "circle", Color::Hex(0xe5484d));
    k.Picture("Symbol", &close->transform(), {0.5f, 0.5f}, {60, 60}, {}, "close", Color::White());
    // Goes to the controller, not the page. Both dialogs can share this frame because the same
    // message names reach whichever controller was passed in.
    k.ButtonFace(close, &dialog, "ButtonCloseClick");
    dialog.textInfo =
        k.Label("Info", c, {0.5f, 1}, {540, 110}, {0, -190}, k.words, 28, kInk, TextAnchor::middleCenter);
    dialog.textInfo->horizontalOverflow = false;
    // Centred on the same point as the Content node below, so the two would overlap if both were
    // visible.
    dialog.textNoContent = k.Label("NoContent", c, {0.5f, 0.5f}, {520, 180}, {0, 20}, k.words, 34,
                                   Color::Hex(0x6b7391), TextAnchor::middleCenter);
    dialog.textNoContent->horizontalOverflow = false;
    dialog.textNote = k.Label("Note", c, {0.5f, 0}, {540, 90}, {0, 200}, k.words, 24, Color::Hex(0x6b7391),
                              TextAnchor::middleCenter);
    dialog.textNote->horizontalOverflow = false;
    engine::Image* button =
        k.Picture("ButtonApplyCancel", c, {0.5f, 0}, {420, 104}, {0, 86}, "button", dialog.colorApply);
    k.ButtonFace(button, &dialog, "ButtonApplyCancelClick");
    // The face and its label are both kept, since one button serves for apply and cancel.
    dialog.imageButApplyCancel = button;
    dialog.textApplyCancel = k.Label("Text", &button->transform(), {0.5f, 0.5f}, {380, 80}, {0, 4}, k.words,
                                     40, Color::White(), TextAnchor::middleCenter);
    // Left empty here; MissionContent or ChallengeContent fills it afterwards, finding it through
    // this pointer.
    dialog.parentContent = k.Node("Content", c, {0.5f, 0.5f}, {560, 220}, {0, 20})->gameObject();
    return c;
}

// Builds one complete dialog, except for its goal content, and leaves it hidden. `dialog` must
// already exist: the frame stores its parts in it, and the box keeps a pointer back to it.
engine::GameObject* DialogBox(PageKit& k, engine::Transform* canvas, const char* name,
                              DailyGoalDialog& dialog) {
    engine::GameObject* box = k.Full(name, canvas)->gameObject();
    DialogFrame(k, box, dialog);
    box->AddComponent<DailyGoalBox>()->controller = &dialog;
    box->AddComponent<DialogNavigator>();
    // "Card" is the name DialogFrame gives the panel; the two strings have to stay the same.
    box->AddComponent<engine::Animator>()->controller = DialogAnimator("Card");
    box->SetActive(false);
    return box;
}

/// What to collect and what it pays: the item's icon and count, an arrow, the reward's.
void MissionContent(PageKit& k, MissionsController& missions) {
    // Set by DialogFrame, so the dialog's box must have been built before this runs.
    engine::Transform* content = &missions.parentContent->transform();
    // The two plates mirror each other: 240 wide and centred 140 either side of the middle, they
    // reach from 20 to 260 on their side, within the 560 wide content node.
    engine::Image* need = k.Picture("Require", content, {0.5f, 0.5f}, {240, 200}, {-140, 0}, "panel", kSoft);
    // The gem, the coin and the "x0" counts are only starting values; the controller holds the
    // pictures and labels so that it can replace them.
    missions.iconRequire = k.Picture("IconRequire", &need->transform(), {0.5f, 0.5f}, {120, 120}, {0, 24},
                                     "gem", Color::White());
    missions.numRequire = k.Label("NumRequire", &need->transform(), {0.5f, 0}, {200, 60}, {0, 38}, k.digits,
                                  44, kInk, TextAnchor::middleCenter, "x0");
    k.Picture("Arrow", content, {0.5f, 0.5f}, {56, 56}, {0, 0}, "play", kOrange);
    engine::Image* pay = k.Picture("Result", content, {0.5f, 0.5f}, {240, 200}, {140, 0}, "panel", kSoft);
    missions.iconResult =
        k.Picture("IconResult", &pay->transform(), {0.5f, 0.5f}, {120, 120}, {0, 24}, "coin", Color::White());
    missions.numResult = k.Label("NumResult", &pay->transform(), {0.5f, 0}, {200, 60}, {0, 38}, k.digits, 44,
                                 Color::Hex(0xe0a100), TextAnchor::middleCenter, "x0");
}

// Fills the challenge dialog with a single plate for the word. Like MissionContent, it needs the
// parentContent that DialogFrame sets. The label starts without text.
void ChallengeContent(PageKit& k, ChallengeController& challenge) {
    engine::Transform* content = &challenge.parentContent->transform();
    engine::Image* plate = k.Picture("Word", content, {0.5f, 0.5f}, {520, 170}, {}, "panel", kSoft);
    challenge.textValueText = k.Label("TextValue", &plate->transform(), {0.5f, 0.5f}, {480, 140}, {0, 4},
                                      k.digits, 96, kPink, TextAnchor::middleCenter);
}

} // namespace

// Order matters: the controllers are added first because the dialogs store their parts in them,
// each box is built before its content because the content hangs from the box's Content node, and
// the initial state is applied last.
void BuildGoalsParts(PageMainGame& page, engine::Transform* menu, engine::Transform* canvas) {
    PageKit k;
    page.textButMission =
        GoalButton(k, menu, "ButtonMissions", {0, 0}, {150, 524}, "gem", kPink, page, "ButtonMissionsClick");
    // Mirrors the missions button: anchored to the opposite bottom corner, with the same height
    // and the x offset negated.
    page.textButChallenge = GoalButton(k, menu, "ButtonChallenge", {1, 0}, {-150, 524}, "star", kNight, page,
                                       "ButtonChallengeClick");
    engine::GameObject* owner = page.gameObject();
    auto* missions = owner->AddComponent<MissionsController>();
    auto* challenge = owner->AddComponent<ChallengeController>();
    page.missionsBox = DialogBox(k, canvas, "MissionsBox", *missions);
    MissionContent(k, *missions);
    page.challengeBox = DialogBox(k, canvas, "ChallengeBox", *challenge);
    ChallengeContent(k, *challenge);
    // Nothing has failed at this point: the failure handler is called directly to give each dialog
    // its state before any goal has arrived. It stays last so that the parts the controllers point
    // to already exist.
    missions->HandleFailLoad();
    challenge->HandleFailLoad();
}

} // namespace game
