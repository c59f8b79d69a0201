// The gtest fixture over the scenario harness: a test gets `game`, not yet booted.
#pragma once

#include <gtest/gtest.h>

#include "GameHarness.h"

namespace game_testing {

class GameScenarioTest : public ::testing::Test {
protected:
    GameHarness game;
};

} // namespace game_testing
