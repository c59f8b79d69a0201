// The language table: the key registry, building the table from the translators' file, lookups.
//
// [SECTION] Lookups   [SECTION] Key registry   [SECTION] Building
#include "game/locale/AllLanguages.h"

#include <optional>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "game/BuildSettings.h"
#include "game/locale/LocaleTableFile.h"
#include "game/state/Modules.h"

namespace game {

//-----------------------------------------------------------------------------
// [SECTION] Lookups
//-----------------------------------------------------------------------------

const std::string& LocalText::operator[](int language) const {
    // The table is built by the first lookup, whoever makes it, so no start-up call is needed.
    // Later lookups cost one test of a flag.
    AllLanguages::EnsureBuilt();
    // An index outside the range falls back to the default language. The -1 that
    // `IndexOfLangShort` gives for an unknown code can therefore be passed straight in.
    if (language < 0 || language >= kLanguageCount) language = kDefaultLanguage;
    // The reference points into the table itself. Copy the string if it has to survive another
    // `BuildFrom`, which overwrites the texts and destroys the list items.
    return texts[static_cast<size_t>(language)];
}

// An item outside the list gives a shared text that is empty in all languages, so `list[99][0]` is
// an empty string and needs no check by the caller.
const LocalText& LocalTextList::operator[](int item) const {
    AllLanguages::EnsureBuilt();
    static const LocalText kNone;
    if (item < 0 || item >= static_cast<int>(items.size())) return kNone;
    return items[static_cast<size_t>(item)];
}

// Without the build step, a size asked for before the first lookup would be 0. After a build it is
// the registered count, even if the file lacks some items; it stays 0 when the file could not be
// read.
int LocalTextList::size() const {
    AllLanguages::EnsureBuilt();
    return static_cast<int>(items.size());
}

// Drops the icons and fonts but keeps the texts. The icon and font lookups then return empty
// references until the lists are filled again.
void AllLanguages::ReleaseResources() {
    listIconLang.clear();
    listFontLangA.clear();
    listFontLangB.clear();
}

// The comparison is exact, including upper and lower case. An unknown code gives -1, which the
// text, icon and font lookups all accept.
int AllLanguages::IndexOfLangShort(std::string_view code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (listLangShort[static_cast<size_t>(i)] == code) return i;
    return -1;
}

namespace {
// Returns a copy, or an empty value when the index is outside the list, which covers both a bad
// language and a list that has not been filled.
template <class T>
T At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : T{};
}
} // namespace

// Unlike a text, an icon or font for a bad language does not fall back to the default language:
// the caller gets an empty reference. These lookups do not build the table either.
engine::SpriteRef AllLanguages::IconLang(int language) {
    return At(listIconLang, language);
}
engine::FontRef AllLanguages::FontLangA(int language) {
    return At(listFontLangA, language);
}
engine::FontRef AllLanguages::FontLangB(int language) {
    return At(listFontLangB, language);
}

//-----------------------------------------------------------------------------
// [SECTION] Key registry
//-----------------------------------------------------------------------------

