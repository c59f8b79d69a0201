// Content files may come from another folder or a mod: a number outside its field's range, or
// nesting without end, is a problem line naming the file and the key, and the default stays.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/runner/CharacterCatalogue.h"
#include "game/world/TrackContent.h"

namespace {

// Matches a fragment anywhere in any problem line, so a case need only give the part that matters.
// An empty list gives false.
bool Mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const std::string& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

// Wraps one object in a small file with a single segment. The code W1 is what the expected problem
// lines name and what FindSegment looks up.
std::string Segment(const std::string& object) {
    return R"({"version": 1, "segments": [{"code": "W1", "length": 60, "objects": [)" + object + "]}]}";
}

// Builds a chain with the given number of "other" links, so depth 2 gives three barriers. The
// closing braces are depth + 1, the extra one ending the outermost object.
std::string NestedOthers(int depth) {
    std::string text = R"({"kind": "barrier")";
    for (int i = 0; i < depth; ++i) text += R"(, "other": {"kind": "barrier")";
    text += std::string(static_cast<size_t>(depth), '}') + "}";
    return text;
}

// The two nesting cases meet different limits: 10 links are refused by the rule for "other", while
// 20,000 are refused for the file as a whole, and that line names no segment.
TEST(ContentBounds, TrackNumbersOutOfRangeAreReportedAndDefaulted) {
    struct Case {
        const char* what;
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"a wall 1e30 long", Segment(R"({"kind": "wall", "length": 1e30})"),
         "mods/w.json W1.length: expected a number"},
        {"a wall 1e9 long", Segment(R"({"kind": "wall", "length": 1e9})"), "mods/w.json W1.length"},
        {"a train at 1e12 units a second", Segment(R"({"kind": "train", "speed": 1e12})"), "W1.speed"},
        {"an object a world away", Segment(R"({"kind": "coin", "z": -3e38})"), "W1.z"},
        {"a coin row spaced 1e20 apart",
         R"({"version": 1, "segments": [{"code": "W1", "coins": [{"spacing": 1e20}]}]})", "W1.spacing"},
        {"a chain of objects carried by objects", Segment(NestedOthers(10)), "\"other\" nests deeper than"},
        {"20,000 nested objects", Segment(NestedOthers(20000)), "mods/w.json: nests deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::TrackCatalogue out;
        // The generous time limit catches parsing whose cost runs away with a huge number or deep
        // nesting.
        const auto start = std::chrono::steady_clock::now();
        game::ParseSegmentsFile(c.text, "mods/w.json", out);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(Mentions(out.problems, c.problem))
            << (out.problems.empty() ? "(none)" : out.problems.front());
        const game::SegmentSpec* s = out.FindSegment("W1");
        // The coin row case has no objects, and a refused file may leave no segment, so only the
        // problem line is checked for those.
        if (!s || s->objects.empty()) continue;
        const game::PlacementSpec& p = s->objects.front();
        EXPECT_FALSE(p.length) << "the builder's own length is kept";
        EXPECT_FALSE(p.speed);
        EXPECT_EQ(p.z, 0.0f);
        // Counts links, not objects: a chain that was too deep may keep at most four below the
        // first object.
        int depth = 0;
        for (const game::PlacementSpec* o = &p; o->other; o = o->other.get()) ++depth;
        EXPECT_LE(depth, 4);
    }
    // Values inside their ranges still read.
    game::TrackCatalogue fine;
    // Guards against limits that are too strict: a length of 100 and a single carried object must
    // pass without a problem line.
    game::ParseSegmentsFile(Segment(R"({"kind": "wall", "length": 100, "other": {"kind": "coin"}})"),
                            "w.json", fine);
    EXPECT_TRUE(fine.problems.empty()) << fine.problems.front();
    EXPECT_EQ(fine.FindSegment("W1")->objects.front().length, 100.0f);
}

// Every case is checked against all the defaults, not just the field it breaks. This works because
// no case gives a valid value for any of the fields compared.
TEST(ContentBounds, CharacterNumbersOutOfRangeAreReportedAndDefaulted) {
    const game::CharacterCatalogue defaults;
    struct Case {
        const char* text;
        const char* problem;
    };
    // 2147483647 still fits a 32-bit int, so it has to be refused by the field's range. The second
    // case breaks two fields at once; only one message is looked for, but both defaults are
    // checked.
    const Case cases[] = {
        {R"({"version": 1, "chaser": {"timeDelayFollow": 2147483647}})", "chaser.timeDelayFollow"},
        {R"({"version": 1, "chaser": {"timeDelayFollow": -5, "pointZFar": -1e30}})", "chaser.pointZFar"},
        {R"({"version": 1, "runner": {"speedJumpNormal": 1e30}})", "runner.speedJumpNormal"},
        {R"({"version": 1, "camera": {"point": [0, 1e9, 0]}})", "camera.point"},
        {R"({"version": 1, "characters": [{"id": "001", "parts": [{"shape": "box", "size": [1e9, 1, 1]}]}]})",
         "parts[0].size"},
        {R"({"version": 1, "characters": [{"id": "001", "cost": 1e30}]})", "characters[0].cost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const game::CharacterCatalogue out = game::ParseCharacterCatalogue(c.text);
        EXPECT_TRUE(Mentions(out.problems, c.problem))
            << (out.problems.empty() ? "(none)" : out.problems.front());
        EXPECT_EQ(out.chaser.timeDelayFollow, defaults.chaser.timeDelayFollow);
        EXPECT_EQ(out.chaser.pointZFar, defaults.chaser.pointZFar);
        EXPECT_EQ(out.camera.point.y, defaults.camera.point.y);
        // A refused runner value must not be stored at all, since an entry in this map would stand
        // for a value given by the file.
        EXPECT_EQ(out.runner.fields.count("speedJumpNormal"), 0u) << "the runner keeps its own value";
        for (const auto& ch : out.characters) {
            EXPECT_EQ(ch.cost, game::CharacterSpec{}.cost);
            // The size of 1e9 must not get through; the check sets an upper bound and does not
            // depend on the exact default.
            for (const auto& part : ch.parts) EXPECT_LE(part.size.x, 10.0f);
        }
    }
    // The brackets are balanced and no number is out of range, so depth alone must cause the
    // problem line.
    std::string deep =
        R"({"version": 1, "about": )" + std::string(20000, '[') + std::string(20000, ']') + "}";
    EXPECT_TRUE(Mentions(game::ParseCharacterCatalogue(deep).problems, "nests deeper than"));
}

} // namespace
