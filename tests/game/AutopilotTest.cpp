// The whole game headless on the real track: the direct run with the autopilot playing through
// the player's input path, two minutes on each normal scene at the start speed and at top speed,
// the same hash from the same seed, and a runner left to itself meeting the track's real obstacles.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "GameHarness.h"
#include "game/flow/PageMainGame.h"
#include "game/runner/Autopilot.h"
#include "game/runner/HeroController.h"
#include "game/runner/RunRecorder.h"
#include "game/scenes/RunnerScene.h"
#include "game/state/Modules.h"

namespace {

using game::Modules;

/// The game booted into the direct run.
class RunDirectGame {
public:
    explicit RunDirectGame(uint64_t seed, game::RunDirectOptions options, float fps = 60)
        : game_(Options(seed, fps)) {
        game_.AddScene("Blank", [](engine::Scene&) {});
        game_.Boot("Blank");
        game::RegisterRunDirect(game_.engine(), options);
        game_.engine().LoadSceneImmediate(game::kRunDirectScene);
    }
    /// Runs until the main scene is up and its run has started.
    void Start() {
        game_.RunUntil([&] { return recorder() != nullptr && Modules.statusGame == game::StatusGame::play; },
                       60);
    }
    /// Runs until the run has been going for `seconds`, or has ended; at top speed all along if
    /// `top`.
    void Play(float seconds, bool top = false) {
        Start();
        if (top) Modules.speedGame = Modules.maxSpeedGame;
        game::RunRecorder* r = recorder();
        ASSERT_NE(r, nullptr);
        game_.RunUntil(
            [&] { return r->secondsPlayed >= seconds || Modules.statusGame == game::StatusGame::over; },
            // Balloon flights and the bonus road's way in and out take time out of play.
            seconds * 1.5f + 5);
        game_.StepFrames(1);
    }
    game::RunRecorder* recorder() {
        if (!recorder_) recorder_ = game_.FindComponent<game::RunRecorder>();
        return recorder_.Get();
    }
    game::HeroController* hero() {
        engine::GameObject* r = Modules.mainCharacter.Get();
        return r ? r->GetComponent<game::HeroController>() : nullptr;
    }
    game_testing::GameHarness& harness() { return game_; }

private:
    static game_testing::HarnessOptions Options(uint64_t seed, float fps) {
        game_testing::HarnessOptions o;
        o.seed = seed;
        o.frameSeconds = 1.0f / fps;
        return o;
    }
    game_testing::GameHarness game_;
    engine::Ref<game::RunRecorder> recorder_;
};

struct Survival {
    int scene;
    uint64_t seed;
    bool top; ///< the game speed held at its maximum
    float fps;
};
void PrintTo(const Survival& s, std::ostream* os) {
    *os << "scene " << s.scene << " seed " << s.seed << (s.top ? " at top speed" : " at the start speed")
        << " at " << s.fps << " fps";
}

// Two minutes on each normal scene at the start speed and at top speed. Scene 2 with seed 4 lays a
// segment far ahead just as the runner changes lane: the segment appears there, and must not sweep
// the runner along on its way. Scene 1 with seed 1 leaves the canyon's ramp for a roll under the
// next segment's boards with a lane change in view; scene 0 with seed 13 at 30 frames a second
// meets a side step into a lane with a hurdle close ahead (the swipe lands a frame later there).
class AutopilotOnScene : public ::testing::TestWithParam<Survival> {};

TEST_P(AutopilotOnScene, SurvivesTwoMinutes) {
    const Survival& p = GetParam();
    RunDirectGame game(p.seed, {true, p.scene}, p.fps);
    game.Play(125, p.top);
    ASSERT_NE(game.recorder(), nullptr);
    SCOPED_TRACE(game.recorder()->Describe());
    EXPECT_EQ(Modules.statusGame, game::StatusGame::play);
    ASSERT_NE(game.hero(), nullptr);
    EXPECT_EQ(game.hero()->runCrashes, 0);
    EXPECT_GT(game.recorder()->distance, p.top ? 5000 : 2500);
    EXPECT_GT(game.harness().FindComponent<game::Autopilot>()->swipes, 25) << "it had to play to get there";
}

INSTANTIATE_TEST_SUITE_P(NormalScenes, AutopilotOnScene,
                         ::testing::Values(Survival{0, 1, false, 60}, Survival{1, 1, false, 60},
                                           Survival{2, 4, false, 60}, Survival{0, 2, true, 60},
                                           Survival{1, 3, true, 60}, Survival{2, 7, true, 60},
                                           Survival{0, 13, true, 30}));

TEST(Autopilot, SameSeedSameRun) {
    std::string first, second;
    {
        RunDirectGame game(7, {true, 1});
        game.Play(20);
        first = game.recorder()->Describe();
    }
    {
        RunDirectGame game(7, {true, 1});
        game.Play(20);
        second = game.recorder()->Describe();
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("hash="), std::string::npos);
}

TEST(Autopilot, PlaysThroughThePlayersInput) {
    // With the page deaf to the pointer, the autopilot's swipes reach nobody: it crashes soon.
    RunDirectGame game(1, {true, 0});
    game.Start();
    auto* page = game.harness().FindComponent<game::PageMainGame>();
    ASSERT_NE(page, nullptr);
    page->readPointer = false;
    game.Play(60);
    EXPECT_EQ(Modules.statusGame, game::StatusGame::over);
    EXPECT_GT(game.hero()->runCrashes, 0);
    EXPECT_EQ(game.hero()->numberLaneOld, 0) << "never moved";
}

TEST(RunnerOnTheTrack, LeftToItselfItMeetsTheTrackHeadOn) {
    RunDirectGame game(3, {false, 2});
    game.Play(60);
    EXPECT_EQ(Modules.statusGame, game::StatusGame::over);
    ASSERT_NE(game.hero(), nullptr);
    EXPECT_EQ(game.hero()->runCrashes, 1);
    EXPECT_EQ(game.hero()->statusHero, game::StatusHero::fallA);
    EXPECT_NEAR(game.hero()->transform().position().x, 0, 0.01f);
}

} // namespace
