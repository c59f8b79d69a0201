// The process-wide record of shared game state, `game::Modules`, and its general helpers. Every
// feature reads and writes these fields by name; nothing else keeps a copy.
//
// [SECTION] Wallet and inventory   [SECTION] Run state   [SECTION] Power-ups and upgrades
// [SECTION] Speeds and distances   [SECTION] Settings   [SECTION] Saved track position
// [SECTION] Characters and boards   [SECTION] Rivals and leaderboard   [SECTION] Multiplayer
// [SECTION] Advert rewards   [SECTION] Missions and challenges   [SECTION] Tutorial
// [SECTION] Coin sound   [SECTION] Scene references   [SECTION] Audio clips
// [SECTION] General helpers   [SECTION] Saved data   [SECTION] Feature operations
//
// This header is included everywhere: it forward-declares engine types and keeps scene objects as
// weak `engine::Ref`s, so it pulls in nothing heavy.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "game/BuildSettings.h"
#include "game/state/ListChallengeClass.h"
#include "game/state/ListMissionsClass.h"
#include "game/state/MainPageRefs.h"
#include "game/state/RunTransition.h"
#include "game/state/SharedList.h"
#include "game/state/StatusGame.h"
#include "game/state/TypeItems.h"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
class Text;
class Transform;
struct DateTime;
} // namespace engine

namespace game {

class PageMainGame;
class TerrainController;

using TemplateList = SharedList<engine::Ref<engine::GameObject>>;

struct ModulesRecord : MainPageRefs {
    //-------------------------------------------------------------------------
    // [SECTION] Wallet and inventory (saved unless noted)
    //-------------------------------------------------------------------------
    int totalCoin = 0;
    int totalKey = 10;      ///< a player without saved data starts with 0 (the load default)
    int totalSkis = 5;      ///< hoverboards owned
    int totalHeadStart = 0; ///< a player without saved data starts with 3 (the load default)
    int totalScoreBooster = 0;
    int totalMysteryBox = 0;  ///< boxes picked up in this run; not saved
    float totalScore = 100;   ///< the best score
    float totalScoreNow = 0;  ///< the score the run display counts down to
    int maxHoverboard = 9999; ///< grants lower totalSkis to this
    int maxHeadstart = 10;
    int maxScorebooster = 7;

    //-------------------------------------------------------------------------
    // [SECTION] Run state (the menu reset puts most of it back)
    //-------------------------------------------------------------------------
    int coinPlayer = 0; ///< coins of this run, added to totalCoin at its end
    float scorePlayer = 0;
    int xPointPlayer = 1; ///< score multiplier
    int numberXpoint = 1; ///< what the multiplier power-up added, taken off when it ends
    int timeSaveMe = 0;   ///< revives used; the next key revive costs 2^timeSaveMe keys
    /// The result pages show this run (set at its end, cleared by the leaderboard page).
    bool showScorePlay = false;
    /// The run's end has been paid out (coins, best): set at its end, cleared by the menu reset.
    /// The result pages move on from `showScorePlay`, so this is what stops a second payment or a
    /// revive of a run that has ended.
    bool runEnded = false;
    bool autoTapPlay = false;
    std::string nextPageOpenBox = "ShowAchievement";
    /// Changed only through `RunFlow::Enter` (game/flow/RunFlow.h), which announces the change.
    StatusGame statusGame = StatusGame::menu;
    /// Who hears the run's transitions (`RunFlow::Listen`), in registration order.
    std::vector<RunListener> runListeners;
    /// Transitions entered but not yet announced (one entered while another is heard waits).
    std::vector<RunTransition> runTransitionsDue;
    bool startBonusRoad = false;
    int distanceEnemy = 1; ///< chaser: 2 far, 1 close behind, 0 caught
    bool runAffterDownBonus = false;
    bool runGameOverEffect = false;
    bool getPointFirst = false;

