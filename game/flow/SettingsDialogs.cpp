// The settings and rating dialogs' interface.
//
// [SECTION] Settings dialog   [SECTION] Rating dialog
#include "game/flow/SettingsDialogs.h"

#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"
#include "game/BuildSettings.h"
#include "game/effects/RotateQuads.h"
#include "game/flow/DialogAnimation.h"
#include "game/flow/DialogKit.h"
#include "game/flow/DialogNavigator.h"
#include "game/flow/MessageRate.h"
#include "game/flow/MessageSetting.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/locale/MessageListLanguage.h"

namespace game {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vec2;

constexpr Color kCream = Color::Hex(0xfff8ec);
constexpr Color kRow = Color::Hex(0xf1e6d2);
constexpr Color kInk = Color::Hex(0x1f2747);
constexpr Color kBlue = Color::Hex(0x2f7de1);
constexpr Color kRed = Color::Hex(0xe8504a);
constexpr Color kOrange = Color::Hex(0xff8a1f);
constexpr Color kNoteInk = Color::Hex(0x4a5274);
// The row width follows from the settings card: 660 units less the scroll area's inset of 30 on
// each side leaves 600.
constexpr float kRowWidth = 600, kRowHeight = 112;

//-----------------------------------------------------------------------------
// [SECTION] Settings dialog
//-----------------------------------------------------------------------------

/// One row of the list: a label at the left; returns the row.
engine::Transform* Row(DialogKit& k, engine::Transform* list, const char* name,
                       engine::Ref<engine::Text>& label, float labelWidth = 330) {
    // The label's centre is set at 28 plus half its width, which keeps its left edge at 28
    // whatever width is asked for. The default 330 spans 28 to 358, and the 250 of a slider row
    // spans 28 to 278.
    engine::Image* row = k.Picture(name, list, {0.5f, 1}, {kRowWidth, kRowHeight}, {}, "pill", kRow);
    label = k.Label("Label", &row->transform(), {0, 0.5f}, {labelWidth, 88}, {28 + labelWidth / 2, 0}, 30,
                    kInk, TextAnchor::middleLeft);
    // A long translation has to stay inside the label's box, because the control at the right
    // begins 10 units after it.
    label->horizontalOverflow = false;
    return &row->transform();
}

/// A row whose value is a button at its right end; returns the value's text slot.
engine::Button* ValueRow(DialogKit& k, engine::Transform* list, const char* name,
                         engine::Ref<engine::Text>& label, engine::Ref<engine::Text>& value,
                         MessageSetting& dialog, const char* op, engine::Value arg = {}) {
    // The button is the return value, and its text comes back through `value`. Centred 127 units
    // in from the right edge and 210 wide, it spans 368 to 578 of the row's 600, clear of the
    // label that ends at 358.
    engine::Transform* row = Row(k, list, name, label);
    engine::Button* button =
        k.TextButton("Value", row, {1, 0.5f}, {210, 78}, {-22 - 105, 0}, kBlue, value, 30);
    // The handler is bound by name, so `op` must match a name the dialog answers to; a misspelling
    // is not caught by the compiler. `arg` stays empty except for the key rows, which pass the
    // action's index.
    button->onClick.AddOp(&dialog, op, std::move(arg));
    return button;
}

/// A row whose value is a slider at its right end (0..1), calling `op` when it moves.
engine::Slider* SliderRow(DialogKit& k, engine::Transform* list, const char* name,
                          engine::Ref<engine::Text>& label, MessageSetting& dialog, const char* op) {
    // The narrower label makes room for the longer control: the slider is 290 wide and spans 288
    // to 578, ending at the same right margin as the value buttons.
    engine::Transform* row = Row(k, list, name, label, 250);
    engine::RectTransform* track = k.Node("Slider", row, {1, 0.5f}, {290, 70}, {-22 - 145, 0});
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    k.Picture("Track", &track->transform(), {0.5f, 0.5f}, {290, 18}, {}, "pill", Color::Hex(0xcfc3ad));
    engine::Image* fill = k.Picture("Fill", &track->transform(), {0.5f, 0.5f}, {0, 18}, {}, "pill", kBlue);
    // An inset of 26 above and below in a node 70 high leaves 18, the height of the track picture,
    // so the fill covers the track exactly. Change the three numbers together.
    fill->gameObject()->GetComponent<engine::RectTransform>()->Stretch(0, 26, 0, 26);
    engine::RectTransform* area = k.Node("HandleArea", &track->transform(), {0.5f, 0.5f}, {});
    // The handle moves in an area inset by 22 at both ends, 246 units of travel in a node of 290.
    // With the knob 48 wide, it reaches about 2 units past the track at either extreme.
    area->Stretch(22, 0, 22, 0);
    engine::Image* knob = k.Picture("Handle", &area->transform(), {0, 0.5f}, {48, 48}, {}, "circle", kCream);
    k.Picture("Rim", &knob->transform(), {0.5f, 0.5f}, {48, 48}, {}, "ring", kBlue);
    // The slider is given the two rectangles it works on, the fill and the knob. The rim is a
    // child of the knob, so it moves along with it.
    slider->fillRect = fill->gameObject()->GetComponent<engine::RectTransform>();
    slider->handleRect = knob->gameObject()->GetComponent<engine::RectTransform>();
    slider->onValueChanged.AddOp(&dialog, op);
    return slider;
}

/// The line under a row that says what its setting does.
engine::Text* NoteRow(DialogKit& k, engine::Transform* list, MessageSetting& dialog, SettingNote note,
                      float height = 58) {
    // The note's number goes into the object's name, which keeps the names of the notes distinct
    // within the list.
    const std::string name = "Note" + std::to_string(static_cast<int>(note));
    engine::RectTransform* box = k.Node(name.c_str(), list, {0.5f, 1}, {kRowWidth, height});
    engine::Text* text = k.Label("Text", &box->transform(), {0.5f, 0.5f}, {kRowWidth - 40, height}, {}, 22,
                                 kNoteInk, TextAnchor::middleLeft);
    // Sets the lower limit for fitting: a long translation may shrink from 22 to 14 and no
    // further.
    text->resizeTextMinSize = 14;
    // The slot is chosen by the note's enum value, not by the order of the calls, so rows can be
    // moved without mixing up the notes. `textNotes` needs a slot for each `SettingNote` passed
    // here.
    dialog.textNotes[static_cast<size_t>(note)] = text;
    return text;
}

// An address set for the build wins; when it is empty, the page shipped with the assets is used
// through a file address.
std::string DefaultPrivacyUrl() {
    if (*build::kPrivacyUrl) return build::kPrivacyUrl;
    return "file://" + engine::AssetPath("legal/privacy.html").string();
}

} // namespace