const std::vector<AllLanguages::KeyEntry>& AllLanguages::Keys() {
    using A = AllLanguages;
    // An entry has exactly one of its two pointers set, and `BuildFrom` tells a simple key from a
    // list by which one it is. The name must equal the key in the translators' file letter for
    // letter.
    auto S = [](const char* name, LocalText& t) { return KeyEntry{name, &t, nullptr, 0}; };
    // `items` is the number of entries the code expects. It sets the range accepted from the file
    // and the final size of the list, so it has to change together with the list's users.
    auto N = [](const char* name, LocalTextList& l, int items) { return KeyEntry{name, nullptr, &l, items}; };
    // Made on the first call and kept, so pointers to its entries stay valid. A new text needs a
    // line here as well as its member: without one its row in the file is reported as unknown and
    // the member stays empty.
    static const std::vector<KeyEntry> keys = {
        S("menuWaitMoment", A::menuWaitMoment),
        S("menuTapToPlay", A::menuTapToPlay),
        S("menuGetFree", A::menuGetFree),
        S("menuOn", A::menuOn),
        S("menuOff", A::menuOff),
        S("menuLow", A::menuLow),
        S("menuMedium", A::menuMedium),
        S("menuHigh", A::menuHigh),
        S("menuFriend", A::menuFriend),
        S("menuCountry", A::menuCountry),
        S("menuApply", A::menuApply),
        S("menuCancel", A::menuCancel),
        S("menuUpVideo", A::menuUpVideo),
        S("menuMissions", A::menuMissions),
        S("menuChallenge", A::menuChallenge),
        S("menuTitleMissions", A::menuTitleMissions),
        S("menuTitleChallenge", A::menuTitleChallenge),
        S("menuNoMissions", A::menuNoMissions),
        S("menuNoChallenge", A::menuNoChallenge),
        S("menuNoteMissions", A::menuNoteMissions),
        S("menuNoteChallenge", A::menuNoteChallenge),
        S("menuTopRun", A::menuTopRun),
        S("menuHero", A::menuHero),
        S("menuShop", A::menuShop),
        S("menuOnline", A::menuOnline),
        S("menuPlay", A::menuPlay),
        S("menuGetHoverboard", A::menuGetHoverboard),
        S("menuGetKeys", A::menuGetKeys),
        S("menuShare", A::menuShare),
        S("menuButtonShare", A::menuButtonShare),
        S("menuNoteShare", A::menuNoteShare),
        S("menuInvite", A::menuInvite),
        S("menuButtonInvite", A::menuButtonInvite),
        S("menuNoteInvite", A::menuNoteInvite),
        S("menuFindOpponents", A::menuFindOpponents),
        S("menuRate", A::menuRate),
        S("menuButtonRate", A::menuButtonRate),
        S("menuNoteRate", A::menuNoteRate),
        S("menuNoteHoverboard", A::menuNoteHoverboard),
        S("menuNoteKeys", A::menuNoteKeys),
        S("menuPleaseWait", A::menuPleaseWait),
        S("menuClickView", A::menuClickView),
        S("menuSetting", A::menuSetting),
        S("menuLanguage", A::menuLanguage),
        S("menuBGMusic", A::menuBGMusic),
        S("menuActionSound", A::menuActionSound),
        S("menuLevelEffect", A::menuLevelEffect),
        S("menuSkyEffect", A::menuSkyEffect),
        S("menuSensitivity", A::menuSensitivity),
        S("menuSpeedJump", A::menuSpeedJump),
        S("menuCompititor", A::menuCompititor),
        S("menuCurvedWorld", A::menuCurvedWorld),
        S("menuPrivacyPolicy", A::menuPrivacyPolicy),
        S("menuQuitGame", A::menuQuitGame),
        S("menuInforDetail", A::menuInforDetail),
        S("menuInforStart", A::menuInforStart),
        S("menuInforEnd", A::menuInforEnd),
        S("menuMessageInvite", A::menuMessageInvite),
        S("menuTitleInvite", A::menuTitleInvite),
        S("menuControlLeft", A::menuControlLeft),
        S("menuControlRight", A::menuControlRight),
        S("menuControlJump", A::menuControlJump),
        S("menuControlRoll", A::menuControlRoll),
        S("menuControlPause", A::menuControlPause),
        S("menuPressKey", A::menuPressKey),
        S("menuRunHeld", A::menuRunHeld),
        S("menuDeleteData", A::menuDeleteData),
        S("menuDeleteConfirm", A::menuDeleteConfirm),
        S("menuDeleteDone", A::menuDeleteDone),
        S("menuMusicVolume", A::menuMusicVolume),
        S("menuEffectsVolume", A::menuEffectsVolume),
        S("menuColorBlind", A::menuColorBlind),
        S("menuLargeText", A::menuLargeText),
        S("menuExportData", A::menuExportData),
        S("menuImportData", A::menuImportData),
        S("menuExportDone", A::menuExportDone),
        S("menuExportFailed", A::menuExportFailed),
        S("menuImportDone", A::menuImportDone),
        S("menuImportMissing", A::menuImportMissing),
        S("menuImportNotOurs", A::menuImportNotOurs),
        S("menuImportDamaged", A::menuImportDamaged),
        S("menuImportNewer", A::menuImportNewer),

        S("playBonus", A::playBonus),
        S("playRoad", A::playRoad),
        S("playWinTop", A::playWinTop),
        S("playLoseTop", A::playLoseTop),
        S("playWinDown", A::playWinDown),
        S("playLoseDown", A::playLoseDown),
        S("playYouWin", A::playYouWin),
        S("playYouLose", A::playYouLose),
        S("playCoins", A::playCoins),
        S("playWinXTimes", A::playWinXTimes),
        S("playBonusTitle", A::playBonusTitle),
        S("playBonusButton", A::playBonusButton),
        S("playBonusContent", A::playBonusContent),
        S("playHighScore", A::playHighScore),
        S("playScoreToGo", A::playScoreToGo),
        S("playSwipeLeft", A::playSwipeLeft),
        S("playSwipeRight", A::playSwipeRight),
        S("playSwipeUp", A::playSwipeUp),
        S("playSwipeDown", A::playSwipeDown),
        S("playUseHoverboard", A::playUseHoverboard),
        S("playUseHoverbike", A::playUseHoverbike),
        S("playBeginMove", A::playBeginMove),
        S("playSaveMe", A::playSaveMe),
        S("playSetting", A::playSetting),
        S("playGoHome", A::playGoHome),
        S("playStartIn", A::playStartIn),
        S("playKeyNeed", A::playKeyNeed),

        S("heroCharacters", A::heroCharacters),
        S("heroHoverboard", A::heroHoverboard),
        S("heroNotEnough", A::heroNotEnough),
        S("heroSelected", A::heroSelected),
        S("heroUnlocked", A::heroUnlocked),

        S("topScore", A::topScore),
        S("topNoName", A::topNoName),
        S("topDoubleCoin", A::topDoubleCoin),
        S("topLoading", A::topLoading),
        S("topTopFriend", A::topTopFriend),
        S("topTopCountry", A::topTopCountry),
        S("topTopWorld", A::topTopWorld),
        S("topTopMultiplayer", A::topTopMultiplayer),
        S("topLoginFacebook", A::topLoginFacebook),
        S("topNoteGetStart", A::topNoteGetStart),
        S("topNoteGetEnd", A::topNoteGetEnd),

        S("shopButtonBuy", A::shopButtonBuy),
        S("shopBuyItem", A::shopBuyItem),
        S("shopUpgrades", A::shopUpgrades),
        S("shopBuyCoin", A::shopBuyCoin),
        S("shopBuyKey", A::shopBuyKey),
        S("shopSingleUse", A::shopSingleUse),
        S("shopTotal", A::shopTotal),
        S("shopUseRight", A::shopUseRight),
        S("shopNotEnough", A::shopNotEnough),
        S("shopMaxLevel", A::shopMaxLevel),
        S("shopMaxNumber", A::shopMaxNumber),
        S("shopStartPurchase", A::shopStartPurchase),
        S("shopEndCoinPurchase", A::shopEndCoinPurchase),
        S("shopEndKeysPurchase", A::shopEndKeysPurchase),
        S("shopHoverboard", A::shopHoverboard),
        S("shopChestBox", A::shopChestBox),
        S("shopHeadStart", A::shopHeadStart),
        S("shopScoreBooster", A::shopScoreBooster),
        S("shopJetpack", A::shopJetpack),
        S("shopSneaker", A::shopSneaker),
        S("shopCoinMagnet", A::shopCoinMagnet),
        S("shop2xMultiplier", A::shop2xMultiplier),
        S("shopHoverbike", A::shopHoverbike),
        S("shopDetailUpgrades", A::shopDetailUpgrades),
        S("shopDetailHoverboard", A::shopDetailHoverboard),
        S("shopDetailChestbox", A::shopDetailChestbox),
        S("shopDetailHeadstart", A::shopDetailHeadstart),
        S("shopDetailScoreBooster", A::shopDetailScoreBooster),

        S("otherNewHighScore", A::otherNewHighScore),
        S("otherTapContinue", A::otherTapContinue),
        S("otherTapOpen", A::otherTapOpen),
        S("notifiTitle", A::notifiTitle),
        S("notifiContent", A::notifiContent),
        S("otherSaveUnreadable", A::otherSaveUnreadable),
        S("otherSaveFailed", A::otherSaveFailed),

        N("heroInfoHero", A::heroInfoHero, 7),
        N("heroInfoHoverboard", A::heroInfoHoverboard, 10),
        N("shopPackage", A::shopPackage, 3),
        N("otherNameItemBonus", A::otherNameItemBonus, 5),
        N("otherInfoItemBonus", A::otherInfoItemBonus, 5),
        N("menuSettingNotes", A::menuSettingNotes, 15),
    };
    return keys;
}

