// The main page: it drives one run from the menu to its end. The menu reset puts the runner, the
// chaser and the police car on the track where the last run ended; a tap plays the camera's swing
// behind the runner, then the intro walk (`start`) hands the game to the runner (`play`) with the
// run display shown; the end of the run shows its result, whose tap resets the menu again. The
// page also carries the menu's totals, its language button and the run's swipe and double-tap
// input (from the pointer or the keyboard).
//
// It sits on the main camera ("CamContent", under the main container), next to the camera's
// animator whose "TriPlay" swing ends with the event that calls `StartMainGame`.
//
// Sources: PageMainGame.cpp (input), PageMainGame_Flow.cpp (menu reset, run start, intro walk,
// per-frame step), PageMainGame_Menu.cpp (labels, totals, score-to-beat panel, dialogs, result).
//
// [SECTION] Pages and halves   [SECTION] Menu totals   [SECTION] Run display   [SECTION] Dialogs
// [SECTION] Characters and intro   [SECTION] Labels   [SECTION] Input   [SECTION] Operations
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "game/state/MainPageRefs.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

class HeroController;

class PageMainGame : public engine::Behaviour<PageMainGame>, public MainPageRefs {
public:
    PageMainGame();

    //-------------------------------------------------------------------------
    // [SECTION] Pages and halves (set by the scene)
    //-------------------------------------------------------------------------
    // The six page containers, the run display's texts, containers, templates and panels, and the
    // save-me, first-bonus and multiplayer-result dialogs are `MainPageRefs`'s fields, set by the
    // scene and registered into `Modules` at creation.
    engine::Ref<engine::GameObject> containUIMenu; ///< the menu overlay
    engine::Ref<engine::GameObject> containUIPlay; ///< the run display

    //-------------------------------------------------------------------------
    // [SECTION] Menu totals
    //-------------------------------------------------------------------------
    engine::Ref<engine::Text> textTotalSkis, textTotalKeys, textTotalCoins; ///< written at every reset
    engine::Ref<engine::Text> textTotalScore;              ///< the best score, written at every reset
    engine::Ref<engine::Text> textSkis, textKey;           ///< follow their "+n" effects
    engine::Ref<engine::GameObject> parentSkis, parentKey; ///< where the "+n" effects show
    int oldValueSkis = 0, oldValueKeys = 0;                ///< the counts shown last
    engine::Ref<engine::Image> imageLanguage;              ///< the language button's flag
    engine::Ref<engine::Text> textBestLabel; ///< the best score's heading, in the chosen language

    //-------------------------------------------------------------------------
    // [SECTION] Dialogs (each with an animator; `CheckNoMessageShow` tests them in this order)
    //-------------------------------------------------------------------------
    // (mesSaveMeBox, bonusFirstBox and resultOnlineBox are `MainPageRefs`'s.)
    engine::Ref<engine::GameObject> mesSetting, mesPauseGame, mesNotEnoughKey, getSkisBox;
    engine::Ref<engine::GameObject> getKeysBox, missionsBox, challengeBox, listLanguageBox, mesCountTime;
    engine::Ref<engine::GameObject> networkBox, roomBox, findOpponentsBox;
    engine::Ref<engine::GameObject> mesRate; ///< the rating dialog, opened by the rating offer
    /// Template of one run button for stock (a `ButtonItemBuy` with children "Icon" and "Number").
    engine::Ref<engine::GameObject> panelShowBuyItems;

    //-------------------------------------------------------------------------
    // [SECTION] Characters and intro
    //-------------------------------------------------------------------------
    /// The chaser and the police car now in the scene (made by the menu scenery).
    engine::Ref<engine::GameObject> createEnemyLeft, carPolice;
    engine::Ref<engine::GameObject> parentCam;     ///< the camera rig, lifted to the saved ground
    engine::Ref<engine::GameObject> pointShowHero; ///< where the runner starts its intro walk (x, z)
    bool mesAniStart = false;                      ///< the intro walk is running
    float timeAniStart = 1.0f;                     ///< its length, seconds (the "oh no" clip's)
    float runTimeAniStart = 0;                     ///< seconds walked
    float speedAniStart = 7.5f;                    ///< top walking speed, units per second
    engine::Vec3 pointHeroTarget, pointEnemyLeftTarget;
    int maxTime = 5; ///< retries of the score-to-beat check
    int Runtime = 0;

    //-------------------------------------------------------------------------
    // [SECTION] Labels (fixed texts in language 9, set by `ChangeAllLanguage`)
    //-------------------------------------------------------------------------
    engine::Ref<engine::Text> textTapToPlay, textButMission, textButChallenge, textButTopRun, textButHero;
    engine::Ref<engine::Text> textButShop, textButOnline, textButApply, textButCancel, textButUpVideo;
    engine::Ref<engine::Text> textFindOpponents, textTitleBonusFirst, textContentBonusFirst;
    engine::Ref<engine::Text> textButtonBonusFirst, textNoteGetFree, textNeedKeys, textTotalKeySave;

    //-------------------------------------------------------------------------
    // [SECTION] Input
    //-------------------------------------------------------------------------
    /// Swipe thresholds in reference pixels (of a 480 × 800 screen), after the sensitivity.
    float minSwipeDistX = 50, minSwipeDistY = 50;
    float originSwipeDistX = 50, originSwipeDistY = 50; ///< authored values, copied at creation
    engine::Vec2 startPos;                              ///< where the press began, screen pixels
    bool firstSwipe = false;                            ///< the press may still become a swipe
    std::string oldSwipe;                               ///< the move of this press ("" before it has one)
    engine::Vec2 oldTap{-1000, -1000};                  ///< the first tap of a possible double tap
    /// Read the pointer from `engine::Input` each frame (off when a touch area calls the handlers).
    bool readPointer = true;
    /// Arrows/WASD swipe and Space double-taps, through the same handling as the pointer.
    bool readKeys = true;