// Builds the whole tree once, top to bottom, and stores references to the texts, sliders and icon
// in `MessageSetting`, which works on them later. The labels get no wording here.
engine::GameObject* BuildSettingsDialog(engine::Transform* parent, const engine::SpriteFactory& sprites,
                                        PageMainGame& page) {
    DialogKit k{engine::Engine::Current(), sprites};
    // Paired with `EndBuild` at the end of the function. There is no return between the two, and a
    // new early exit would have to close the build as well.
    k.engine.BeginBuild();
    engine::Transform* card = nullptr;
    engine::Ref<engine::Text> title;
    // `title` and `card` are filled in by this call, so whatever goes on the card has to come
    // after it.
    engine::GameObject* box = k.Dialog("MesSetting", parent, {660, 1180}, kBlue, title, card, 200, 46);
    auto* dialog = box->AddComponent<MessageSetting>();
    dialog->textTitle = title;
    k.CloseButton(card)->onClick.AddOp(dialog, "ButtonCloseMessage");
    // The page's reference is copied at this moment, so the language list has to be assigned to
    // the page before this dialog is built. The same goes for its use by the navigator below.
    dialog->listLanguages = page.listLanguageBox;
    // Looked up by name once, during the build: the object must already be in the scene under
    // exactly this name.
    dialog->curvedWorld = k.engine.Find("WorldBend");
    dialog->privacyPolicyUrl = DefaultPrivacyUrl();

    // The rows scroll inside the card below its header.
    engine::RectTransform* scroll = k.Node("Scroll", card, {0.5f, 0.5f}, {});
    scroll->Stretch(30, 24, 30, 140);
    scroll->gameObject()->AddComponent<engine::Mask>();
    auto* view = scroll->gameObject()->AddComponent<engine::ScrollView>();
    // The content is anchored across the top edge of the scroll area with its pivot at the top, so
    // it takes the area's width and grows downwards as rows are added. A pivot in the middle would
    // make it grow both ways and push the first rows out of view.
    engine::RectTransform* content = k.Node("Content", &scroll->transform(), {0.5f, 1}, {});
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    auto* layout = content->gameObject()->AddComponent<engine::VerticalLayout>();
    layout->spacing = 12;
    layout->padding.top = 4;
    layout->padding.bottom = 8;
    // The rows take their width from the list, and the content takes its height from the rows.
    // `fitContent` is what gives the view something to scroll, as the content's own size is left
    // at zero.
    layout->controlChildCrossSize = true;
    layout->fitContent = true;
    view->content = content;
    view->viewport = scroll;
    // Rows appear in the order they are created from here on, so each note is built straight after
    // the row or group it explains.
    engine::Transform* list = &content->transform();

    // Language: the flag and the code on one button.
    engine::Button* language = ValueRow(k, list, "RowLanguage", dialog->textLanguage, dialog->valueLanguage,
                                        *dialog, "ButtonLanguageClick");
    // The text that `ValueRow` made is moved to the right half of the button to leave room for the
    // flag. It spans -10 to 90 from the button's centre and the flag spans -78 to -14, which
    // leaves 4 units between them.
    if (engine::Text* code = dialog->valueLanguage.Get()) {
        code->gameObject()->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {100, 60}, {40, 3});
        code->alignment = TextAnchor::middleLeft;
    }
    dialog->iconFlag =
        k.Picture("Flag", &language->transform(), {0.5f, 0.5f}, {64, 44}, {-46, 2}, "flag9", Color::White());

    NoteRow(k, list, *dialog, SettingNote::language);
    ValueRow(k, list, "RowMusic", dialog->textBGMusic, dialog->valueVolumeBG, *dialog, "ButtonVolumeBGClick");
    NoteRow(k, list, *dialog, SettingNote::music);
    ValueRow(k, list, "RowSounds", dialog->textAGMusic, dialog->valueVolumeAT, *dialog,
             "ButtonVolumeATClick");
    NoteRow(k, list, *dialog, SettingNote::sounds);
    dialog->sliderVolumeMusic =
        SliderRow(k, list, "RowMusicVolume", dialog->textMusicVolume, *dialog, "SliderVolumeMusic");
    NoteRow(k, list, *dialog, SettingNote::musicVolume);
    dialog->sliderVolumeEffects =
        SliderRow(k, list, "RowEffectsVolume", dialog->textEffectsVolume, *dialog, "SliderVolumeEffects");
    NoteRow(k, list, *dialog, SettingNote::effectsVolume);
    ValueRow(k, list, "RowEffects", dialog->textLevelEffect, dialog->valueReducedEffect, *dialog,
             "ButtonReducedEffects");
    NoteRow(k, list, *dialog, SettingNote::effectsLevel);
    // Sky effects are shown, not switched.
    engine::Button* sky = ValueRow(k, list, "RowSky", dialog->textSkyEffect, dialog->valueSkyEffect, *dialog,
                                   "StartShowMessage");
    // `ValueRow` needs an operation to bind, so the row names one, but the button is switched off
    // and just displays its value.
    sky->interactable = false;
    NoteRow(k, list, *dialog, SettingNote::sky);
    dialog->sliderSensitivity =
        SliderRow(k, list, "RowSensitivity", dialog->textSensitivity, *dialog, "SliderSensitivity");
    NoteRow(k, list, *dialog, SettingNote::sensitivity);
    ValueRow(k, list, "RowCompetitor", dialog->textCompetitor, dialog->valueCountryEnemy, *dialog,
             "ButtonCountryEnemy");
    NoteRow(k, list, *dialog, SettingNote::competitor);
    ValueRow(k, list, "RowCurvedWorld", dialog->textCurvedWorld, dialog->valueCurvedWorld, *dialog,
             "ButtonCurvedWorld");
    NoteRow(k, list, *dialog, SettingNote::curvedWorld);
    ValueRow(k, list, "RowColorBlind", dialog->textColorBlind, dialog->valueColorBlind, *dialog,
             "ButtonColorBlindCues");
    NoteRow(k, list, *dialog, SettingNote::colourBlind);
    ValueRow(k, list, "RowLargeText", dialog->textLargeText, dialog->valueLargeText, *dialog,
             "ButtonLargeText");
    NoteRow(k, list, *dialog, SettingNote::largeText);

    // The keyboard's keys, one row per action; the arrows and the controller always work too.
    for (int i = 0; i < kControlActionCount; ++i) {
        // The string must outlive the call below, which receives a bare pointer to its characters.
        const std::string name = "RowKey" + std::to_string(i);
        // One index ties the row together: it picks the label slot and the value slot, and travels
        // with the click. A click on "RowKey2" calls `ButtonRemapKey` with 2. Both arrays
        // therefore need at least `kControlActionCount` slots.
        ValueRow(k, list, name.c_str(), dialog->textKeys[static_cast<size_t>(i)],
                 dialog->valueKeys[static_cast<size_t>(i)], *dialog, "ButtonRemapKey", engine::Value(i));
    }
    NoteRow(k, list, *dialog, SettingNote::keys);

    // The player's data: kept in one file, or removed here and on the game server.
    engine::RectTransform* file = k.Node("RowSaveFile", list, {0.5f, 1}, {kRowWidth, 96});
    k.TextButton("ButtonExportData", &file->transform(), {0, 0.5f}, {292, 88}, {146, 0}, kBlue,
                 dialog->textButtonExport, 28)
        ->onClick.AddOp(dialog, "ButtonExportData");
    k.TextButton("ButtonImportData", &file->transform(), {1, 0.5f}, {292, 88}, {-146, 0}, kBlue,
                 dialog->textButtonImport, 28)
        ->onClick.AddOp(dialog, "ButtonImportData");
    // A line of its own for messages about the player's data, which keeps its height of 84 in the
    // list even while it has no text.
    engine::RectTransform* said = k.Node("SaveFileMessage", list, {0.5f, 1}, {kRowWidth, 84});
    engine::Text* message = k.Label("Text", &said->transform(), {0.5f, 0.5f}, {kRowWidth - 40, 84}, {}, 22,
                                    kInk, TextAnchor::middleCenter);
    message->resizeTextMinSize = 12;
    dialog->textDataMessage = message;
    NoteRow(k, list, *dialog, SettingNote::saveFile);
    engine::RectTransform* data = k.Node("RowData", list, {0.5f, 1}, {kRowWidth, 96});
    k.TextButton("ButtonDeleteData", &data->transform(), {0.5f, 0.5f}, {kRowWidth, 88}, {}, kRed,
                 dialog->textButtonDeleteData, 28)
        ->onClick.AddOp(dialog, "ButtonDeleteData");
    // The two parts are joined as they are, so the server address has to end with a slash.
    dialog->deleteDataUrl = std::string(build::kServerUrl) + "DeletePlayerQz.php";
    NoteRow(k, list, *dialog, SettingNote::deleteData);

    // The two buttons at the end of the list.
    engine::RectTransform* buttons = k.Node("RowButtons", list, {0.5f, 1}, {kRowWidth, 96});
    k.TextButton("ButtonPrivacyPolicy", &buttons->transform(), {0, 0.5f}, {292, 88}, {146, 0}, kBlue,
                 dialog->textButtonPrivacyPolicy, 28)
        ->onClick.AddOp(dialog, "ButtonPrivacyPolicy");
    k.TextButton("ButtonQuitGame", &buttons->transform(), {1, 0.5f}, {292, 88}, {-146, 0}, kOrange,
                 dialog->textButtonQuitGame, 28)
        ->onClick.AddOp(dialog, "ButtonQuitGame");

    // The rating dialog gets this component too, but without these two fields, as it has neither a
    // list to scroll nor another box opened over it.
    auto* navigator = box->AddComponent<DialogNavigator>();
    navigator->coveredBy = page.listLanguageBox;
    navigator->scroll = view;
    dialog->navigator = navigator;
    box->AddComponent<engine::Animator>()->controller = DialogAnimator("Card");
    // The box is hidden before the build is closed, so the finished dialog starts out inactive and
    // waits to be shown.
    box->SetActive(false);
    k.engine.EndBuild();
    return box;
}