//-----------------------------------------------------------------------------
// [SECTION] Building
//-----------------------------------------------------------------------------

namespace {

// The search goes on after the inserted text, so a replacement that contains the pattern cannot
// loop: replacing "x" by "xx" in "axb" gives "axxb" and resumes at index 3. `from` must not be
// empty, since an empty pattern matches everywhere and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The title and the invitation bonus are settings of the build, not of the translation: they are
// put into the texts once, here, and a brace left over is a misspelt placeholder.
std::string Substitute(std::string text, std::vector<std::string>& problems, const std::string& where) {
    // Both values are read while the table is being built. If the bonus changes later, the texts
    // keep the old number until the table is built again.
    ReplaceAll(text, "{gameName}", AllLanguages::gameName);
    ReplaceAll(text, "{coinBonusInvite}", std::to_string(Modules.coinBonusInvite));
    // A leftover brace is reported once per text, however many there are, and the text is still
    // used as it stands. `where` names the key, the item and the language, so the translator can
    // find it.
    if (text.find('{') != std::string::npos || text.find('}') != std::string::npos)
        problems.push_back(where + " has an unknown {placeholder}");
    return text;
}

} // namespace

// Tries the file once. If it cannot be read, the flag is still set, so later lookups return empty
// texts without going back to the disk.
void AllLanguages::EnsureBuilt() {
    if (built_) return;
    std::optional<std::string> json = engine::ReadAssetText("locale/texts.json");
    if (!json) {
        built_ = true; // a missing file is reported once, not at every lookup
        problems_ = {"assets/locale/texts.json cannot be read"};
        LOG_WARN("language table: %s; every text is empty", problems_.front().c_str());
        return;
    }
    BuildFrom(*json);
}

