// Every text the player reads, in eleven languages: `AllLanguages::menuTapToPlay[language]`.
// The texts live in assets/locale/texts.json (translators edit that file); the table is read from
// it once, the first time any text is looked up (the invitation bonus quoted in `menuNoteInvite` is
// `Modules.coinBonusInvite` at that moment). Each language also has a flag and two fonts.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "game/locale/LocalText.h"

namespace game {

class AllLanguages {
public:
    // [SECTION] Languages, in index order (the order of every per-language list).
    static inline const std::array<std::string, kLanguageCount> listLanguage = {
        "English", "Русский", "Français", "Deutsch", "Español",   "Português",
        "عربى",    "日本語",  "한국어",   "中文",    "Tiếng Việt"};
    static inline const std::array<std::string, kLanguageCount> listLangShort = {
        "EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
    static inline const std::array<bool, kLanguageCount> listSupport = {true, true, true, true, true, true,
                                                                        true, true, true, true, true};

    /// The index of a language code of `listLangShort`, or -1.
    static int IndexOfLangShort(std::string_view code);

    /// The game's title (a build setting); some texts contain it.
    static inline std::string gameName;

    // [SECTION] Resources, one per language in language order; empty until start-up fills them
    // (see LanguageResources).
    static inline std::vector<engine::SpriteRef> listIconLang;
    static inline std::vector<engine::FontRef> listFontLangA; ///< titles, labels, values
    static inline std::vector<engine::FontRef> listFontLangB; ///< longer body texts
    /// The language's flag and fonts; null before start-up filled the lists or for an index
    /// outside them.
    static engine::SpriteRef IconLang(int language);
    static engine::FontRef FontLangA(int language);
    static engine::FontRef FontLangB(int language);
    /// Empties the three lists (the end of a session: the next start fills them again, with fonts
    /// whose glyph caches start cold as at a first start). The texts stay: they are the file's.
    static void ReleaseResources();

    // [SECTION] Menu
    static inline LocalText menuWaitMoment, menuTapToPlay, menuGetFree, menuOn, menuOff, menuLow, menuMedium,
        menuHigh, menuFriend, menuCountry, menuApply, menuCancel, menuUpVideo, menuMissions, menuChallenge,
        menuTitleMissions, menuTitleChallenge, menuNoMissions, menuNoChallenge, menuNoteMissions,
        menuNoteChallenge, menuTopRun, menuHero, menuShop, menuOnline, menuPlay, menuGetHoverboard,
        menuGetKeys, menuShare, menuButtonShare, menuNoteShare, menuInvite, menuButtonInvite, menuNoteInvite,
        menuFindOpponents, menuRate, menuButtonRate, menuNoteRate, menuNoteHoverboard, menuNoteKeys,
        menuPleaseWait, menuClickView, menuSetting, menuLanguage, menuBGMusic, menuActionSound,
        menuLevelEffect, menuSkyEffect, menuSensitivity, menuSpeedJump, menuCompititor, menuCurvedWorld,
        menuPrivacyPolicy, menuQuitGame, menuInforDetail, menuInforStart, menuInforEnd, menuMessageInvite,
        menuTitleInvite;

    // [SECTION] Controls and the held run (the settings' key rows, focus lost mid-run)
    static inline LocalText menuControlLeft, menuControlRight, menuControlJump, menuControlRoll,
        menuControlPause, menuPressKey, menuRunHeld, menuDeleteData, menuDeleteConfirm, menuDeleteDone;
    // [SECTION] Volumes, accessibility and the saved game's file (the settings' later rows)
    static inline LocalText menuMusicVolume, menuEffectsVolume, menuColorBlind, menuLargeText, menuExportData,
        menuImportData, menuExportDone, menuExportFailed, menuImportDone, menuImportMissing,
        menuImportNotOurs, menuImportDamaged, menuImportNewer;
    /// What each setting does, one text per row of the settings dialog (game/flow/MessageSetting.h).
    static inline LocalTextList menuSettingNotes;

    // [SECTION] Run
    static inline LocalText playBonus, playRoad, playWinTop, playLoseTop, playWinDown, playLoseDown,
        playYouWin, playYouLose, playCoins, playWinXTimes, playBonusTitle, playBonusButton, playBonusContent,
        playHighScore, playSwipeLeft, playSwipeRight, playSwipeUp, playSwipeDown, playUseHoverboard,
        playUseHoverbike, playBeginMove, playSaveMe, playSetting, playGoHome, playStartIn, playKeyNeed;
    /// What the run still lacks of the score to beat; "?" is where the number stands.
    static inline LocalText playScoreToGo;

    // [SECTION] Characters
    static inline LocalText heroCharacters, heroHoverboard, heroNotEnough, heroSelected, heroUnlocked;

    // [SECTION] Leaderboard
    static inline LocalText topScore, topNoName, topDoubleCoin, topLoading, topTopFriend, topTopCountry,
        topTopWorld, topTopMultiplayer, topLoginFacebook, topNoteGetStart, topNoteGetEnd;

    // [SECTION] Shop
    static inline LocalText shopButtonBuy, shopBuyItem, shopUpgrades, shopBuyCoin, shopBuyKey, shopSingleUse,
        shopTotal, shopUseRight, shopNotEnough, shopMaxLevel, shopMaxNumber, shopStartPurchase,
        shopEndCoinPurchase, shopEndKeysPurchase, shopHoverboard, shopChestBox, shopHeadStart,
        shopScoreBooster, shopJetpack, shopSneaker, shopCoinMagnet, shop2xMultiplier, shopHoverbike,
        shopDetailUpgrades, shopDetailHoverboard, shopDetailChestbox, shopDetailHeadstart,
        shopDetailScoreBooster;

    // [SECTION] Other
    static inline LocalText otherNewHighScore, otherTapContinue, otherTapOpen, notifiTitle, notifiContent,
        otherSaveUnreadable, otherSaveFailed;

    // [SECTION] Nested keys: `key[item][language]`.
    static inline LocalTextList heroInfoHero;       ///< 7 characters, in character order
    static inline LocalTextList heroInfoHoverboard; ///< 10 hoverboards, in board order
    static inline LocalTextList shopPackage;        ///< small, big, lavish
    static inline LocalTextList otherNameItemBonus; ///< coins, keys, hoverboard, head start, score booster
    static inline LocalTextList otherInfoItemBonus; ///< the same order

    // [SECTION] Building the table
    /// Reads the table from assets/locale/texts.json unless it is already built. Every problem
    /// found (a missing or unknown key, a row with a wrong number of texts...) is logged once.
    static void EnsureBuilt();
    /// Builds the table again from `json` (tests; a content tool). Keys missing from `json` read
    /// as empty texts.
    static void BuildFrom(std::string_view json);
    /// What the last build found wrong, one line each; empty for a clean table.
    static const std::vector<std::string>& problems() { return problems_; }
    static bool isBuilt() { return built_; }

    /// The key table: every simple and nested key by name, with the item count nested keys must have.
    struct KeyEntry {
        const char* name;
        LocalText* text;     ///< simple key, or null
        LocalTextList* list; ///< nested key, or null
        int items;           ///< nested key: required item count
    };
    static const std::vector<KeyEntry>& Keys();

private:
    static inline bool built_ = false;
    static inline std::vector<std::string> problems_;
};

} // namespace game