//-----------------------------------------------------------------------------
// [SECTION] Rating dialog
//-----------------------------------------------------------------------------

engine::GameObject* BuildRateDialog(engine::Transform* parent, const engine::SpriteFactory& sprites) {
    // Follows the same steps as the settings dialog: open the build, make the card, fill it, hide
    // the box, close the build.
    DialogKit k{engine::Engine::Current(), sprites};
    k.engine.BeginBuild();
    engine::Transform* card = nullptr;
    engine::Ref<engine::Text> title;
    engine::GameObject* box = k.Dialog("MesRate", parent, {620, 640}, kBlue, title, card, 200, 46);
    auto* dialog = box->AddComponent<MessageRate>();
    dialog->textTitle = title;
    dialog->storeUrl = build::kStoreUrl;
    k.CloseButton(card)->onClick.AddOp(dialog, "ButtonCloseClick");

    // A slow ray of light turns behind the stars.
    engine::Image* rays =
        k.Picture("Rays", card, {0.5f, 1}, {300, 300}, {0, -196}, "glow", Color::Hex(0xffd23f, 0.55f));
    rays->gameObject()->AddComponent<RotateQuads>()->speedRotate = 40;
    // The stars' centres fall at -200, -100, 0, 100 and 200. At 88 wide they stand 12 apart and
    // reach 244 to either side, inside the card's half width of 310.
    for (int i = 0; i < 5; ++i)
        k.Picture("Star", card, {0.5f, 1}, {88, 88}, {-200.0f + 100.0f * static_cast<float>(i), -196}, "star",
                  Color::White());
    engine::Text* note =
        k.Label("Note", card, {0.5f, 0.5f}, {540, 170}, {0, -40}, 32, kInk, TextAnchor::middleCenter);
    // The note keeps its size of 32 and is not shrunk to fit, so a longer translation has to find
    // room in the 540 by 170 box.
    note->resizeTextForBestFit = false;
    dialog->textNote = note;
    k.TextButton("ButtonRate", card, {0.5f, 0}, {420, 100}, {0, 86}, kOrange, dialog->textButton, 40)
        ->onClick.AddOp(dialog, "ButtonRateClick");

    box->AddComponent<DialogNavigator>();
    box->AddComponent<engine::Animator>()->controller = DialogAnimator("Card");
    box->SetActive(false);
    k.engine.EndBuild();
    return box;
}

} // namespace game
