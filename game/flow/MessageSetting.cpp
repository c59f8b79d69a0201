// The settings dialog.
#include "game/flow/MessageSetting.h"

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/http/WebClient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoGlobal.h"
#include "game/flow/DialogAnimation.h"
#include "game/flow/DialogNavigator.h"
#include "game/flow/PageMainGame.h"
#include "game/locale/AllLanguages.h"
#include "game/state/Modules.h"
#include "game/state/SaveLoadData.h"
#include "game/state/SaveTransfer.h"

namespace game {

namespace {

// Fills a settings dialog from the shared Modules values and carries each change straight back: a
// handler alters the value, applies it to sound, display or scene where needed, and saves.
// StartShowMessage redraws the whole dialog, and runs again through ReloadSavedGame after the
// saved data is deleted or imported. Key remapping is a mode held in remapAction_: ButtonRemapKey
// enters it, Update waits for the key, and EndRemap leaves it and redraws the key names. While
// that mode is on, the back key cancels it instead of closing the dialog.
void Write(const engine::Ref<engine::Text>& label, const LocalText& text, int language) {
    if (engine::Text* t = label.Get()) {
        t->font = AllLanguages::FontLangA(language);
        t->SetText(text[language]);
    }
}

// For text that is already a plain string, such as a key name; the language only picks the font.
void WriteRaw(const engine::Ref<engine::Text>& label, const std::string& text, int language) {
    if (engine::Text* t = label.Get()) {
        t->font = AllLanguages::FontLangA(language);
        t->SetText(text);
    }
}

/// A note begins at the side its language reads from.
void WriteNote(const engine::Ref<engine::Text>& label, const LocalText& text, int language) {
    if (engine::Text* t = label.Get()) {
        // Looked up once, on the first note written, and kept for the rest of the program.
        static const int arabic = AllLanguages::IndexOfLangShort("SA");
        // Only labels on the middle left or middle right change sides; other alignments are kept.
        // A middleLeft note turns to middleRight in Arabic and goes back when it is next written
        // in another language.
        if (t->alignment == engine::TextAnchor::middleLeft || t->alignment == engine::TextAnchor::middleRight)
            t->alignment =
                language == arabic ? engine::TextAnchor::middleRight : engine::TextAnchor::middleLeft;
        // Notes take their font from FontLangB, while the labels and values written by Write use
        // FontLangA.
        t->font = AllLanguages::FontLangB(language);
        t->SetText(text[language]);
    }
}

// Only 1 counts as on; any other stored value reads as off.
const LocalText& OnOff(int value) {
    return value == 1 ? AllLanguages::menuOn : AllLanguages::menuOff;
}

} // namespace

MessageSetting::MessageSetting() {
    // Before the language list, so one back key closes only the list when it is open over this.
    executionOrder = -20;
}

void MessageSetting::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, MessageSetting, StartShowMessage);
    ENGINE_OP(ops, MessageSetting, ButtonLanguageClick);
    ENGINE_OP(ops, MessageSetting, ButtonVolumeBGClick);
    ENGINE_OP(ops, MessageSetting, ButtonVolumeATClick);
    ENGINE_OP(ops, MessageSetting, ButtonReducedEffects);
    ENGINE_OP(ops, MessageSetting, SliderSensitivity);
    ENGINE_OP(ops, MessageSetting, ButtonCountryEnemy);
    ENGINE_OP(ops, MessageSetting, ButtonCurvedWorld);
    ENGINE_OP(ops, MessageSetting, ButtonRemapKey);
    ENGINE_OP(ops, MessageSetting, ButtonDeleteData);
    ENGINE_OP(ops, MessageSetting, SliderVolumeMusic);
    ENGINE_OP(ops, MessageSetting, SliderVolumeEffects);
    ENGINE_OP(ops, MessageSetting, ButtonColorBlindCues);
    ENGINE_OP(ops, MessageSetting, ButtonLargeText);
    ENGINE_OP(ops, MessageSetting, ButtonExportData);
    ENGINE_OP(ops, MessageSetting, ButtonImportData);
    ENGINE_OP(ops, MessageSetting, ButtonPrivacyPolicy);
    ENGINE_OP(ops, MessageSetting, ButtonQuitGame);
    ENGINE_OP(ops, MessageSetting, ButtonCloseMessage);
    ENGINE_OP(ops, MessageSetting, CloseFinished);
}