// Does not look at `built_`, so it can be called again to replace the table with other contents.
// It reports what is wrong and carries on, so one bad row does not cost the others.
void AllLanguages::BuildFrom(std::string_view json) {
    // Set before the work starts, so a lookup made during the build would not start a second one.
    built_ = true;
    // Has to come before the rows are read, because `Substitute` puts this name into the texts.
    gameName = build::kGameName;
    // Clears what an earlier build left, so a key missing from the new file ends up empty and does
    // not keep its old text.
    for (const KeyEntry& k : Keys()) {
        if (k.text) k.text->texts = {};
        if (k.list) k.list->items.clear();
    }

    // The language codes are passed in index order, and the texts of each row are read back below
    // by the same index. The parser's own problems come first in the list and the checks below add
    // to them.
    LocaleTableFile file = LocaleTableFile::Parse(json, listLangShort);
    problems_ = std::move(file.problems);

    // Holds key and item pairs, with -1 as the item of a simple key. It catches repeated rows now
    // and shows which ones are missing at the end.
    std::set<std::pair<std::string, int>> seen;
    for (LocaleTableFile::Row& row : file.rows) {
        const KeyEntry* key = nullptr;
        // A plain search through the registry for each row, which is acceptable because it runs
        // only while the table is built. The pointer stays valid after the loop, as the registry
        // is static.
        for (const KeyEntry& k : Keys())
            if (row.key == k.name) key = &k;
        // The start of the messages about this row, such as "key heroInfoHero item 3", or just
        // "key menuPlay" for a simple key.
        std::string where = "key " + row.key + (row.item >= 0 ? " item " + std::to_string(row.item) : "");
        if (!key) {
            problems_.push_back("unknown " + where);
            continue;
        }
        // The first row wins and a repeat is dropped. The pair is recorded before the item is
        // checked, but a simple key given with item 2 is stored as 2, not -1, so it is still
        // reported as missing below.
        if (!seen.insert({row.key, row.item}).second) {
            problems_.push_back(where + " appears twice");
            continue;
        }
        if (key->text && row.item >= 0) {
            problems_.push_back(where + ": a simple key takes no item");
            continue;
        }
        // `heroInfoHero` has 7 items, so 0 to 6 are accepted. A list row without an item number is
        // refused here too. This check also bounds the resize further down.
        if (key->list && (row.item < 0 || row.item >= key->items)) {
            problems_.push_back(where + ": items run from 0 to " + std::to_string(key->items - 1));
            continue;
        }
        LocalText text;
        // The strings are moved out of the row, which is not used again for its texts.
        for (int i = 0; i < kLanguageCount; ++i)
            text.texts[static_cast<size_t>(i)] =
                Substitute(std::move(row.texts[static_cast<size_t>(i)]), problems_,
                           where + " " + listLangShort[static_cast<size_t>(i)]);
        if (key->text) {
            *key->text = std::move(text);
        } else {
            // Rows may come in any order: item 4 first makes the list 5 long, and item 1 then
            // finds its place already there.
            if (static_cast<int>(key->list->items.size()) <= row.item)
                key->list->items.resize(static_cast<size_t>(row.item) + 1);
            key->list->items[static_cast<size_t>(row.item)] = std::move(text);
        }
    }

    // Runs after all rows are in, because a key can be called missing only once the whole file has
    // been seen. Simple keys are looked for under -1, the item their rows carry.
    for (const KeyEntry& k : Keys()) {
        if (k.text && !seen.count({k.name, -1}))
            problems_.push_back(std::string("key ") + k.name + " is missing");
        if (k.list) {
            // Brings a list to its registered length even if its last items are absent: with items
            // 0 to 2 in the file, `heroInfoHero` still gets 7 entries, the last four empty.
            k.list->items.resize(static_cast<size_t>(k.items));
            for (int i = 0; i < k.items; ++i)
                if (!seen.count({k.name, i}))
                    problems_.push_back(std::string("key ") + k.name + " item " + std::to_string(i) +
                                        " is missing");
        }
    }

    // Content problems only warn at run time; the content test fails on them.
    constexpr size_t kMaxLogged = 20;
    // Logging stops after 20 lines so a badly broken file does not flood the log, while
    // `problems_` keeps the full list. With 23 problems, 20 are printed and the last line says 3
    // more.
    for (size_t i = 0; i < problems_.size() && i < kMaxLogged; ++i)
        LOG_WARN("language table: %s", problems_[i].c_str());
    if (problems_.size() > kMaxLogged)
        LOG_WARN("language table: %zu more problems", problems_.size() - kMaxLogged);
}

} // namespace game
