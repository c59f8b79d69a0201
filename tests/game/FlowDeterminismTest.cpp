// The game is deterministic: a seeded attract-mode session, booted twice in one process, plays the
// same and ends in the same state hash, and that hash is the one stored beside the tests. A change
// that changes play on purpose updates data/seeded-run.hash (the failure prints the new value).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameHarness.h"
#include "game/runner/RunRecorder.h"
#include "game/scenes/MainGameScene.h"

namespace {

constexpr uint64_t kSeed = 11;
// Long enough for two runs: the guided first run ends with the head start's flight.
constexpr float kSeconds = 60;

std::string SeededSessionHash() {
    game_testing::HarnessOptions o;
    o.seed = kSeed;
    game_testing::GameHarness game(o);
    game.AddScene(game::kMainGameScene, [](engine::Scene& scene) { game::BuildMainGame(scene, {true, 4}); });
    game.Boot();
    game.RunSeconds(kSeconds);
    const auto* r = game.FindComponent<game::RunRecorder>();
    if (!r) return "<no recorder>";
    EXPECT_GE(r->runs, 2) << "the session played more than one run";
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(r->StateHash()));
    return hash;
}

TEST(Determinism, ASeededSessionBootedTwiceEndsInTheStoredHash) {
    const std::string first = SeededSessionHash();
    const std::string second = SeededSessionHash();
    EXPECT_EQ(first, second) << "the second boot in this process played differently";
    std::ifstream in(std::filesystem::path(LANEDASH_TEST_DATA_DIR) / "seeded-run.hash");
    std::string stored;
    in >> stored;
    EXPECT_EQ(first, stored) << "seed " << kSeed << ", " << kSeconds
                             << " s of attract mode: if play changed on purpose, write " << first
                             << " into tests/game/data/seeded-run.hash";
}

} // namespace