// The level says how far effects are reduced, so the words run the other way: 0 is high, 1 medium
// and 2 low. A value outside that range also reads as high.
const LocalText& MessageSetting::ReducedEffectText(int level) {
    if (level == 2) return AllLanguages::menuLow;
    if (level == 1) return AllLanguages::menuMedium;
    return AllLanguages::menuHigh;
}

void MessageSetting::SaveAll() const {
    Modules.SaveSettingValue();
}

void MessageSetting::StartShowMessage() {
    // The dialog's fixed texts, values included, read language 9 whatever the chosen language is.
    constexpr int kFixed = kDefaultLanguage;
    if (engine::Image* flag = iconFlag.Get()) flag->sprite = AllLanguages::IconLang(kFixed);
    Write(textTitle, AllLanguages::menuSetting, kFixed);
    Write(textLanguage, AllLanguages::menuLanguage, kFixed);
    Write(textBGMusic, AllLanguages::menuBGMusic, kFixed);
    Write(textAGMusic, AllLanguages::menuActionSound, kFixed);
    Write(textLevelEffect, AllLanguages::menuLevelEffect, kFixed);
    Write(textSkyEffect, AllLanguages::menuSkyEffect, kFixed);
    Write(textSensitivity, AllLanguages::menuSensitivity, kFixed);
    Write(textCompetitor, AllLanguages::menuCompititor, kFixed);
    Write(textCurvedWorld, AllLanguages::menuCurvedWorld, kFixed);
    Write(textButtonPrivacyPolicy, AllLanguages::menuPrivacyPolicy, kFixed);
    Write(textButtonQuitGame, AllLanguages::menuQuitGame, kFixed);
    Write(textMusicVolume, AllLanguages::menuMusicVolume, kFixed);
    Write(textEffectsVolume, AllLanguages::menuEffectsVolume, kFixed);
    Write(textColorBlind, AllLanguages::menuColorBlind, kFixed);
    Write(textLargeText, AllLanguages::menuLargeText, kFixed);
    Write(textButtonExport, AllLanguages::menuExportData, kFixed);
    Write(textButtonImport, AllLanguages::menuImportData, kFixed);
    // Written in the chosen language, like the prompts ButtonDeleteData puts on the same label.
    // This also takes away a confirmation or "done" text left from before.
    Write(textButtonDeleteData, AllLanguages::menuDeleteData, Modules.indexLanguage);
    // Disarms a half-finished delete, so reopening the dialog always needs two fresh clicks.
    deleteArmedUntil_ = -1;
    if (engine::Text* message = textDataMessage.Get()) message->SetText("");
    // The labels and the note texts may differ in number; the loop stops using texts when they run
    // out, and further labels keep what they show.
    for (size_t i = 0; i < textNotes.size(); ++i)
        if (static_cast<int>(i) < AllLanguages::menuSettingNotes.size())
            WriteNote(textNotes[i], AllLanguages::menuSettingNotes[static_cast<int>(i)],
                      Modules.indexLanguage);

    WriteRaw(valueLanguage, AllLanguages::listLangShort[kFixed], kFixed);
    Write(valueVolumeBG, OnOff(Modules.volumeBackground), kFixed);
    Write(valueVolumeAT, OnOff(Modules.volumeAction), kFixed);
    Write(valueReducedEffect, ReducedEffectText(Modules.reducedEffect), kFixed);
    Write(valueSkyEffect, OnOff(Modules.skyEffect), kFixed);
    Write(valueCountryEnemy, Modules.countryEnemy == 1 ? AllLanguages::menuCountry : AllLanguages::menuFriend,
          kFixed);
    Write(valueCurvedWorld, OnOff(Modules.curvedWorld), kFixed);
    // The stored values are whole percentages, so 70 puts the slider at 0.7. Setting it without
    // notification keeps the slider handlers from running and saving just because the dialog was
    // opened.
    if (engine::Slider* slider = sliderSensitivity.Get())
        slider->SetValueWithoutNotify(static_cast<float>(Modules.valueSensitivity) / 100.0f);
    if (engine::Slider* slider = sliderVolumeMusic.Get())
        slider->SetValueWithoutNotify(static_cast<float>(Modules.volumeMusicLevel) / 100.0f);
    if (engine::Slider* slider = sliderVolumeEffects.Get())
        slider->SetValueWithoutNotify(static_cast<float>(Modules.volumeEffectsLevel) / 100.0f);
    Write(valueColorBlind, OnOff(Modules.colorBlindCues), kFixed);
    Write(valueLargeText, OnOff(Modules.largeText), kFixed);
    // The order must match ControlAction and Modules.keyBindings, because ButtonRemapKey's index
    // is used for all of them. There must be no more textKeys than entries here.
    const LocalText* actions[kControlActionCount] = {
        &AllLanguages::menuControlLeft, &AllLanguages::menuControlRight, &AllLanguages::menuControlJump,
        &AllLanguages::menuControlRoll, &AllLanguages::shopHoverboard,   &AllLanguages::menuControlPause};
    for (size_t i = 0; i < textKeys.size(); ++i) Write(textKeys[i], *actions[i], kFixed);
    // Drops a remap still waiting from an earlier showing and lets the navigator run again.
    EndRemap();
    ShowKeys();
}

