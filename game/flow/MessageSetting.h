// The settings dialog of the main page: music, sound effects, the level of effects, sky effects
// (shown only), the swipe sensitivity, the competitor source, the curved world and the language,
// with the privacy policy and quit buttons; then the desktop's and the accessibility settings (the
// music and effects volumes, colour-blind cues, large text, the keyboard's keys) and the player's
// data (export, import, delete). Every change is saved at once with all settings.
//
// Filling the dialog (`StartShowMessage`) writes every label and value in language 9, as all fixed
// page labels are; the value a handler changes is then written in the player's language. The note
// under each row, which says what the setting does, is in the player's language: it is there to be
// understood.
//
// [SECTION] Values   [SECTION] Labels   [SECTION] Scene references   [SECTION] Operations
#pragma once

#include <string>

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/flow/PlayerControls.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
class WebRequest;
} // namespace engine

namespace game {

class DialogNavigator;
class LocalText;

/// The rows that carry a note (`AllLanguages::menuSettingNotes`, in this order).
enum class SettingNote : uint8_t {
    language,
    music,
    sounds,
    musicVolume,
    effectsVolume,
    effectsLevel,
    sky,
    sensitivity,
    competitor,
    curvedWorld,
    colourBlind,
    largeText,
    keys,
    deleteData,
    saveFile,
    count
};
inline constexpr int kSettingNoteCount = static_cast<int>(SettingNote::count);

class MessageSetting : public engine::Behaviour<MessageSetting> {
public:
    MessageSetting();

    //-------------------------------------------------------------------------
    // [SECTION] Values (texts beside each setting)
    //-------------------------------------------------------------------------
    engine::Ref<engine::Text> valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect;
    engine::Ref<engine::Text> valueSkyEffect, valueCountryEnemy, valueCurvedWorld;
    engine::Ref<engine::Image> iconFlag;
    engine::Ref<engine::Slider> sliderSensitivity; ///< 0..1; the setting is its value × 100
    engine::Ref<engine::Slider> sliderVolumeMusic, sliderVolumeEffects; ///< 0..1; the level × 100
    engine::Ref<engine::Text> valueColorBlind, valueLargeText;
    /// The keyboard's keys, one row per action (left, right, jump, roll, board, pause).
    std::array<engine::Ref<engine::Text>, kControlActionCount> valueKeys, textKeys;

    //-------------------------------------------------------------------------
    // [SECTION] Labels (language 9)
    //-------------------------------------------------------------------------
    engine::Ref<engine::Text> textTitle, textLanguage, textBGMusic, textAGMusic, textLevelEffect;
    engine::Ref<engine::Text> textSkyEffect, textSensitivity, textCompetitor, textCurvedWorld;
    engine::Ref<engine::Text> textButtonPrivacyPolicy, textButtonQuitGame;
    engine::Ref<engine::Text> textButtonDeleteData;
    engine::Ref<engine::Text> textMusicVolume, textEffectsVolume, textColorBlind, textLargeText;
    engine::Ref<engine::Text> textButtonExport, textButtonImport;
    /// What the export or import did (player's language).
    engine::Ref<engine::Text> textDataMessage;
    /// The notes under the rows, by `SettingNote`.
    std::array<engine::Ref<engine::Text>, kSettingNoteCount> textNotes;

    //-------------------------------------------------------------------------
    // [SECTION] Scene references
    //-------------------------------------------------------------------------
    engine::Ref<engine::GameObject> listLanguages; ///< the language list dialog
    engine::Ref<engine::GameObject> curvedWorld;   ///< the object of the world bend
    engine::Ref<DialogNavigator> navigator;        ///< the dialog's keyboard and controller focus
    /// The privacy policy's address (opened in the desktop's browser); empty hides nothing and
    /// opens nothing.
    std::string privacyPolicyUrl;

    //-------------------------------------------------------------------------
    // [SECTION] Operations
    //-------------------------------------------------------------------------
    static void DeclareOps(engine::OpTable& ops);
    /// Fills every label and value (language 9) and the slider.
    void StartShowMessage();
    void ButtonLanguageClick();
    /// Music on or off: the menu music starts again at the new volume; the mixer's music group
    /// follows at once.
    void ButtonVolumeBGClick();
    /// Sound effects on or off; the mixer's effects group follows at once.
    void ButtonVolumeATClick();
    /// The level of effects: 2 (low) → 1 (medium) → 0 (high) → 2; anything else goes to 2.
    void ButtonReducedEffects();
    /// The slider moved (`value` 0..1): the sensitivity and the main page's swipe thresholds.
    void SliderSensitivity(float value);
    /// Friends (0) or the player's country (1) as rivals; applies after a restart.
    void ButtonCountryEnemy();
    /// The world bend off (its object hidden, so the renderer stops bending this frame) or on.
    void ButtonCurvedWorld();
    /// Waits for the next key, which then does `action` (0..5); Escape or the controller's B gives
    /// up. A key another action had is swapped with the one `action` gave up. Saved at once.
    void ButtonRemapKey(int action);
    /// The action waiting for its key, or -1.
    int remappingAction() const { return remapAction_; }
    /// "Delete my data": the first press asks for a second within 3 s; the second asks the game
    /// server to delete the player's scores (by the device id) and removes the local save, and the
    /// game goes on as a fresh install would.
    void ButtonDeleteData();
    /// The server's deletion script.
    std::string deleteDataUrl;
    /// The music or effects volume slider moved (`value` 0..1): the mixer follows at once.
    void SliderVolumeMusic(float value);
    void SliderVolumeEffects(float value);
    /// Colour-blind cues on or off: the obstacles and items on the track show them at once.
    void ButtonColorBlindCues();
    /// Large text on or off: every label of the interface is resized at the next frame.
    void ButtonLargeText();
    /// Writes the saved game to `saveFile` and says where.
    void ButtonExportData();
    /// Reads `saveFile` back: a damaged, foreign or newer file is refused with a message and
    /// nothing saved changes; otherwise the game goes on from the imported save.
    void ButtonImportData();
    /// The export file (savefile::DefaultFile unless set).
    std::string saveFile;
    /// Opens the privacy policy through the device's address service.
    void ButtonPrivacyPolicy();
    /// Ends the application (the window closes after this frame).
    void ButtonQuitGame();
    /// Also the back key while the dialog is shown.
    void ButtonCloseMessage();
    /// The end of the closing animation: the dialog hides.
    void CloseFinished();

    void Update() override;

    /// The text of a level of effects (2 low, 1 medium, anything else high).
    static const LocalText& ReducedEffectText(int level);

private:
    void SaveAll() const;
    /// After the store was replaced (import) or emptied (delete): the record, the mixer, the
    /// thresholds, the bend and the menu as a start on that store would have them.
    void ReloadSavedGame();
    void ShowKeys();
    void EndRemap();
    int remapAction_ = -1;
    float deleteArmedUntil_ = -1;
    std::shared_ptr<engine::WebRequest> deleteRequest_; ///< kept until it ends; its answer is not needed
};

} // namespace game