    //-------------------------------------------------------------------------
    // [SECTION] Power-ups and upgrades
    //-------------------------------------------------------------------------
    bool useSkis = false, usePower = false, useMagnet = false, useRocket = false;
    bool useJumper = false, useXPoint = false, useCable = false, useBonus = false;
    engine::Vec2 timeUseSkis{10, 12}; ///< duration range in seconds at level 0
    engine::Vec2 timeUsePower{5, 10};
    engine::Vec2 timeUseMagnet{5, 10};
    engine::Vec2 timeUseRocket{5, 10};
    engine::Vec2 timeUseXPoint{5, 10};
    engine::Vec2 timeUseCable{5, 10};
    int levelUpgradeSkis = 0, levelUpgradePower = 0, levelUpgradeMagnet = 0;
    int levelUpgradeRocket = 0, levelUpgradeXPoint = 0, levelUpgradeCable = 0;
    int maxLevelItem = 10;
    float timeAddPerLevel = 3.0f; ///< seconds added to both ends of a range per level
    bool allowUseHoverbike = true;

    //-------------------------------------------------------------------------
    // [SECTION] Speeds and distances (world units and seconds)
    //-------------------------------------------------------------------------
    /// The world speed a run starts at (the class default and the menu reset's value).
    static constexpr float kStartSpeedGame = 0.78f;
    float speedGame = kStartSpeedGame;
    float maxSpeedGame = 1.5f;
    float moreSpeedAni = 0;
    float maxSpeedAni = 1.75f;
    float speedSlowCollider = 0;
    float speedAddUseRocket = 2.0f;
    float speedAddMoreUse = 1.0f;
    int timeFarEnemy = 5;
    float rangeReborn = 100;
    float rangeRunObj = 100;
    float rangeShowCoin = 50;
    float rangeTakeOff = 30;
    float rangeHireBack = 10;
    float timeShowChest = 1.5f;

    //-------------------------------------------------------------------------
    // [SECTION] Settings (saved)
    //-------------------------------------------------------------------------
    int indexLanguage = 9;    ///< into the eleven-language table; 9 is Chinese
    int autoCheckLang = 1;    ///< 1 while the automatic language choice is pending, 9 once made
    int volumeBackground = 1; ///< music on (1) or off (0); used as the music volume
    int volumeAction = 1;     ///< sound effects on (1) or off (0)
    int reducedEffect = 0;    ///< 0, 1 or 2 (2 hides roadside decoration)
    int skyEffect = 0;
    int valueSensitivity = 60;
    int countryEnemy = 1;
    int curvedWorld = 1;
    int clickRate = 0;
    int totalUseGame = 0; ///< application starts, counted up to 1000
    // The desktop's and the accessibility settings, saved with the others.
    int volumeMusicLevel = 100;                    ///< music volume 0..100, under the on/off switch
    int volumeEffectsLevel = 100;                  ///< sound-effects volume 0..100, likewise
    int colorBlindCues = 0;                        ///< 1: obstacles and items carry shape and pattern cues
    int largeText = 0;                             ///< 1: the interface's texts are drawn larger
    static constexpr float kLargeTextScale = 1.3f; ///< the labels' size with `largeText`
    /// The keyboard's keys for left, right, jump, roll, board and pause (game/flow/PlayerControls.h).
    std::array<engine::Key, 6> keyBindings{engine::Key::a, engine::Key::d,     engine::Key::w,
                                           engine::Key::s, engine::Key::space, engine::Key::p};

    //-------------------------------------------------------------------------
    // [SECTION] Saved track position
    //-------------------------------------------------------------------------
    int indexTypeTerrain = 0;
    int indexRunTerrain = 0;
    float pointRunTerrain = 0;
    float pointHeroTerrain = 0;
    std::string listCodeTerrain;