void MessageSetting::ShowKeys() {
    for (size_t i = 0; i < valueKeys.size(); ++i) {
        std::string name = engine::KeyName(Modules.keyBindings[i]);
        // Only the ASCII letters a to z are raised, so "space" becomes "SPACE"; digits and other
        // bytes stay as they are. A key without a name is shown as "-".
        for (char& c : name)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // Key names are Latin whatever the language.
        WriteRaw(valueKeys[i], name.empty() ? "-" : name, 0);
    }
}

void MessageSetting::ButtonRemapKey(int action) {
    if (action < 0 || action >= kControlActionCount) return;
    Modules.PlayAudioClipFree(Modules.audioButton);
    // Clears the prompt of a row that was already waiting. It has to come before the lines below,
    // since it resets remapAction_ and rewrites every row, which would wipe the new prompt.
    EndRemap();
    remapAction_ = action;
    Write(valueKeys[static_cast<size_t>(action)], AllLanguages::menuPressKey, Modules.indexLanguage);
    // Paused so that the key pressed for the binding does not also move through the dialog.
    if (DialogNavigator* nav = navigator.Get()) nav->paused = true;
}

// Harmless when no remap is waiting, so it also serves as a plain reset; -1 means that none is.
void MessageSetting::EndRemap() {
    remapAction_ = -1;
    if (DialogNavigator* nav = navigator.Get()) nav->paused = false;
    ShowKeys();
}

void MessageSetting::ButtonLanguageClick() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    engine::GameObject* list = listLanguages.Get();
    // With no list assigned the click only makes its sound.
    if (!list) return;
    OpenDialog(list);
    list->SendMessage("StartShowMessage");
}

void MessageSetting::ButtonVolumeBGClick() {
    Modules.volumeBackground = Modules.volumeBackground == 1 ? 0 : 1;
    Write(valueVolumeBG, OnOff(Modules.volumeBackground), Modules.indexLanguage);
    // Applied before the loop is restarted below, so that the music begins under the new setting.
    Modules.ApplySoundSettings();
    // The music starts again on the main camera at the new volume (silent when off).
    if (PageMainGame* page = PageMainGame::Find())
        Modules.PlayAudioClipLoop(Modules.audioBackgrond, &page->transform());
    SaveAll();
    Modules.PlayAudioClipFree(Modules.audioButton);
}

void MessageSetting::ButtonVolumeATClick() {
    Modules.volumeAction = Modules.volumeAction == 1 ? 0 : 1;
    Write(valueVolumeAT, OnOff(Modules.volumeAction), Modules.indexLanguage);
    Modules.ApplySoundSettings();
    SaveAll();
    // Played after the new setting is applied, so the click itself already follows it.
    Modules.PlayAudioClipFree(Modules.audioButton);
}

void MessageSetting::ButtonReducedEffects() {
    int& level = Modules.reducedEffect;
    // Steps from 0 to 2 to 1 and back to 0, which the label shows as high, low, medium and high
    // again.
    level = level == 2 ? 1 : level == 1 ? 0 : 2;
    Write(valueReducedEffect, ReducedEffectText(level), Modules.indexLanguage);
    SaveAll();
    Modules.PlayAudioClipFree(Modules.audioButton);
}

void MessageSetting::SliderSensitivity(float value) {
    // Clamped before rounding, so the stored value stays within 0 to 100: 0.374 is kept as 37, and
    // 1.3 as 100.
    Modules.valueSensitivity = engine::RoundToInt(engine::Clamp01(value) * 100.0f);
    Modules.UpdateValueSensitivity();
    SaveAll();
}

