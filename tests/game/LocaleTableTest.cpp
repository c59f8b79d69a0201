// The eleven-language text table: the shipped file is complete and keeps the rows other code
// relies on, and a damaged file is reported row by row without losing the sound rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "game/BuildSettings.h"
#include "game/flow/RivalGapLine.h"
#include "game/locale/AllLanguages.h"

using game::AllLanguages;
using game::kLanguageCount;
using game::LocalText;

namespace {

// The suite reads the shipped table; the one test that loads damaged files puts it back.
class LocaleTable : public ::testing::Test {
protected:
    // GoogleTest runs this once before the suite's first test, not before every test. The table is
    // reached through static members of AllLanguages, so whatever one test loads is what the next
    // one reads.
    static void SetUpTestSuite() { RebuildShipped(); }
    static void RebuildShipped() {
        // A file that cannot be read is passed on as empty text instead of stopping here, so the
        // tests' own checks report it.
        AllLanguages::BuildFrom(engine::ReadAssetText("locale/texts.json").value_or(""));
    }
};

TEST_F(LocaleTable, TheShippedTableHasEveryKeyInAllElevenLanguages) {
    // The streamed front() is evaluated only when the expectation fails, that is, when the list
    // holds at least one problem, so an empty list is not dereferenced.
    EXPECT_TRUE(AllLanguages::problems().empty()) << AllLanguages::problems().front();
    int simple = 0, nested = 0;
    std::set<std::string> names;
    for (const AllLanguages::KeyEntry& key : AllLanguages::Keys()) {
        EXPECT_TRUE(names.insert(key.name).second) << key.name << " is registered twice";
        std::vector<const LocalText*> texts;
        // A null text pointer marks a nested key, whose texts are then reached through list and
        // items.
        if (key.text) {
            ++simple;
            texts.push_back(key.text);
        } else {
            ++nested;
            // This must be an ASSERT: the next line takes addresses by key.items, so a wrong count
            // has to end the test before items the list does not hold are collected.
            ASSERT_EQ(key.list->size(), key.items) << key.name;
            for (int i = 0; i < key.items; ++i) texts.push_back(&(*key.list)[i]);
        }
        // With the sizes pinned below, 160 simple texts and 7 + 10 + 3 + 5 + 5 + 15 = 45 nested
        // ones make 205 texts, or 2255 strings over eleven languages.
        for (const LocalText* text : texts)
            for (int language = 0; language < kLanguageCount; ++language)
                EXPECT_FALSE((*text)[language].empty())
                    << key.name << " in " << AllLanguages::listLangShort[language];
    }
    // The loop above sees only registered keys, so a key dropped from the registry would go
    // unnoticed without these fixed counts. Adding or removing a key means changing them here too.
    EXPECT_EQ(simple, 160);
    EXPECT_EQ(nested, 6);
    EXPECT_EQ(AllLanguages::heroInfoHero.size(), 7);
    EXPECT_EQ(AllLanguages::heroInfoHoverboard.size(), 10);
    EXPECT_EQ(AllLanguages::shopPackage.size(), 3);
    EXPECT_EQ(AllLanguages::otherNameItemBonus.size(), 5);
    EXPECT_EQ(AllLanguages::otherInfoItemBonus.size(), 5);
    EXPECT_EQ(AllLanguages::menuSettingNotes.size(), 15);
}

TEST_F(LocaleTable, TheLanguageListsAreTheGamesElevenInOrder) {
    // The position in this list is the language index used by the lookups: 0 is English, 9
    // Chinese, 10 Vietnamese. Reordering it would silently give players another language's texts.
    const std::array<std::string, 11> names = {"English", "Русский",   "Français",  "Deutsch",
                                               "Español", "Português", "عربى",      "日本語",
                                               "한국어",  "中文",      "Tiếng Việt"};
    const std::array<std::string, 11> codes = {"EN", "RU", "FR", "DE", "ES", "PT",
                                               "SA", "JP", "KR", "CN", "VN"};
    EXPECT_EQ(AllLanguages::listLanguage, names);
    EXPECT_EQ(AllLanguages::listLangShort, codes);
    EXPECT_TRUE(std::all_of(AllLanguages::listSupport.begin(), AllLanguages::listSupport.end(),
                            [](bool b) { return b; }));
    EXPECT_EQ(AllLanguages::IndexOfLangShort("CN"), 9);
    EXPECT_EQ(AllLanguages::IndexOfLangShort("VN"), 10);
    // An unknown code gives -1, and the match is case-sensitive. Used as a language index, -1
    // reads the Chinese text, as the out-of-range test below shows.
    EXPECT_EQ(AllLanguages::IndexOfLangShort("US"), -1);
    EXPECT_EQ(AllLanguages::IndexOfLangShort("cn"), -1);
}

TEST_F(LocaleTable, TheScoreToBeatIsSaidAsAGapRoundItsNumberInEveryLanguage) {
    // Every wording keeps one place for the number, with words on at least one side of it.
    for (int language = 0; language < kLanguageCount; ++language) {
        const std::string& wording = AllLanguages::playScoreToGo[language];
        // Counting bytes is sound for UTF-8, since no byte of a multi-byte character equals '?'. A
        // full-width question mark would not count as the number's place.
        EXPECT_EQ(std::count(wording.begin(), wording.end(), '?'), 1)
            << AllLanguages::listLangShort[language];
        std::string before, after;
        game::RivalGapLine::Split(wording, before, after);
        EXPECT_FALSE(before.empty() && after.empty()) << AllLanguages::listLangShort[language];
    }
    struct Case {
        const char* wording;
        const char* before;
        const char* after;
    };
    // Split drops the mark and the space beside it: "A ? B" gives "A" and "B", while "还需?" has no
    // space to drop. Without a mark the whole wording goes to the first part.
    for (const Case& c : {Case{"? TO GO", "", "TO GO"}, Case{"ЕЩЁ ?", "ЕЩЁ", ""}, Case{"还需?", "还需", ""},
                          Case{"A ? B", "A", "B"}, Case{"NO MARK", "NO MARK", ""}, Case{"", "", ""}}) {
        // Both outputs start non-empty to prove that Split overwrites them even when a side has no
        // words; a leftover "x" would fail the comparison.
        std::string before = "x", after = "x";
        game::RivalGapLine::Split(c.wording, before, after);
        EXPECT_EQ(before, c.before) << c.wording;
        EXPECT_EQ(after, c.after) << c.wording;
    }
}

TEST_F(LocaleTable, TheTellingRowsAreExact) {
    struct Row {
        const LocalText& text;
        const char* english;
        const char* chinese;
    };
    const Row rows[] = {
        {AllLanguages::menuWaitMoment, "Wait a moment...", "稍等片刻..."},
        {AllLanguages::menuTapToPlay, "Tap to play", "点击屏幕开始游戏"},
        {AllLanguages::menuCompititor, "COMPETITOR\n(Need to reset)", "竞争对手\n（需要重置）"},
        {AllLanguages::playWinXTimes, "WIN ? TIMES", "赢 ? 次"},
        {AllLanguages::topNoteGetStart, "GET", "获得"},
        {AllLanguages::topNoteGetEnd, "COINS IMMEDIATELY", "立即获得金币"},
        {AllLanguages::shopStartPurchase, "You will have", "你将会拥有"},
        {AllLanguages::shopEndCoinPurchase, "coins right after the purchase.", "购买后获得金币。"},
        {AllLanguages::shopEndKeysPurchase, "keys right after the purchase.", "购买后获得钥匙。"},
    };
    for (const Row& row : rows) {
        // The rows are spot checks at index 0 and index 9, which would expose texts stored under
        // the wrong language even though no text is empty.
        EXPECT_EQ(row.text[0], row.english);
        EXPECT_EQ(row.text[9], row.chinese);
    }
    EXPECT_EQ(
        AllLanguages::menuNoteInvite[0],
        "Send out invitations to your friends <color=green>(300 coins/ friend)</color>. The more friends you "
        "invite, the more coins you will get.");

    // The title is the build's, in the four places the game shows it.
    const std::string title = game::build::kGameName;
    EXPECT_EQ(AllLanguages::gameName, title);
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(AllLanguages::listLangShort[language]);
        EXPECT_EQ(AllLanguages::notifiTitle[language], title);
        // Languages 0 to 9 share the English sentence; Vietnamese has its own after the title.
        if (language < 10) {
            // The expected sentences are assembled from the build's title, so they hold for
            // whatever name the build carries and fail if the table keeps a different one.
            EXPECT_EQ(AllLanguages::menuInforDetail[language],
                      title + " is a fun, addicting, endless running game.");
            EXPECT_EQ(AllLanguages::menuInforEnd[language], "points, in " + title + ", what about you?");
        } else {
            // Searching backwards from position 0 can match only at the very start, so a result of
            // 0 means the text begins with the title and a space.
            EXPECT_EQ(AllLanguages::menuInforDetail[language].rfind(title + " ", 0), 0u);
            // Differing from the English entry shows that the Vietnamese text is not just the
            // shared sentence copied over.
            EXPECT_NE(AllLanguages::menuInforDetail[language], AllLanguages::menuInforDetail[0]);
            EXPECT_NE(AllLanguages::menuInforEnd[language].find(title), std::string::npos);
            EXPECT_NE(AllLanguages::menuInforEnd[language], AllLanguages::menuInforEnd[0]);
        }
    }
}

