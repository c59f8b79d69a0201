// Hostile and broken requests: each is refused or cleaned, nothing raw is stored, the server answers on.
#include "support/ServerFixture.h"

namespace lanedash::test {
namespace {

using BadInputTest = ServerFixture;

// Sends malformed and hostile form posts to the score and list routes, and runs every test once
// per storage backend. The requests are variations of a valid post: With replaces the value of a
// field and Without drops it, both on their own copy, so one base post serves many cases. With
// adds nothing when the name is absent. After the bad requests the tests read the lists back,
// which shows what was really stored and that the server still answers.
Fields With(Fields fields, const std::string& name, const std::string& value) {
    for (auto& field : fields)
        if (field.first == name) field.second = value;
    return fields;
}

// Removes every field of that name, and leaves the rest in order.
Fields Without(Fields fields, const std::string& name) {
    std::erase_if(fields, [&](const auto& field) { return field.first == name; });
    return fields;
}

TEST_P(BadInputTest, ScorePostsAreRefusedOrCleaned) {
    Start();
    // Stored first, as the entry that must come through all the bad posts unchanged.
    const Fields good = ScoreFields("victim", 100, "DE", 1, 0, 0, "Vic");
    ASSERT_EQ(PostScore(Port(), good).body, "Done");
    // Its score is far above the victim's 100, so a wrongly stored variant that kept its country
    // would head the DE list read at the end.
    const Fields other = ScoreFields("bad", 999999, "DE");

    struct Case {
        const char* what;
        std::string body;
    };
    // Each entry spoils one thing in an otherwise valid post, so a refusal points to that field;
    // the empty body is the exception. The last two append raw text after encoding, which puts a
    // second score field and a broken escape on the wire as they stand.
    const Case refused[] = {
        {"oversized body", EncodeForm(With(other, "name", std::string(6000, 'a')))},
        {"missing field", EncodeForm(Without(other, "fail"))},
        {"no fields at all", ""},
        {"non-numeric score", EncodeForm(With(other, "score", "12a"))},
        {"fractional score", EncodeForm(With(other, "score", "12.5"))},
        {"score out of range", EncodeForm(With(other, "score", "99999999999"))},
        {"negative counter", EncodeForm(With(other, "win", "-1"))},
        {"huge counter", EncodeForm(With(other, "lose", "1000000"))},
        {"SQL in the device id", EncodeForm(With(other, "idUser", "x'; DELETE FROM players; --"))},
        {"invalid UTF-8 name", EncodeForm(With(other, "name", "\xC3\x28\xFF"))},
        {"overlong UTF-8 name", EncodeForm(With(other, "name", "\xC0\xBB"))},
        {"name too long", EncodeForm(With(other, "name", std::string(33, 'n')))},
        {"three-letter country", EncodeForm(With(other, "country", "DEU"))},
        {"lower-case country", EncodeForm(With(other, "country", "de"))},
        {"script avatar", EncodeForm(With(other, "avatar", "javascript:alert(1)"))},
        {"avatar with a line feed", EncodeForm(With(other, "avatar", "http://a/\nb"))},
        {"unknown table", EncodeForm(With(other, "table", "otherGame"))},
        {"repeated field", EncodeForm(other) + "&score=5"},
        {"broken escape", EncodeForm(other) + "&x=%zz"},
    };
    for (const Case& c : refused) {
        const Reply reply = Post(Port(), "/PostScoreQz.php", c.body);
        EXPECT_NE(reply.body, "Done") << c.what;
        // The status must be in the 400s: a 500 would also keep the post out, but as a server
        // failure and not as a refusal.
        EXPECT_GE(reply.status, 400) << c.what;
        EXPECT_LT(reply.status, 500) << c.what;
    }

    // Text that would break a list line is cleaned, and SQL in text is just text.
    ASSERT_EQ(PostScore(Port(), ScoreFields("liner", 50, "DE", 0, 0, 0,
                                            "a;b\nc\r\x7F\xE2\x80\xAE"
                                            "d"))
                  .body,
              "Done");
    ASSERT_EQ(PostScore(Port(), ScoreFields("sql", 40, "DE", 0, 0, 0, "x'); DROP TABLE players;--")).body,
              "Done");
    ASSERT_EQ(
        PostScore(Port(), With(ScoreFields("pic", 30, "DE"), "avatar", "https://cdn.example/a;b.png")).body,
        "Done");

    // A list line is name;avatar;score, so separators and control characters must not survive in a
    // name. Each run of them, with any spaces beside it, ends up as one space: "a;b" becomes "a
    // b", and the three characters between c and d leave a single space. In the avatar the
    // semicolon becomes %3B instead, which keeps the URL in one field.
    EXPECT_EQ(GetList(Port(), "GetScoreCountryQz.php", 30, "DE").body,
              "Vic;Null;100\n"
              "a b c d;Null;50\n"
              "x') DROP TABLE players --;Null;40\n"
              "Null;https://cdn.example/a%3Bb.png;30");
    // The last column is the victim's one win. The players posted with all counters at zero do not
    // appear here.
    EXPECT_EQ(GetList(Port(), "GetDataMultiplayerQz.php", 30).body, "Vic;Null;1");
    EXPECT_EQ(Get(Port(), "/healthz").body, "ok");
}

// Covers values that are not numbers, negative, missing, unknown, repeated or broken by an encoded
// line feed, over several list and daily routes.
TEST_P(BadInputTest, ListAndDailyRequestsGetNullForBadFields) {
    Start();
    ASSERT_EQ(PostScore(Port(), ScoreFields("someone", 10, "DE")).body, "Done");
    const std::pair<const char*, std::string> cases[] = {
        {"/GetScoreQz.php", "table=useTramquest&limit=abc"},
        {"/GetScoreQz.php", "table=useTramquest&limit=-5"},
        {"/GetScoreQz.php", "table=useTramquest"},
        {"/GetScoreQz.php", "table=elsewhere&limit=30"},
        {"/GetScoreCountryQz.php", "table=useTramquest&limit=30"},
        {"/GetScoreCountryQz.php", "table=useTramquest&limit=30&country=D%0AE"},
        {"/GetDataMultiplayerQz.php", "table=useTramquest&limit=30&limit=2"},
        {"/GetMissions.php", "table=MissionsMivo%"},
        {"/GetChallenge.php", std::string(6000, 'x')},
    };
    for (const auto& [script, body] : cases) {
        const Reply reply = Post(Port(), script, body);
        EXPECT_GE(reply.status, 400) << script << " " << body.substr(0, 60);
        // "null" is what the game reads as no list; the oversized body gets the HTTP layer's refusal.
        if (reply.status != 413) {
            EXPECT_EQ(reply.body, "null") << script << " " << body.substr(0, 60);
        }
    }
    // The score posted at the start is still the only entry; its name and avatar are listed as
    // "Null".
    EXPECT_EQ(GetList(Port(), "GetScoreQz.php", 30).body, "Null;Null;10");
}

// Both tests run against each backend, so the expected texts must hold for the two alike.
INSTANTIATE_TEST_SUITE_P(Backends, BadInputTest, testing::Values(Backend::sqlite, Backend::postgres),
                         BackendName);

} // namespace
} // namespace lanedash::test