    //-------------------------------------------------------------------------
    // [SECTION] Characters and boards
    //-------------------------------------------------------------------------
    std::string codeHeroUse = "001";
    std::string codeSkisUse = "001";
    std::vector<std::string> listHeroUnlock{"001"};
    std::vector<std::string> listSkisUnlock{"001"};
    TemplateList listHeroUse; ///< every character template, registered by ListCharacterUse
    TemplateList listSkisUse; ///< every hoverboard template, likewise
    std::string codeSkisReward = "002";
    engine::Ref<engine::GameObject> mainCharacter;

    //-------------------------------------------------------------------------
    // [SECTION] Rivals and leaderboard
    //-------------------------------------------------------------------------
    std::string fbName = "Null";
    std::string fbLinkAvatar = "Null";
    engine::SpriteRef fbMyAvatar;
    std::vector<std::string> fbAvatarEnemy, fbNameEnemy;
    std::vector<float> fbHighScore;
    engine::SpriteRef fbEnemyAvatar;
    engine::Color colorListLine{235 / 255.0f, 235 / 255.0f, 235 / 255.0f, 1};
    std::string linkPost = std::string(build::kServerUrl) + "PostScoreQz.php";
    std::string linkGet = std::string(build::kServerUrl) + "GetScoreQz.php";
    std::string linkGetCountry = std::string(build::kServerUrl) + "GetScoreCountryQz.php";
    std::string linkGetDataMultiplayer = std::string(build::kServerUrl) + "GetDataMultiplayerQz.php";
    std::string linkGetMissions = std::string(build::kServerUrl) + "GetMissions.php";
    std::string linkGetChallenge = std::string(build::kServerUrl) + "GetChallenge.php";
    float requestTime = 0.1f; ///< polling step while waiting for the server, seconds
    float maxTime = 10;       ///< polling budget, seconds
    int coinBonusInvite = 300;

    //-------------------------------------------------------------------------
    // [SECTION] Multiplayer
    //-------------------------------------------------------------------------
    std::string namePlayOnline, nameRoomOnline;
    bool startViewOnline = false;
    int winNow = 0, loseNow = 0, failNow = 0, bonusWin = 0, totalWin = 0;
    int bonusFirst = 0; ///< 1 once the first-game-over bonus was given
    int oldTypeMessage = 2;

    //-------------------------------------------------------------------------
    // [SECTION] Advert rewards and pacing
    //-------------------------------------------------------------------------
    std::string itemBonusViewAds = "Skis"; ///< "Skis" or "Key"
    engine::Vec2 numberSkisBonus{1, 3};    ///< lower bound inclusive, upper exclusive
    engine::Vec2 numberKeyBonus{1, 2};
    int timeShowInterstitial = 2;
    int runTimeShowInterstitial = 0;

    //-------------------------------------------------------------------------
    // [SECTION] Missions and challenges
    //-------------------------------------------------------------------------
    bool newMissions = false, newChallenge = false; ///< set on the first start of a day
    std::string dataMissionsUse, dataChallengeUse, dataMissionsNew, dataChallengeNew;
    std::string dataMissionsOld, dataChallengeOld;
    int indexItemMissions = 0, totalItemMissions = 0, runItemMissions = 0;
    int indexBonusMissions = 0, totalBonusMissions = 0;
    int indexBonusChallenge = 0, totalBonusChallenge = 0;
    std::vector<std::string> listTextRequire, listTextColect;
    bool autoGetMissions = true, autoGetChallenge = true;
    std::vector<ListMissionsClass> listMissions;
    std::vector<ListChallengeClass> listChallenge;

    //-------------------------------------------------------------------------
    // [SECTION] Tutorial
    //-------------------------------------------------------------------------
    std::string gameGuide = "YES"; ///< "YES" while the guided first run is pending
    int stepGuide = 0;