TEST_F(LocaleTable, EveryLanguageFollowsThePatternOfTheTellingRows) {
    // The apply texts of all languages are gathered first, so a cancel text is compared with every
    // one of them, not only with the one in its own language.
    std::set<std::string> applyTexts;
    for (int language = 0; language < kLanguageCount; ++language)
        applyTexts.insert(AllLanguages::menuApply[language]);
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(AllLanguages::listLangShort[language]);
        const std::string& competitor = AllLanguages::menuCompititor[language];
        EXPECT_EQ(std::count(competitor.begin(), competitor.end(), '\n'), 1);
        const std::string& wins = AllLanguages::playWinXTimes[language];
        EXPECT_EQ(std::count(wins.begin(), wins.end(), '?'), 1); // its user puts the count there
        const std::string& invite = AllLanguages::menuNoteInvite[language];
        const size_t open = invite.find("<color=green>"), amount = invite.find("300"),
                     close = invite.find("</color>");
        // A failed find gives npos, the largest size_t. A missing opening tag or amount therefore
        // breaks the ordering by itself, but a missing closing tag would satisfy amount < close
        // and needs its own check.
        EXPECT_TRUE(open < amount && amount < close && close != std::string::npos) << invite;
        // The missions dialog tells its two button states apart by the cancel text.
        EXPECT_EQ(applyTexts.count(AllLanguages::menuCancel[language]), 0u);
    }
}

