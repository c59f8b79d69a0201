// Ramps onto the roofs with the real pieces: the segment builder's ramp and trains, the real runner
// and physics, the track coming at the game's speeds and frame rates. A runner that only runs
// lands on the roof; and what the passability check says of a ramp, the runner does.
#include "RunnerTestScene.h"

#include <cmath>
#include <string>

#include "game/world/SegmentBuilder.h"
#include "game/world/TerrainInformation.h"
#include "game/world/TrackPassability.h"

namespace runner_test {

using game::Modules;

class TrackRamp : public RunnerScene {
protected:
    void SetUp() override {
        ASSERT_NE(MakeRunner(), nullptr);
        Ground(-100, 8000);
    }

    struct Outcome {
        bool crashed = false;
        float lowestOverRoof = 1e9f; ///< the runner's lowest feet while over the roof's first stretch
        float endY = 0;
    };

    static game::SegmentSpec Segment(const std::string& objects) {
        game::TrackCatalogue c;
        game::ParseSegmentsFile(
            R"({"version": 1, "segments": [{"code": "R", "length": 100, "coins": [{"count": 1}],
                                    "objects": [)" +
                objects + "]}]}",
            "test", c);
        EXPECT_TRUE(c.problems.empty()) << c.problems.front();
        return c.segments.at(0);
    }

    /// The runner, left to itself in the middle lane, meets `segment` laid `ahead` in front of it
    /// at game speed `speed`, `fps` frames a second; the run is followed until the runner is 10
    /// past `roofZ` (authored z of the roof's near end).
    Outcome Run(const game::SegmentSpec& segment, float speed, float ahead, float roofZ, float fps = 60) {
        Modules.ResetToClassDefaults();
        Modules.gameGuide = "NO";
        Modules.statusGame = game::StatusGame::play;
        Modules.speedGame = speed;
        std::vector<std::string> problems;
        engine::GameObject* made = game::BuildSegmentTemplate(segment, look_, assets_, problems);
        EXPECT_TRUE(problems.empty());
        mover->speed = 0;
        engine::GameObject* seg = engine().Instantiate(*made, &track->transform());
        seg->transform().SetLocalPosition(
            {0, 0, ahead + segment.length * 0.5f - track->transform().localPosition().z});
        auto* info = seg->GetComponent<game::TerrainInformation>();
        info->GetStart();
        info->Restart(false);
        hero->transform().SetPosition({0, 0.02f, 0});
        Settle();
        const int crashesBefore = hero->runCrashes;
        mover->speed = 30 * speed;

        Outcome out;
        engine::HeadlessDriver drive(engine(), 1.0f / fps);
        auto roofNear = [&] { return seg->transform().position().z - segment.length * 0.5f + roofZ; };
        for (int frame = 0; frame < 600 && roofNear() > -10; ++frame) {
            drive.Step(1);
            if (Modules.statusGame != game::StatusGame::play) break;
            if (roofNear() < -0.6f && roofNear() > -6)
                out.lowestOverRoof = std::min(out.lowestOverRoof, RunnerPosition().y);
        }
        out.crashed = hero->runCrashes > crashesBefore || Modules.statusGame != game::StatusGame::play;
        out.endY = RunnerPosition().y;
        engine::Destroy(seg);
        Frames(1);
        return out;
    }

    game::TrackAssets assets_;
    game::LookSpec look_;
};

TEST_F(TrackRamp, RunningUpItLandsOnTheRoofAtEverySpeedAndFrameRate) {
    // The city's ramp: its flat top meets the train's face.
    const game::SegmentSpec s =
        Segment(R"({"kind": "ramp", "lane": 0, "z": 34}, {"kind": "train", "lane": 0, "z": 55})");
    for (float fps : {60.0f, 30.0f})
        for (float speed : {Modules.speedGame, 1.0f, 1.25f, Modules.maxSpeedGame})
            for (float phase : {0.0f, 0.3f, 0.55f, 0.8f}) {
                SCOPED_TRACE(testing::Message() << "fps " << fps << " speed " << speed << " phase " << phase);
                const Outcome o = Run(s, speed, 12 + phase, 40, fps);
                EXPECT_FALSE(o.crashed);
                EXPECT_NEAR(o.endY, game::kTrainHeight, 0.05f) << "on the roof";
                EXPECT_GT(o.lowestOverRoof, game::kTrainHeight - 0.05f) << "never under the roof's edge";
            }
}

TEST_F(TrackRamp, TheCheckSaysWhatTheRunnerDoes) {
    // Trains in the other lanes: the ramp is the only way on. Where the middle train starts decides.
    struct Case {
        const char* name;
        float trainZ; ///< its centre; the ramp's flat top ends at 50
        const char* kind;
    };
    const Case cases[] = {
        {"the train starts where the ramp ends", 65, "train"},
        {"it starts under the flat top", 64, "train"},
        {"it starts under the slope", 60, "train"},
        {"a gap between ramp and train", 68, "train"},
        {"a lower wall where the ramp ends", 60, "wall"},
    };
    const float start = Modules.speedGame, top = Modules.maxSpeedGame;
    for (const Case& c : cases)
        for (float speed : {start, top}) {
            SCOPED_TRACE(testing::Message() << c.name << " at speed " << speed);
            const std::string middle = std::string(R"({"kind": ")") + c.kind + R"(", "lane": 0, "z": )" +
                                       std::to_string(c.trainZ) + "}";
            const game::SegmentSpec s = Segment(R"({"kind": "ramp", "lane": 0, "z": 44},
                {"kind": "train", "lane": -1, "z": 70, "length": 40}, {"kind": "train", "lane": 1, "z": 70, "length": 40}, )" +
                                                middle);
            game::PassRules rules;
            rules.worldSpeed = 30 * speed;
            const std::vector<std::string> problems = game::CheckSegment(s, rules);
            const float roofZ = s.objects[3].z - (c.kind == std::string("wall") ? 10 : 15);
            const Outcome o = Run(s, speed, 2, roofZ);
            EXPECT_EQ(problems.empty(), !o.crashed)
                << (problems.empty() ? "the check passes it" : problems.front());
        }
}

} // namespace runner_test