    //-------------------------------------------------------------------------
    // [SECTION] Coin sound
    //-------------------------------------------------------------------------
    float maxPitchCoin = 0.95f;
    float minPitchCoin = 0.75f;
    float pitchCoin = 0.95f;     ///< pitch of the next coin sound
    float numChangePith = 0.04f; ///< pitch step between close coin sounds
    float oldTime = 0;           ///< game time of the last pitch step; 0 means none
    float oldTimePlayCoin = 0;   ///< game time of the last coin sound

    /// Reference screen size in pixels; touch distances scale by real size over this.
    engine::Vec2 KTCScenes{480, 800};

    //-------------------------------------------------------------------------
    // [SECTION] Scene references (refreshed by the components that register them)
    //-------------------------------------------------------------------------
    // The main page's references (containers, run display, three dialogs) are `MainPageRefs`'s
    // fields, by the same names (game/state/MainPageRefs.h).
    engine::Ref<engine::GameObject> panelFakeCity;
    // Templates of the models attached to the runner for each power-up.
    engine::Ref<engine::GameObject> itemShoeLeft, itemShoeRight, itemMagnet, itemRocket, itemCable;
    engine::Ref<engine::ParticleSystem> parSpeedFly, parReborn, parSkisCollider;
    engine::Ref<engine::GameObject> poolTerrains, poolOthers;
    /// The owners the record's scene operations forward to, set once by each when it is created
    /// (the first live one keeps the slot), so no operation searches the scene per call.
    engine::Ref<PageMainGame> pageMainGame;           ///< the main page (a scene has one)
    engine::Ref<TerrainController> terrainController; ///< the track the runner runs on
    std::vector<engine::SpriteRef> listIconItem, listIconBonus;
    engine::SpriteRef iconHeadStart, iconScoreBooster, iconAvatarNull;
    /// The developers' overlay text (DebugController), when there is one.
    engine::Ref<engine::Text> textDebug;
    /// The sources one-shot sounds play on, in the order they are tried.
    std::vector<engine::Ref<engine::AudioSource>> audioSource;

    //-------------------------------------------------------------------------
    // [SECTION] Audio clips (registered by the loading scene's resource list)
    //-------------------------------------------------------------------------
    engine::AudioClipRef audioBackgrond, audioRoadBonus, audioButton, audioTapPlay, audioOpenBox;
    engine::AudioClipRef audioSwipeMove, audioSwipeUp, audioSwipeDown, audioUpSkis, audioCollider;
    engine::AudioClipRef audioColliderDie, audioSurprise, audioShowMessage, audioRocket, audioCable;
    engine::AudioClipRef audioTrapoline, audioBrokenGlass, audioParReborn, audioParColSkis;
    engine::AudioClipRef audioBonusText, audioEatBonusBox, audioPoStart, audioPoNear, audioPoFar;

    /// The saved-data generation; a stored "SaveVersionCode" that differs drops the saved track.
    int versionCode = 2;

    /// Back to the class defaults, as at the start of the application (tests, repeated boots).
    void ResetToClassDefaults() { *this = ModulesRecord{}; }