TEST_F(LocaleTable, LookupsOutsideTheTableStayInsideIt) {
    // A language index outside 0 to 10 falls back to Chinese, index 9, not to English.
    EXPECT_EQ(AllLanguages::menuTapToPlay[-1], AllLanguages::menuTapToPlay[9]);
    EXPECT_EQ(AllLanguages::menuTapToPlay[11], AllLanguages::menuTapToPlay[9]);
    // The list has items 0 to 6, so 7 is the first one past the end. An item out of range reads as
    // empty text, unlike a language out of range.
    EXPECT_EQ(AllLanguages::heroInfoHero[7][0], "");
    EXPECT_EQ(AllLanguages::heroInfoHero[-1][3], "");
}

TEST_F(LocaleTable, ADamagedFileIsReportedRowByRowAndItsSoundRowsStay) {
    // Builds one JSON row whose texts are t0 to t10 in language order. Passing 10 leaves out VN,
    // and extra is appended as raw JSON, so it must bring its own leading comma.
    auto row = [](const std::string& head, const std::string& extra = "", int texts = 11) {
        static const char* codes[] = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
        std::string r = "{" + head;
        for (int i = 0; i < texts; ++i)
            r += std::string(", \"") + codes[i] + "\": \"t" + std::to_string(i) + "\"";
        return r + extra + "}";
    };
    // The version and the language list are inserted as raw JSON, so a case can damage the header
    // while the rows stay sound.
    auto file = [](const std::string& rows, const std::string& version = "1",
                   const std::string& languages =
                       R"(["EN","RU","FR","DE","ES","PT","SA","JP","KR","CN","VN"])") {
        return "{\"version\": " + version + ", \"languages\": " + languages + ", \"texts\": [" + rows + "]}";
    };
    const std::string good = row(R"("key": "menuOn")");
    struct Case {
        std::string json;
        std::string problem; // a part of the expected problem line
    };
    // The damaged rows follow the good menuOn row, which must survive them. In the placeholder
    // case the row writes ten texts and extra supplies VN, so the count is right and only the
    // placeholder is wrong.
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {file(good, "2"), "version"},
        {file(good, "1", R"(["RU","EN","FR","DE","ES","PT","SA","JP","KR","CN","VN"])"), "languages"},
        {file(good + "," + row(R"("key": "menuOff")", "", 10)), "menuOff) has 10 texts instead of 11"},
        {file(good + "," + row(R"("key": "menuOff")", R"(, "XX": "x")")), "unknown field \"XX\""},
        {file(good + "," + R"({"key": "menuOff", "EN": ""})"), "empty EN text"},
        {file(good + "," + row(R"("key": "menuBogus")")), "unknown key menuBogus"},
        {file(good + "," + row(R"("key": "menuOff", "item": 0)")), "simple key takes no item"},
        {file(good + "," + row(R"("key": "shopPackage", "item": 3)")), "items run from 0 to 2"},
        {file(good + "," + row(R"("key": "menuOn")")), "menuOn appears twice"},
        {file(good + "," + row(R"("key": "menuOff")", R"(, "VN": "{gamename}")", 10)),
         "menuOff VN has an unknown {placeholder}"},
        {file(good), "key menuOff is missing"},
        {file(good), "key heroInfoHero item 6 is missing"},
    };
    // The problems are also logged; a hundred warnings would only bury this test's own output.
    engine::LogSink previous = engine::SetLogSink([](engine::LogLevel, const std::string&) {});
    for (const Case& c : cases) {
        AllLanguages::BuildFrom(c.json);
        const auto& problems = AllLanguages::problems();
        // These small files also lack nearly all keys, so the expected line is searched for among
        // many problems instead of being compared with the whole list.
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [&](const std::string& p) { return p.find(c.problem) != std::string::npos; }))
            << "expected \"" << c.problem << "\" from " << c.json;
        if (c.json != "not json") {
            // The text "t0" belongs to EN. It must land at index 0 even when the file's language
            // list starts with RU or its version is wrong, so neither fault discards or shifts the
            // rows.
            EXPECT_EQ(AllLanguages::menuOn[0], "t0") << c.json;
        }
    }
    // A missing key reads as empty texts, and nested keys keep their item count for lookups.
    AllLanguages::BuildFrom(file(good));
    // The shipped table has a text here, so reading an empty one also shows that a rebuild does
    // not keep texts from an earlier load.
    EXPECT_EQ(AllLanguages::menuOff[0], "");
    // The file just loaded has no hoverboard rows, so the 10 cannot come from it.
    EXPECT_EQ(AllLanguages::heroInfoHoverboard.size(), 10);
    // The sink goes back before the rebuild, so problems in the shipped file are logged normally
    // again. The checks above are EXPECTs, not ASSERTs, because an early return would skip both
    // restoring steps and affect later tests.
    engine::SetLogSink(previous);
    RebuildShipped();
}

} // namespace
