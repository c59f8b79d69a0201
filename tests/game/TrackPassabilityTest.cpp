// The passability search on small hand-made segments: what a good player can run at top speed.
#include <gtest/gtest.h>

#include "game/world/TrackPassability.h"

namespace {

// Feeds small JSON segments through the content parser and checks what the passability search
// makes of them. Segment wraps a fragment into a complete file, parses it and returns the one
// segment, which the tests hand to CheckSegment or SegmentLaneSpans together with default
// PassRules. CheckSegment answers with problem lines, and an empty list means that the segment is
// fine. The last two tests build their own text, because they need control over the coins or want
// the parser to meet bad input.
game::SegmentSpec Segment(std::string_view json) {
    game::TrackCatalogue c;
    // The ready-made coin group is needed because a segment without coins is itself a problem and
    // would fail the cases that are meant to pass.
    std::string text =
        R"({"version": 1, "segments": [{"code": "T", "length": 100, "coins": [{"lane": 0, "z": 1, "count": 1}], )";
    text += json;
    text += "}]}";
    game::ParseSegmentsFile(text, "test", c);
    EXPECT_TRUE(c.problems.empty()) << c.problems.front();
    // The bounds-checked access throws if parsing produced no segment, instead of reading past the
    // end.
    return c.segments.at(0);
}

TEST(TrackPassability, CasesAtTopSpeed) {
    struct Case {
        const char* name;
        const char* objects;
        bool passable;
    };
    // At 45 units a second, rows 10 apart leave about 0.22 s between them and rows 30 apart about
    // 0.67 s. The search assumes the worst draw: a ramp with percentShow 50 does not count as a
    // way out, while an alternative that may appear does count as a block.
    const Case cases[] = {
        {"empty", R"("objects": [])", true},
        {"low barriers across, jumped",
         R"("objects": [{"kind":"barrierLow","lane":-1,"z":50},{"kind":"barrierLow","lane":0,"z":50},{"kind":"barrierLow","lane":1,"z":50}])",
         true},
        {"two rows of low barriers 10 apart: no time to land and jump again",
         R"("objects": [{"kind":"barrierLow","lane":-1,"z":50},{"kind":"barrierLow","lane":0,"z":50},{"kind":"barrierLow","lane":1,"z":50},
                        {"kind":"barrierLow","lane":-1,"z":60},{"kind":"barrierLow","lane":0,"z":60},{"kind":"barrierLow","lane":1,"z":60}])",
         false},
        {"roll then jump 30 apart",
         R"("objects": [{"kind":"barrierHigh","lane":-1,"z":40},{"kind":"barrierHigh","lane":0,"z":40},{"kind":"barrierHigh","lane":1,"z":40},
                        {"kind":"barrierLow","lane":-1,"z":70},{"kind":"barrierLow","lane":0,"z":70},{"kind":"barrierLow","lane":1,"z":70}])",
         true},
        {"trains in every lane",
         R"("objects": [{"kind":"train","lane":-1,"z":60},{"kind":"train","lane":0,"z":60},{"kind":"train","lane":1,"z":60}])",
         false},
        {"trains in every lane, a ramp onto the middle one",
         R"("objects": [{"kind":"train","lane":-1,"z":65},{"kind":"train","lane":0,"z":65},{"kind":"train","lane":1,"z":65},
                        {"kind":"ramp","lane":0,"z":44}])",
         true},
        {"the same ramp shown only on some passes",
         R"("objects": [{"kind":"train","lane":-1,"z":65},{"kind":"train","lane":0,"z":65},{"kind":"train","lane":1,"z":65},
                        {"kind":"ramp","lane":0,"z":44,"percentShow":50}])",
         false},
        {"a train right at the start: no time to side-step",
         R"("objects": [{"kind":"train","lane":0,"z":40}])", false},
        {"a train far enough in", R"("objects": [{"kind":"train","lane":0,"z":50}])", true},
        {"an alternative blocks the only free lane",
         R"("objects": [{"kind":"train","lane":-1,"z":60},{"kind":"train","lane":0,"z":60},
                        {"kind":"barrierLow","lane":1,"z":60,"other":{"kind":"train","lane":1,"z":60}}])",
         false},
    };
    const game::PassRules rules; // 45 units a second
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> problems = game::CheckSegment(Segment(c.objects), rules);
        // The message is evaluated when the check fails, which includes an unexpected pass with no
        // problems, so front() is guarded.
        EXPECT_EQ(problems.empty(), c.passable) << (problems.empty() ? "" : problems.front());
    }
}