    //-------------------------------------------------------------------------
    // [SECTION] General helpers (Modules_Sound.cpp, Modules_Helpers.cpp, Modules_Model.cpp)
    //-------------------------------------------------------------------------
    /// Plays a one-shot sound on the first idle source of `audioSource` (or cuts the first one).
    /// Coin sounds climb in pitch while they come less than half a second apart, and at most one
    /// coin sound plays per 0.1 s of game time. Silent when `volumeAction` < 1 or `audio` is null.
    void PlayAudioClipFree(const engine::AudioClipRef& audio, bool typeCoin = false);
    /// Plays looping music on `tran`'s own sound source (added when missing), restarting it, at the
    /// volume `volumeBackground`.
    void PlayAudioClipLoop(const engine::AudioClipRef& audio, engine::Transform* tran) const;
    /// Whole seconds to the number of physics steps that cover them (rounded up).
    static int SecondsToTimePerFrame(int seconds);
    /// Decimal digits to a 32-bit integer: no sign, no validation, wraps; "" is 0.
    static int IntParseFast(std::string_view value);
    /// Duration range in seconds of a power-up at its bought level.
    engine::Vec2 GetTimeItemUse(TypeItems codeItem) const;
    /// Attaches a copy of `itemAdd` to the bone its `ItemAddHero` record names for `codeBody`, named
    /// `nameItem`; null when the body has no record or the bone is missing.
    static engine::GameObject* SetModelUseItem(engine::Transform* tran, std::string_view codeBody,
                                               const engine::GameObject* itemAdd, std::string_view nameItem,
                                               bool autoScale);
    /// Destroys the first attached model of that name (end of frame).
    static void RemoveModelUseItem(engine::Transform* tran, std::string_view nameItem);
    /// Hides the first attached model of that name and returns it (null when there is none).
    static engine::GameObject* HideModelUseItem(engine::Transform* tran, std::string_view nameItem);
    /// Descendant by name, depth-first in child order; null when there is none.
    static engine::GameObject* GetChildObject(const engine::GameObject* obj, std::string_view name);
    /// Switches every renderer of a tree on or off, except under children named in `nameStop`.
    static void SetAllRenderer(engine::Transform* tran, const std::vector<std::string>& nameStop,
                               bool status);
    /// Moves an object (and, with `includeChildren`, its tree) to the named layer; an unknown
    /// name changes nothing.
    static void SetLayer(engine::GameObject* parent, std::string_view layerName, bool includeChildren);

    //-------------------------------------------------------------------------
    // [SECTION] Saved data (Modules_Save.cpp, Modules_Load.cpp, Modules_Language.cpp)
    //-------------------------------------------------------------------------
    /// Loads every saved field, in the order the save format fixes. Once per application start.
    void LoadDataSave();
    // One save per saved field: callers change the field, then save it. Each flushes the store.
    void SaveScore() const;
    void SaveCoin() const;
    void SaveKey() const;
    void SaveSkis() const;
    void SaveHeadStart() const;
    void SaveScoreBooster() const;
    void SaveBodyHero() const;
    void SaveSkisHero() const;
    void SaveLevelRocket() const;
    void SaveLevelPower() const;
    void SaveLevelMagnet() const;
    void SaveLevelXPoint() const;
    void SaveLevelCable() const;
    void SaveLevelSkis() const;
    void SaveListHeroUnlock() const;
    void SaveListSkisUnlock() const;
    void SaveCheckLanguage() const;
    void SaveRateGame() const;
    void SaveIndexTypeTerrain() const;
    void SaveIndexRunTerrain() const;
    void SavePointRunTerrain() const;
    void SavePointHeroTerrain() const;
    void SaveCodeRunTerrain() const;
    void SaveGameGuide() const;
    void SaveDataMissions() const;
    void SaveDataChallenge() const;
    void SaveDataMissionsOld() const;
    void SaveDataChallengeOld() const;
    void SaveNetworkNamePlay() const;
    void SaveNetworkNameRoom() const;
    void SaveBonusWinFirst() const;
    /// Writes every settings entry (the dialog's eight, the language as its two-letter code, then
    /// the volume levels, the accessibility switches and the key bindings).
    void SaveSettingValue() const;
    /// Stamps the local date and time now under `firstSave` + "Year" … "Second".
    static void SaveNewDateTime(std::string_view firstSave);
    /// The stamp under `firstSave`; each missing part is taken from now.
    static engine::DateTime LoadOldDateTime(std::string_view firstSave);

    // The language step of loading (Modules_Language.cpp).
    /// Reads "SaveCheckLanguage" and chooses `indexLanguage` (automatic or saved choice).
    void LoadLanguageSave();
    /// A display name of "Null" becomes the localised text for a player without a name.
    void SetNoNameIfNull();
    /// Two-letter code of a language index ("CN" for an index outside the table).
    static std::string_view LanguageShortCode(int index);

