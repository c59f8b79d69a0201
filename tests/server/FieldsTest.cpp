// Form reading and field rules.
#include "Fields.h"
#include "Form.h"

#include <gtest/gtest.h>

namespace lanedash::server {
namespace {

// Find returns a pointer, which keeps a field that is present but empty (c= or a bare d) apart
// from one that was not sent, where it is null.
TEST(FormTest, DecodesStrictlyAndRejectsAmbiguity) {
    auto form = Form::Parse("a=1&b=x+y%3B&c=&d");
    ASSERT_TRUE(form);
    EXPECT_EQ(*form->Find("b"), "x y;");
    EXPECT_EQ(*form->Find("c"), "");
    EXPECT_EQ(*form->Find("d"), "");
    EXPECT_EQ(form->Find("e"), nullptr);
    // Empty pairs and a trailing line break are tolerated, unlike the duplicates, empty keys and
    // broken escapes below.
    EXPECT_TRUE(Form::Parse("a=1&&b=2\r\n"));
    for (const char* bad : {"a=1&a=2", "=5", "a=%4", "a=%G0", "a=%"}) EXPECT_FALSE(Form::Parse(bad)) << bad;
    std::string many;
    // Forty distinct, well-formed fields, so only their number can be the reason for refusal.
    for (int i = 0; i < 40; ++i) many += "f" + std::to_string(i) + "=1&";
    EXPECT_FALSE(Form::Parse(many));
}

TEST(FieldsTest, NamesAreCleanedOrRefused) {
    // An expected nullopt means the name is refused, whereas a name with nothing visible in it
    // becomes Null. The length limit is inclusive: 32 characters pass, and 33 are refused rather
    // than cut.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Ann", "Ann"},
        {"", "Null"},
        {" \t ", "Null"},
        {"  Ann   Lee ", "Ann Lee"},
        {"a;b", "a b"},
        {"a\nb\r\nc", "a b c"},
        {"\xE2\x80\xAE"
         "evil",
         "evil"}, // right-to-left override
        {"Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC", "Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC"},
        {"\xC2\x85next", "next"}, // C1 next-line
        {"\xFF", std::nullopt},
        {"\xED\xA0\x80", std::nullopt},     // a surrogate
        {"\xF4\x90\x80\x80", std::nullopt}, // past U+10FFFF
        {std::string(32, 'x'), std::string(32, 'x')},
        {std::string(33, 'x'), std::nullopt},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(CleanName(input, 32), expected) << input;
}

TEST(FieldsTest, AvatarsCountriesAndNumbers) {
    EXPECT_EQ(CleanAvatar("Null", 256), "Null");
    EXPECT_EQ(CleanAvatar("", 256), "Null");
    // A semicolon separates the fields of a list line, so it is escaped instead of being left in
    // the address.
    EXPECT_EQ(CleanAvatar("https://a.b/c;d", 256), "https://a.b/c%3Bd");
    EXPECT_EQ(CleanAvatar("ftp://a", 256), std::nullopt);
    EXPECT_EQ(CleanAvatar("http://a b", 256), std::nullopt);
    EXPECT_EQ(CleanAvatar("http://" + std::string(300, 'a'), 256), std::nullopt);

    for (const char* good : {"DE", "Null", "HK"}) EXPECT_EQ(CleanCountry(good), std::string(good));
    EXPECT_EQ(CleanCountry(""), "Null");
    // The placeholder is matched exactly: Null passes above, null does not.
    for (const char* bad : {"DEU", "de", "D", "null", "D1"})
        EXPECT_EQ(CleanCountry(bad), std::nullopt) << bad;

    EXPECT_EQ(ParseCount("0", 10), 0);
    EXPECT_EQ(ParseCount("007", 10), 7);
    EXPECT_EQ(ParseCount("10", 10), 10);
    // The maximum of 10 is itself allowed, so 11 is the first value refused. The 22-digit number
    // does not fit in 64 bits and must be refused, not wrapped into range.
    for (const char* bad : {"11", "-1", "+1", " 1", "1.0", "", "1e3", "9999999999999999999999"})
        EXPECT_EQ(ParseCount(bad, 10), std::nullopt) << bad;

    EXPECT_TRUE(IsValidDeviceId("3f2a-99_b.c"));
    // Null is no valid id, although it is accepted as a country and an avatar.
    for (const char* bad : {"", "Null", "a b", "a;b", "é"}) EXPECT_FALSE(IsValidDeviceId(bad)) << bad;
}

// Limits differ from counts: digits beyond the maximum are lowered to 100, even when they overflow
// an integer, while text that is not a number is still refused.
TEST(FieldsTest, ListLimitIsCappedNotRefused) {
    const Limits limits;
    auto read = [&](const char* body) { return ReadListQuery(*Form::Parse(body), false, limits); };
    EXPECT_EQ(read("table=t&limit=30").value->limit, 30);
    EXPECT_EQ(read("table=t&limit=101").value->limit, 100);
    EXPECT_EQ(read("table=t&limit=99999999999999999999999999").value->limit, 100);
    EXPECT_FALSE(read("table=t&limit=1x").value);
    // The refusal names the field at fault, here the missing one.
    EXPECT_EQ(read("table=t").refusal.field, "limit");
}

} // namespace
} // namespace lanedash::server