void MessageSetting::ButtonCountryEnemy() {
    if (Modules.countryEnemy == 0) {
        Modules.countryEnemy = 1;
        Write(valueCountryEnemy, AllLanguages::menuCountry, Modules.indexLanguage);
    } else {
        // Any value other than 0 ends up here, so an unexpected stored value returns to 0 on the
        // first click.
        Modules.countryEnemy = 0;
        Write(valueCountryEnemy, AllLanguages::menuFriend, Modules.indexLanguage);
    }
    SaveAll();
    Modules.PlayAudioClipFree(Modules.audioButton);
}

void MessageSetting::ButtonCurvedWorld() {
    // The new state is worked out once and used for both the stored value and the scene object, so
    // the two agree.
    const bool on = Modules.curvedWorld != 1;
    Modules.curvedWorld = on ? 1 : 0;
    Write(valueCurvedWorld, OnOff(Modules.curvedWorld), Modules.indexLanguage);
    if (engine::GameObject* bend = curvedWorld.Get()) bend->SetActive(on);
    SaveAll();
    Modules.PlayAudioClipFree(Modules.audioButton);
}

void MessageSetting::ButtonDeleteData() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    const float now = engine::GetTime().unscaledTime;
    // The first click only arms the delete for three seconds. Armed at 10.0, a click at 12.5
    // deletes, while one at 13.5 is too late and arms it again. Unscaled time is used so that the
    // limit also runs while the game's time scale is 0.
    if (deleteArmedUntil_ < 0 || now > deleteArmedUntil_) {
        deleteArmedUntil_ = now + 3.0f;
        Write(textButtonDeleteData, AllLanguages::menuDeleteConfirm, Modules.indexLanguage);
        return;
    }
    // Disarmed before the work starts, so another delete needs two clicks again.
    deleteArmedUntil_ = -1;
    engine::Platform* platform = engine::Platform::TryCurrent();
    if (!platform) return;
    // The server is asked first, while the id is at hand; the request needs nothing saved.
    if (engine::WebClient* web = platform->web(); web && !deleteDataUrl.empty())
        deleteRequest_ = web->PostForm(deleteDataUrl, {{"idUser", platform->device().UniqueIdentifier()}});
    SaveLoadData::DeleteAllVar();
    // Back to what a fresh install reads, so nothing in memory is saved again later.
    ReloadSavedGame();
    // Must follow ReloadSavedGame, whose StartShowMessage puts the ordinary delete label back.
    Write(textButtonDeleteData, AllLanguages::menuDeleteDone, Modules.indexLanguage);
}

void MessageSetting::ReloadSavedGame() {
    // Comes first, because everything below reads the loaded values from Modules.
    Modules.LoadDataSave();
    Modules.ApplySoundSettings();
    Modules.ApplyDisplaySettings();
    Modules.UpdateValueSensitivity();
    // Also empties the data message and resets the delete label, so callers write their own result
    // text after this method returns.
    StartShowMessage();
    // StartShowMessage writes only the label of this setting; the scene object has to be switched
    // here.
    if (engine::GameObject* bend = curvedWorld.Get()) bend->SetActive(Modules.curvedWorld == 1);
    if (PageMainGame* page = PageMainGame::Find()) page->ResetGame();
}

// Changes only the level. The on/off switch in volumeBackground is separate, so moving the slider
// does not turn switched-off music on.
void MessageSetting::SliderVolumeMusic(float value) {
    Modules.volumeMusicLevel = engine::RoundToInt(engine::Clamp01(value) * 100.0f);
    Modules.ApplySoundSettings();
    SaveAll();
}

void MessageSetting::SliderVolumeEffects(float value) {
    Modules.volumeEffectsLevel = engine::RoundToInt(engine::Clamp01(value) * 100.0f);
    Modules.ApplySoundSettings();
    SaveAll();
}

void MessageSetting::ButtonColorBlindCues() {
    Modules.colorBlindCues = Modules.colorBlindCues == 1 ? 0 : 1;
    Write(valueColorBlind, OnOff(Modules.colorBlindCues), Modules.indexLanguage);
    SaveAll();
    Modules.PlayAudioClipFree(Modules.audioButton);
}

void MessageSetting::ButtonLargeText() {
    Modules.largeText = Modules.largeText == 1 ? 0 : 1;
    Write(valueLargeText, OnOff(Modules.largeText), Modules.indexLanguage);
    // Applied at once, so the new size does not wait for the dialog to be reopened.
    Modules.ApplyDisplaySettings();
    SaveAll();
    Modules.PlayAudioClipFree(Modules.audioButton);
}

