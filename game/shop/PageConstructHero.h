// The characters and hoverboards page: the two catalogues as lists, the highlighted entry as a
// large model (standing on the character tab, riding the board on the board tab), its description
// and the button that buys it with coins or chooses it for the runs; the wallet at the top; Home,
// Play and the leaderboard at the bottom. Its fixed labels read language 9; the back key goes home.
//
// It sits on the "MainCamera" child of `Modules.containHeroConstruct`; the camera draws only the
// layer "Zel-Hero" of the stage the container stands on.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class AudioSource;
class Camera;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace game {

/// The button of one list entry: it tells the page which id it stands for and shows whether it
/// is the one highlighted. Its thumbnail is a picture its own camera draws of a model standing
/// away from everything: drawn once, and again every frame only while the entry is highlighted
/// (a board's then spins).
class ChangeImageClick : public engine::Behaviour<ChangeImageClick> {
public:
    std::string codeObject;               ///< the id the entry stands for
    engine::Ref<engine::GameObject> page; ///< the object carrying the page
    engine::Ref<engine::Image> face;      ///< the entry's own image
    engine::Color colorFontButton{1.0f, 0.82f, 0.25f, 1}, colorOriginButton{1, 1, 1, 1};
    engine::Ref<engine::GameObject> thumb; ///< the thumbnail model (a board's carries a RotateZModels)
    engine::Ref<engine::Camera> thumbView; ///< the camera drawing its picture

    static void DeclareOps(engine::OpTable& ops);
    /// Sends `nameFunction` with `codeObject` to the page, then highlights itself.
    void ButtonClick(const std::string& nameFunction);
    /// Highlighted look; a board thumbnail starts spinning.
    void OpenImageFront();
    /// Normal look; a board thumbnail stops at its rest angles (and its picture shows them).
    void CloseImageFront();
    bool front() const { return front_; }

    void Update() override;

private:
    bool front_ = false;
};

class PageConstructHero : public engine::Behaviour<PageConstructHero> {
public:
    engine::Ref<engine::Text> textKey, textCoin, textSkis, textHighScore;
    engine::Ref<engine::GameObject> panelBuyHero, panelBuySkis; ///< the two tabs
    engine::Ref<engine::Text> textValueHero, textValueSkis;     ///< label of each buy/choose button
    engine::Ref<engine::Text> textNoteHero, textNoteSkis;       ///< description of the shown entry
    engine::Ref<engine::Text> textCharactersA, textCharactersB, textHoverboardA, textHoverboardB, textPlay;
    engine::Ref<engine::RectTransform> contentHero, contentSkis; ///< parents of the list entries
    engine::Ref<engine::GameObject> itemTempHero, itemTempSkis;  ///< one entry (ChangeImageClick)
    engine::Vec3 pointShowHero{0, 0, 0}, pointShowSkis{0, 0, 0}; ///< world places of the large model
    engine::Vec3 scaleShowHero{1, 1, 1}, scaleShowSkis{1, 1, 1};
    engine::Vec3 pointShowThumHero{0, 0, 0}, pointShowThumSkis{0, 0, 0}; ///< a thumbnail's place on its stand
    engine::Vec3 scaleShowThumHero{1, 1, 1}, scaleShowThumSkis{1, 1, 1};
    /// Where the thumbnails stand (one stand per entry, `thumbSpacing` apart), each with a copy
    /// of the list's camera template; nothing else is on their layer.
    engine::Ref<engine::GameObject> thumbStandsHero, thumbStandsSkis;
    engine::Ref<engine::GameObject> thumbCameraHero, thumbCameraSkis; ///< camera templates
    float thumbSpacing = 8;                                           ///< metres between stands
    int thumbCellPixels = 160;                             ///< side of one picture in the list's texture
    int thumbColumns = 4;                                  ///< pictures per row of that texture
    engine::TextureRef thumbTextureHero, thumbTextureSkis; ///< every picture of a list, one texture
    engine::Color colorError{1, 0, 0, 1};
    engine::Color colorOriginButBuyHero{1, 1, 1, 1}, colorOriginButBuySkis{1, 1, 1, 1};
    std::string valueOriginButBuyHero = "10000", valueOriginButBuySkis = "10000";
    float entryWidth = 150; ///< width of an entry with its spacing, for the scroll to the highlight
    /// Each character's voice, parallel to `Modules.listHeroUse` (a missing one is silence).
    std::vector<engine::AudioClipRef> audioHero;
    engine::Ref<engine::AudioSource> audioSource; ///< the page's own: a new voice cuts the last

    engine::Ref<engine::GameObject> heroChooseShow; ///< the large model, one for both tabs
    std::string codeHeroChoose = "001", codeSkisChoose = "001";
    int indexChooseHero = 0, indexChooseSkis = 0;
    bool mesLoadListHero = false, mesLoadListSkis = false;
    int runLoadListHero = 0, runLoadListSkis = 0;
    bool showErrorHero = false, showErrorSkis = false;

    static void DeclareOps(engine::OpTable& ops);
    /// Opening the page: labels, totals, the best score counted up, the character tab with the
    /// chosen character (without the button sound).
    void CallStart();
    void ChangeAllLanguage();
    void ButtonBuyHeroClick(bool playAudio);
    void ButtonBuySkisClick(bool playAudio);
    void LoadListHero();
    void LoadListSkis();
    void LoadHeroChoose();
    void LoadSkisChoose();
    void ButtonHeroClick(const std::string& codeHero);
    void ButtonSkisClick(const std::string& codeSkis);
    void ButtonCoinHeroClick();
    void ButtonCoinSkisClick();
    void ShowMessageErrorHero(const std::string& textError);
    void ShowMessageErrorSkis(const std::string& textError);
    void ResetValueOriginHero();
    void ResetValueOriginSkis();
    /// Plays a voice on the page's own source (not with the sound effects off).
    void PlayAudioHero(const engine::AudioClipRef& audioPlay);
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();

    void FixedUpdate() override;
    void Update() override;

private:
    void BuildEntry(bool hero);
    void BuildThumbnail(bool hero, int index, const engine::GameObject& model, engine::GameObject& entry,
                        ChangeImageClick& click);
    void ResetButtonList(const engine::Ref<engine::RectTransform>& content, const std::string& codeActive);
    void Label(const engine::Ref<engine::Text>& label, const std::string& text, engine::Color color);
    void UpdateTotals();
};

} // namespace game
