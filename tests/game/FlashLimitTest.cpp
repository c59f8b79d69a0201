// No effect flashes more than three times a second: the rate of a clip (table), and every clip the
// game plays, in its library, on its objects' clip players and in their state machines, and the
// fence lamps' colour changes, held to it on the whole game in a run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameScenarioTest.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/effects/FlashLimit.h"
#include "game/flow/PageMainGame.h"
#include "game/runner/CharacterClips.h"
#include "game/state/Modules.h"
#include "game/world/ChangeLightFence.h"

namespace {

using engine::AnimationClip;
using engine::WrapMode;

/// Lamps taking turns: `lamps` objects, each on for 1 / lamps of a `length`-second loop.
std::shared_ptr<AnimationClip> TakingTurns(int lamps, float length, WrapMode wrap = WrapMode::loop) {
    auto clip = std::make_shared<AnimationClip>("turns", length, wrap);
    for (int i = 0; i < lamps; ++i) {
        const std::string path = "Lamp" + std::to_string(i);
        const float on = length * static_cast<float>(i) / static_cast<float>(lamps);
        // A lamp that starts later needs an off key at 0, while the first lamp is on at 0 and
        // would get two contrary keys at the same time. With two lamps in 0.5 s, Lamp0 is on from
        // 0 to 0.25 and Lamp1 is off at 0, on at 0.25 and off at 0.5.
        if (on > 0) clip->AddActiveKey(path, 0, false);
        clip->AddActiveKey(path, on, true).AddActiveKey(path, on + length / static_cast<float>(lamps), false);
    }
    return clip;
}

TEST(FlashRate, CountsEveryObjectComingOnPerSecond) {
    struct Case {
        const char* what;
        std::shared_ptr<AnimationClip> clip;
        float speed, expected;
    };
    // Has keys that move the object but none that switch it, so it must count as no flash at all.
    auto still = std::make_shared<AnimationClip>("still", 1.0f, WrapMode::loop);
    still->AddPositionKey("", 0, {}).AddPositionKey("", 1, {0, 1, 0});
    // Comes on once in its two seconds, at 1 s, which makes 0.5 a second.
    auto once = std::make_shared<AnimationClip>("once", 2.0f, WrapMode::once);
    once->AddActiveKey("Glow", 0, false).AddActiveKey("Glow", 1, true);
    auto wraps = std::make_shared<AnimationClip>("wraps", 0.5f, WrapMode::loop);
    wraps->AddActiveKey("Glow", 0, true).AddActiveKey("Glow", 0.25f, false); // on again at the wrap
    // The expected rate is the number of times an object comes on, divided by the length and
    // multiplied by the speed without its sign. Two lamps in 0.8 s give 2.5, at double speed 5,
    // and backwards 2.5 again. The wrapping clip comes on once per 0.5 s loop, which is 2. A clip
    // without length must give 0 and not divide by it.
    const Case cases[] = {
        {"two lamps in half a second", TakingTurns(2, 0.5f), 1, 4},
        {"two lamps in 0.8 s", TakingTurns(2, 0.8f), 1, 2.5f},
        {"played twice as fast", TakingTurns(2, 0.8f), 2, 5},
        {"played backwards", TakingTurns(2, 0.8f), -1, 2.5f},
        {"three lamps in a second", TakingTurns(3, 1.0f), 1, 3},
        {"once over two seconds", once, 1, 0.5f},
        {"on again at the wrap", wraps, 1, 2},
        {"no object switched", still, 1, 0},
        {"no length", std::make_shared<AnimationClip>("empty", 0.0f), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(game::FlashesPerSecond(*c.clip, c.speed), c.expected);
    }
}

using FlashLimit = game_testing::GameScenarioTest;

// The library is checked first, without any game running. Then a run is started, and the clips
// held by the objects themselves are checked, because an object may play a clip at another speed
// or hold one that is not in the library.
TEST_F(FlashLimit, NoEffectOfTheGameFlashesMoreThanThreeTimesASecond) {
    for (const game::AnimClip& clip : game::ClipLibrary::Get().all()) {
        SCOPED_TRACE(clip->name);
        EXPECT_LE(game::FlashesPerSecond(*clip), game::kMaxFlashesPerSecond);
    }

    // In a run, with the chaser, the track's lamps and every dialog built.
    game.SaveVerified("SaveGameGuide", "NO");
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return game::PageMainGame::Find() && game::Modules.mainCharacter; }, 30));
    game.RunSeconds(1);
    game.TapCenter();
    game.RunSeconds(5);
    int clips = 0, lamps = 0;
    std::vector<engine::Animation*> players;
    game.engine().FindObjectsOfType(players, true);
    for (engine::Animation* player : players)
        for (const engine::AnimationState& state : player->states()) {
            // A state may have no clip, and the rate is taken from the clip by reference, so such
            // a state must be skipped.
            if (!state.clip) continue;
            SCOPED_TRACE(player->gameObject()->name() + " " + state.name);
            // The state's own speed goes into the rate: a clip with 2.5 flashes a second passes at
            // speed 1, but at speed 2 it makes 5 and fails.
            EXPECT_LE(game::FlashesPerSecond(*state.clip, state.speed), game::kMaxFlashesPerSecond);
            ++clips;
        }
    std::vector<engine::Animator*> animators;
    game.engine().FindObjectsOfType(animators, true);
    for (engine::Animator* animator : animators) {
        // An animator without a controller has no states to look at and must be passed over before
        // the loop reads them.
        if (!animator->controller) continue;
        for (const engine::AnimatorController::State& state : animator->controller->states()) {
            if (!state.clip) continue;
            SCOPED_TRACE(animator->gameObject()->name() + " " + state.name);
            EXPECT_LE(game::FlashesPerSecond(*state.clip, state.speed), game::kMaxFlashesPerSecond);
            ++clips;
        }
    }
    std::vector<game::ChangeLightFence*> fences;
    game.engine().FindObjectsOfType(fences, true);
    for (game::ChangeLightFence* fence : fences) {
        // The lamps change colour from code and not from a clip, so the limit is turned into a
        // waiting time: at three a second, timeChange.x must be at least a third of a second.
        EXPECT_GE(fence->timeChange.x, 1.0f / game::kMaxFlashesPerSecond);
        ++lamps;
    }
    // The loops above pass without checking anything if the searches find nothing, so the counts
    // prove that there was something to check. A clip used by several objects is counted for each
    // of them.
    EXPECT_GT(clips, 10) << "the run's objects were looked at";
    EXPECT_GT(lamps, 0);
}

} // namespace