void MessageSetting::ButtonExportData() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    // ButtonImportData picks its file by the same rule, so an export can be read back without the
    // player choosing a path.
    const std::filesystem::path file =
        saveFile.empty() ? savefile::DefaultFile() : std::filesystem::path(saveFile);
    std::string error;
    engine::Text* message = textDataMessage.Get();
    const int language = Modules.indexLanguage;
    // The detailed reason goes to the log only; the player gets a short translated message.
    if (!savefile::ExportTo(file, error)) {
        LOG_WARN("settings: the saved game could not be exported: %s", error.c_str());
        Write(textDataMessage, AllLanguages::menuExportFailed, language);
        return;
    }
    // Put together by hand rather than by WriteNote because the file's path is added on a second
    // line, telling the player where the export went.
    if (message) {
        message->font = AllLanguages::FontLangB(language);
        message->SetText(AllLanguages::menuExportDone[language] + "\n" + file.string());
    }
}

void MessageSetting::ButtonImportData() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    const std::filesystem::path file =
        saveFile.empty() ? savefile::DefaultFile() : std::filesystem::path(saveFile);
    const ImportResult result = savefile::ImportFrom(file);
    const int language = Modules.indexLanguage;
    // A refused import returns before ReloadSavedGame, so the running game and the dialog's values
    // stay as they were.
    if (result != ImportResult::ok) {
        const std::string_view why = ImportResultText(result);
        LOG_WARN("settings: %s was not imported: %.*s; nothing saved changed", file.string().c_str(),
                 static_cast<int>(why.size()), why.data());
        // A missing and a read-only result share one text, and a result not named here falls
        // through to menuImportNotOurs.
        const LocalText& text = result == ImportResult::missing || result == ImportResult::readOnly
                                    ? AllLanguages::menuImportMissing
                                : result == ImportResult::newer   ? AllLanguages::menuImportNewer
                                : result == ImportResult::damaged ? AllLanguages::menuImportDamaged
                                                                  : AllLanguages::menuImportNotOurs;
        WriteNote(textDataMessage, text, language);
        return;
    }
    ReloadSavedGame();
    // Written after the reload, which empties this label. The language is read again because the
    // imported data may have changed it, so the local copy above could be out of date.
    WriteNote(textDataMessage, AllLanguages::menuImportDone, Modules.indexLanguage);
}

void MessageSetting::ButtonPrivacyPolicy() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    // Without an address the button only makes its sound.
    if (privacyPolicyUrl.empty()) return;
    if (engine::Platform* platform = engine::Platform::TryCurrent())
        platform->device().OpenAddress(privacyPolicyUrl);
}

void MessageSetting::ButtonQuitGame() {
    Modules.PlayAudioClipFree(Modules.audioButton);
    // Only raises a request; this method returns normally and the engine does the quitting.
    engine::Engine::Current().screen().quitRequested = true;
}

void MessageSetting::ButtonCloseMessage() {
    for (const char* placement : {"nat", "cpat", "cpat_"}) TavoGlobal::StartAds().CallAds(placement);
    Modules.PlayAudioClipFree(Modules.audioButton);
    CloseDialog(gameObject());
}

void MessageSetting::CloseFinished() {
    gameObject()->SetActive(false);
}

void MessageSetting::Update() {
    const engine::Input& input = engine::GetInput();
    // While a remap waits, this branch takes all input and always returns, so a back key ends the
    // remap without also closing the dialog.
    if (remapAction_ >= 0) {
        if (BackDown(input)) {
            EndRemap();
            return;
        }
        // Starts at 1 to leave out key value 0. If two keys go down in the same frame, the one
        // with the lower value wins; reserved keys are passed over and the wait goes on.
        for (int k = 1; k < static_cast<int>(engine::Key::count); ++k) {
            const auto key = static_cast<engine::Key>(k);
            if (!input.GetKeyDown(key) || ReservedKey(key)) continue;
            Rebind(Modules.keyBindings, static_cast<ControlAction>(remapAction_), key);
            Modules.SaveSettingValue();
            // Comes after Rebind, so the rows it redraws show the new binding.
            EndRemap();
            Modules.PlayAudioClipFree(Modules.audioButton);
            return;
        }
        return;
    }
    // The back key closes the language list first when it is open over this dialog.
    if (!BackDown(input)) return;
    if (const engine::GameObject* list = listLanguages.Get(); list && list->activeSelf()) return;
    ButtonCloseMessage();
}

} // namespace game