    //-------------------------------------------------------------------------
    // [SECTION] Operations
    //-------------------------------------------------------------------------
    static void DeclareOps(engine::OpTable& ops);
    /// The scene's main page (`Modules.pageMainGame`, registered by the page when it is created), or
    /// null. No search: a scene has one page.
    static PageMainGame* Find();

    /// The menu reset: menu overlay and music, the shared state (`Modules.ResetGame`), the track at
    /// the saved position, the camera's menu pose and the menu scenery. A page without its menu
    /// overlay (a page used only for its input) is never reset on its first frame.
    void ResetGame();
    /// The run display's part of the shared-state reset (`Modules.ResetGame` forwards here): its
    /// effect and result panels hidden, the guide panel prepared while the guide is due, the item
    /// buttons and timer panels destroyed, the multiplier back to "x1".
    void ResetRunDisplay();
    /// Ends the run, once (`Modules.HandleGameOver` forwards here): the game-over counter moves on,
    /// the track position is saved, the run's coins go into the wallet and are saved, a beaten best
    /// score is saved, and the result pages follow: the new-high-score page after a record, else the
    /// mystery-box page while boxes are owned, else the leaderboard page. `statusGame` stays `over`
    /// until the next menu reset.
    void HandleGameOver();
    /// Applies `Modules.valueSensitivity` to the swipe distances (`Modules.UpdateValueSensitivity`
    /// forwards here): both minimums become their authored value plus
    /// round((50 - valueSensitivity) / 10 × 2).
    void UpdateValueSensitivity();
    /// After a reset: starts the run at once when a result page asked for it (`autoTapPlay`),
    /// otherwise offers the rating from the third start on.
    void CheckTapNow();
    /// The tap on the menu: the siren, the camera's swing behind the runner. Only from the menu.
    void ClickPlayGame(bool playAudio);
    /// The end of the camera's swing: `start`, the runner turns and walks, the chaser comes on.
    void StartMainGame();
    /// The pause button and the back key during a run.
    void ButtonPauseGameClick();
    /// The runner stopped (a crash, the end of a duel).
    void ButtonStopRecord();
    /// The mission and challenge panels of the run (end of the intro or of the guide).
    void ShowMissionsChallenge();
    void AudoHideChallenge();
    /// Timed: waits for the rival list (at most `maxTime` retries a second apart), then shows the
    /// score-to-beat panel.
    void CheckAvatarEnemy();
    void UpdateAvatarEnemy();
    /// Repeating, every 2 s in the menu: a "+n" effect when the hoverboards or keys changed.
    void EffectAddSkisKeys();
    void UpdateNewTotalSkis();
    void UpdateNewTotalKey();
    void HideCarPolice();
    /// True when none of the page's dialogs is shown.
    bool CheckNoMessageShow() const;
    void ShowRateBox();
    /// The rating offer's button: the button sound, and the rating dialog opens.
    void ButtonRateClick();
    /// The menu's settings buttons: the settings dialog opens, filled.
    void ButtonSettingClick();
    void ButtonSetting_Game_Click();
    /// The fixed labels, each in the font and text of language 9.
    void ChangeAllLanguage();
    /// The language button: opens the language list.
    void ButtonLanguageClick();
    /// The menu's ranking button: the leaderboard page with the player's totals.
    void ButtonTopRunClick();
    /// The menu's multiplayer button: the room dialog (`findOpponentsBox`).
    void ButtonOnlineClick();

    // The shop's parts of the page (PageMainGame_Shop.cpp) --------------------
    /// The menu's shop button: the shop page opens.
    void ButtonShopClick();
    /// The menu's character button: the character page opens.
    void ButtonHeroClick();
    /// The menu's free-hoverboard and free-key buttons: their dialogs open.
    void ButtonSkisMenuClick();
    void ButtonKeyMenuClick();
    /// The run's head-start and score-booster buttons (head start below), the head start locked
    /// until the roof probe finds the sky clear.
    void CreateButtonItemBuys();
    /// One run button at (`pointX`, `pointY`) under `Modules.containButtonBuy`.
    void CallButtonItemBuy(float pointX, float pointY, const engine::SpriteRef& iconButton, int totalTime,
                           const std::string& codeItem);
    /// The lock on the run's head-start button (`Modules.SetAllowHoverbike`).
    void ShowHeadStartLock(bool locked);
    /// The run's buttons again, after a reward changed the stock during a run.
    void ReCreateButtonItemBuys();
    static void DeclareShopOps(engine::OpTable& ops);

    // The daily goals' doors (PageMainGame_Goals.cpp) -------------------------
    /// The menu's missions and challenge buttons: their dialogs open, in the current language.
    void ButtonMissionsClick();
    void ButtonChallengeClick();
    static void DeclareGoalsOps(engine::OpTable& ops);

    // The touch area's handlers (positions in screen pixels).
    void InputButtonDown(engine::Vec2 position);
    void InputButtonStay(engine::Vec2 position);
    void InputButtonUp();
    /// Timed: the first tap of a double tap has expired.
    void ResetDoubleTap();
    /// A recognised move ("left", "right", "up", "down") handed to the runner.
    void ApplySwipe(const char* move);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    HeroController* Runner() const;
    /// The press began on a button or another element that catches touches (not the touch area).
    static bool PressOwnedByUi();
    void ReadInput();
    void CreateCharacters();
    void SetupCharacterStart();
    void IntroWalkStep();
    void EndIntroWalk();
    void WriteTotals();
    /// The flag and the menu's texts that follow the chosen language.
    void ShowLanguageFlag();
    bool pressIsOurs_ = false;
};

} // namespace game