TEST(TrackPassability, OncomingTrainsAreMetEarlierAndShorter) {
    const game::SegmentSpec s = Segment(R"("objects": [{"kind":"trainMoving","lane":0,"z":85}])");
    const game::PassRules rules; // speed -0.3 per step at 30 units per game speed: half the world's speed
    const auto spans = game::SegmentLaneSpans(s, rules);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_TRUE(spans[0].moving);
    // The near end starts at 85 - 15 = 70. The train begins to drive when it is 100 away, and of
    // that gap the runner covers two thirds and the train one third, 33.3, so they meet at 36.7. A
    // train at 40 would be met at 25 - 33.3, before the segment starts.
    EXPECT_NEAR(spans[0].z0, 70 - 100.0f / 3, 1e-3f);
    // The 30 long train passes at one and a half times the world's speed, so it takes up 30 / 1.5
    // = 20 units of track.
    EXPECT_NEAR(spans[0].z1 - spans[0].z0, 20, 1e-3f);
    EXPECT_TRUE(game::CheckSegment(s, rules).empty());

    // Met before the segment even starts, and driving through a barrier on its way.
    EXPECT_FALSE(
        game::CheckSegment(Segment(R"("objects": [{"kind":"trainMoving","lane":0,"z":40}])"), rules).empty());
    // The barrier at 60 lies on the stretch from 70 down to 36.7 that the train drives through
    // before it is met.
    EXPECT_FALSE(
        game::CheckSegment(
            Segment(
                R"("objects": [{"kind":"trainMoving","lane":0,"z":85},{"kind":"barrierLow","lane":0,"z":60}])"),
            rules)
            .empty());
}

TEST(TrackPassability, CoinsAndItemsStandWhereTheRunnerCanReachThem) {
    const game::PassRules rules;
    struct Case {
        const char* name;
        const char* body;
        bool fine;
    };
    // Height 5 is right only with a roof below it: the same coins are fine above the train and a
    // problem over bare track.
    const Case cases[] = {
        {"coins on a roof",
         R"("objects": [{"kind":"train","lane":1,"z":60}], "coins": [{"lane":1,"z":50,"y":5,"count":4}])",
         true},
        {"coins inside a train",
         R"("objects": [{"kind":"train","lane":1,"z":60}], "coins": [{"lane":1,"z":50,"count":4}])", false},
        {"coins floating at roof height", R"("coins": [{"lane":1,"z":50,"y":5,"count":4}])", false},
        {"a magnet inside a train",
         R"("objects": [{"kind":"train","lane":1,"z":60},{"kind":"magnet","lane":1,"z":60}], "coins": [{"count":1}])",
         false},
        {"no coins at all", R"("coins": [])", false},
        {"an unknown kind", R"("objects": [{"kind":"spaceship","z":50}], "coins": [{"count":1}])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::TrackCatalogue cat;
        game::ParseSegmentsFile(
            std::string(R"({"version":1,"segments":[{"code":"T","length":100,)") + c.body + "}]}", "t", cat);
        // A segment with an unknown kind is still kept by the parser, so CheckSegment can report
        // it.
        ASSERT_EQ(cat.segments.size(), 1u);
        EXPECT_EQ(game::CheckSegment(cat.segments[0], rules).empty(), c.fine);
    }
}

TEST(TrackContentFormat, BadInputGivesProblemLinesNotCrashes) {
    struct Case {
        const char* text;
        size_t segments;
    };
    // An entry without a code is dropped, and a repeated code is kept once. Bad values inside a
    // coded segment leave the segment in place and add a problem line.
    const Case cases[] = {
        {"", 0},
        {"[1,2]", 0},
        {R"({"version": 2, "segments": []})", 0},
        {R"({"version": 1, "segments": 5})", 0},
        {R"({"version": 1, "segments": [5, {"length": 10}]})", 0},
        {R"({"version": 1, "segments": [{"code": "A", "length": -4, "colour": 1}]})", 1},
        {R"({"version": 1, "segments": [{"code": "A"}, {"code": "A"}]})", 1},
        {R"({"version": 1, "segments": [{"code": "A", "objects": [{"kind": 7, "lane": "x"}], "coins": [{"shape": "zigzag", "count": 1000}]}]})",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        game::TrackCatalogue cat;
        game::ParseSegmentsFile(c.text, "bad", cat);
        EXPECT_EQ(cat.segments.size(), c.segments);
        EXPECT_FALSE(cat.problems.empty());
    }
    game::TrackCatalogue scenes;
    game::ParseScenesFile(
        R"({"version": 1, "looks": {"a": {"sky": "#12345"}}, "scenes": [{"name": 3}], "normal": [-1],
                              "tuning": {"numEditSpeed": -30}, "extra": 1})",
        "bad", scenes);
    // The text holds five bad entries: the sky colour, the numeric name, the scene index -1, the
    // negative speed and the unknown key.
    EXPECT_GE(scenes.problems.size(), 5u);
    EXPECT_EQ(scenes.scenes.size(), 1u);
    // A rejected tuning value leaves the default in place.
    EXPECT_EQ(scenes.tuning.numEditSpeed, game::TrackTuning{}.numEditSpeed);
}

} // namespace