    //-------------------------------------------------------------------------
    // [SECTION] Feature operations
    //-------------------------------------------------------------------------
    // Each feature declares its own operations of the record here, in a marked block of its own,
    // and defines them in its own source file (Modules_<Feature>.cpp in its folder).

    // Runner and main-page input (game/runner/Modules_Runner.cpp) ------------
    /// Applies `valueSensitivity` to the main page's swipe distances (the page does it:
    /// `PageMainGame::UpdateValueSensitivity`).
    void UpdateValueSensitivity();
    /// Allows or locks the head start (a roof overhead, a tunnel): the flag, and the lock icon on
    /// the run's head-start button.
    void SetAllowHoverbike(bool valueSet);

    // Run flow (game/flow/Modules_Flow.cpp) ----------------------------------
    /// The menu reset of the shared state: the run's score, coins, multiplier, power-ups, chaser
    /// level and speed back to their start values; then the main page resets its run display
    /// (`PageMainGame::ResetRunDisplay`) and the `menu` transition is announced.
    void ResetGame();
    /// Ends the run, once: the main page does it (`PageMainGame::HandleGameOver`). Nothing without
    /// a main page.
    void HandleGameOver();
    /// The game-over counter: adds 1 until `timeShowInterstitial` - 1, then starts again at 0
    /// (0, 1, 0, 1 … with the default 2).
    void CheckShowAds();
    /// Shows a copy of `panelEffectAddPoint` under `parent` at `location` (relative to `parent`)
    /// whose child "TextXPoint" reads "+n" ("-n" for a loss), put away `timeDestroy` seconds later
    /// (hidden and kept for the next one under that parent). Nothing without the template.
    void ShowPanelEffectAddPoint(int pointAdd, engine::Vec3 location, engine::GameObject* parent,
                                 float timeDestroy);
    /// A multiplayer race's result in its dialog (game/online/MessageResultOnline.cpp): 0 a win,
    /// 1 a loss; a milestone's title ("" for none) and the coins it paid.
    void ShowMessageWinLose(int typeMessage, const std::string& title, int coins);

    // Settings and access (game/flow/Modules_Settings.cpp) --------------------
    /// The mixer's music and effects gains from the on/off switches and the volume levels.
    void ApplySoundSettings() const;
    /// The interface's text size from the large-text switch.
    void ApplyDisplaySettings() const;

    // Shop (game/shop/Modules_Shop.cpp) ---------------------------------------
    /// A chosen character or board that no template carries any more becomes the first owned one
    /// that exists (else the first of the catalogue), and is saved; ids are checked once the
    /// catalogues are registered.
    void CheckChosenIds();
    // Missions and challenges (game/missions/Modules_Missions.cpp) ------------
    /// The run's mission counters from the active mission (fields 2-5), the run's count at 0.
    void ResetMissions();
    /// The word's letters from the active challenge, none collected, the reward kind and a fresh
    /// draw of its amount.
    void ResetChallenge();
    /// The run's mission panel: the item's icon and "collected/required".
    void UpdateValueMissions();
    /// The run's letter panel: one text per letter, yellow once collected, dark blue before.
    void UpdateValueChallenge();
    /// The reward of a mission, a challenge or the bonus road's box: grants `valueBonus` of kind
    /// `indexBonus` (0 coins rounded, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters, each
    /// within its limit; other kinds nothing), saves it and shows it on `panelBonus`.
    void BonusMissionsChallenge(int indexBonus, std::string_view title, int valueBonus,
                                engine::Vec3 pointShow);

    // Track (game/world/Modules_Track.cpp).
    /// Saves where the run ended (the track does it: `TerrainController::UpdateIndexRunTerrain`).
    void UpdateIndexRunTerrain();
};

/// The one record of the application.
inline ModulesRecord Modules;

} // namespace game
