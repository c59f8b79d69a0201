// The daily pick and the checks on content files.
#include "DailyContent.h"

#include <gtest/gtest.h>

#include <set>

namespace lanedash::server {
namespace {

// Both loops cover whole cycles and the joins between them. Inside one cycle a repeat would shrink
// the set, but two equal picks on either side of a cycle boundary can only be seen by comparing
// each day with the next.
TEST(DailyContentTest, PickVisitsEveryEntryOncePerCycleAndNeverRepeatsADay) {
    for (std::size_t n : {2u, 3u, 7u, 12u}) {
        // Rounds day 20000 down to a multiple of n, so that each window of n days below lines up
        // with one cycle. For n = 7 the remainder is 1 and the start is 19999; for n = 12 it is 8
        // and the start is 19992. From an unaligned start, a window would straddle two cycles and
        // could rightly hold duplicates.
        const DayNumber start = 20000 - 20000 % static_cast<DayNumber>(n);
        for (DayNumber cycle = 0; cycle < 30; ++cycle) {
            std::set<std::size_t> seen;
            for (DayNumber d = 0; d < static_cast<DayNumber>(n); ++d)
                seen.insert(DailyContent::PickIndex(start + cycle * static_cast<DayNumber>(n) + d, n, 42));
            EXPECT_EQ(seen.size(), n) << "pool " << n;
        }
        // 400 days cross 33 cycle boundaries for the pool of 12 and 200 for the pool of 2.
        for (DayNumber day = start; day < start + 400; ++day)
            ASSERT_NE(DailyContent::PickIndex(day, n, 42), DailyContent::PickIndex(day + 1, n, 42))
                << n << " " << day;
    }
    // A pool of one has to repeat daily, which is why 1 is absent from the sizes above.
    EXPECT_EQ(DailyContent::PickIndex(20123, 1, 0), 0u);
    // The pick is a function of the day alone: servers behind one balancer agree.
    EXPECT_EQ(DailyContent::PickIndex(20123, 12, 7), DailyContent::PickIndex(20123, 12, 7));
}

TEST(DailyContentTest, StringsCarryTheDateAndTheGameFields) {
    // Each pool holds a single entry, so the pick is certain on any day. The mission's numbers all
    // differ, so two swapped fields would show in the string.
    const auto content = DailyContent::FromText(
        R"({"version": 1, "itemKinds": 2, "missions": [{"id": "m", "item": 1, "count": 5, "reward": 3, "amount": 2}]})",
        R"({"version": 1, "challenges": [{"id": "c", "word": "RUN", "reward": 0, "min": 100, "max": 100}]})");
    const DayNumber day = *ParseIsoDate("2025-12-31");
    EXPECT_EQ(content.MissionFor(day), "m;20251231;1;5;3;2");
    // The two bounds share the last field, joined by a comma, even when they are equal.
    EXPECT_EQ(content.ChallengeFor(day), "c;20251231;RUN;0;100,100");
    EXPECT_EQ(CompactDate(*ParseIsoDate("2024-02-29")), "20240229");
    // In order: no leap day in 2025, no thirteenth month, a month of one digit, the day before
    // 1970-01-01, and no date at all.
    for (const char* bad : {"2025-02-29", "2025-13-01", "2025-1-01", "1969-12-31", "yesterday"})
        EXPECT_FALSE(ParseIsoDate(bad)) << bad;
}

TEST(DailyContentTest, ContentTheGameCannotUseIsRefused) {
    const std::string challenges =
        R"({"version": 1, "challenges": [{"id": "c", "word": "RUN", "reward": 0, "min": 100, "max": 200}]})";
    const std::string mission =
        R"({"version": 1, "itemKinds": 3, "missions": [{"id": "m", "item": ITEM, "count": COUNT, "reward": KIND, "amount": AMOUNT}]})";
    // Values are pasted in without quotes, so the caller decides the JSON type: 5 becomes a
    // number, while a value with its own quotes becomes a string. The search is case-sensitive, so
    // KIND does not hit the key itemKinds.
    auto missionWith = [&](const char* item, const char* count, const char* kind, const char* amount) {
        std::string text = mission;
        for (auto [key, value] :
             {std::pair{"ITEM", item}, {"COUNT", count}, {"KIND", kind}, {"AMOUNT", amount}})
            text.replace(text.find(key), std::string(key).size(), value);
        return text;
    };
    // The template has to load with good values first; otherwise the refusals below could come
    // from the template itself. Item 2 is the highest index that itemKinds 3 allows.
    EXPECT_NO_THROW(DailyContent::FromText(missionWith("2", "5", "0", "500"), challenges));
    const std::string badMissions[] = {
        missionWith("3", "5", "0", "500"), // no such item kind
        missionWith("0", "0", "0", "500"), // a count the game can never reach
        missionWith("0", "5", "5", "1"),   // no such reward kind
        missionWith("0", "5", "0", "50"),  // too few coins
        missionWith("0", "5", "3", "9"),   // head starts past the stock limit
        missionWith("0", "5", "1", "\"2\""),
        R"({"version": 2, "itemKinds": 1, "missions": []})",
        R"({"version": 1, "itemKinds": 1, "missions": []})",
        "not json",
    };
    // The exception type matters too: even text that is not JSON has to surface as ContentError.
    for (const auto& text : badMissions)
        EXPECT_THROW(DailyContent::FromText(text, challenges), ContentError) << text;

    // Held constant so that the challenge text is what varies between the cases.
    const std::string goodMissions = missionWith("0", "5", "0", "500");
    // Words in lower case or with letters outside A-Z are refused, and so is a semicolon in a word
    // or an id, since it would split the answer into extra fields. The other two cases are a
    // minimum above its maximum and an id used twice.
    const char* badChallenges[] = {
        R"({"version": 1, "challenges": [{"id": "c", "word": "run", "reward": 0, "min": 100, "max": 200}]})",
        R"({"version": 1, "challenges": [{"id": "c", "word": "RÜN", "reward": 0, "min": 100, "max": 200}]})",
        R"({"version": 1, "challenges": [{"id": "c", "word": "R;N", "reward": 0, "min": 100, "max": 200}]})",
        R"({"version": 1, "challenges": [{"id": "c", "word": "RUN", "reward": 0, "min": 300, "max": 200}]})",
        R"({"version": 1, "challenges": [{"id": "c;x", "word": "RUN", "reward": 0, "min": 100, "max": 200}]})",
        R"({"version": 1, "challenges": [{"id": "c", "word": "RUN", "reward": 1, "min": 1, "max": 2},
                                         {"id": "c", "word": "JUMP", "reward": 1, "min": 1, "max": 2}]})",
    };
    for (const char* text : badChallenges)
        EXPECT_THROW(DailyContent::FromText(goodMissions, text), ContentError) << text;
}

TEST(DailyContentTest, ShippedContentLoads) {
    const auto content = DailyContent::Load(LANEDASH_SERVER_CONTENT_DIR);
    // With seven entries or more, a pick returns at most once within a cycle of at least a week.
    EXPECT_GE(content.Missions().size(), 7u);
    EXPECT_GE(content.Challenges().size(), 7u);
}

} // namespace
} // namespace lanedash::server
