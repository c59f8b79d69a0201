// The pools of missions and letter challenges, and which of each the whole world plays on a given day.
#pragma once

#include "Clock.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lanedash::server {

/// Reward kinds as the game grants them: 0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters.
inline constexpr int kRewardKinds = 5;

struct Mission {
    std::string id;
    int item = 0;   ///< mission item kind, an index into the game's mission item list
    int count = 0;  ///< items to collect in one run; never 0, which the game can never reach
    int reward = 0; ///< reward kind
    int amount = 0;
};

struct Challenge {
    std::string id;
    std::string word; ///< capital letters A-Z, the letters the game has models for
    int reward = 0;
    int min = 0, max = 0; ///< the game draws the amount from [min, max), min when equal
};

struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class DailyContent {
public:
    /// Reads missions.json and challenges.json from dir. Throws ContentError naming the file,
    /// the entry and the rule broken: a server must not start with content the game cannot use.
    static DailyContent Load(const std::filesystem::path& dir);
    static DailyContent FromText(std::string_view missionsJson, std::string_view challengesJson);

    /// "id;YYYYMMDD;item;count;reward;amount". The date makes each day's string new to the game,
    /// whose daily rule refuses a string it has completed before.
    std::string MissionFor(DayNumber day) const;
    /// "id;YYYYMMDD;WORD;reward;min,max".
    std::string ChallengeFor(DayNumber day) const;

    const std::vector<Mission>& Missions() const { return missions; }
    const std::vector<Challenge>& Challenges() const { return challenges; }

    /// Which entry of a pool of poolSize plays on day: each entry once per cycle of poolSize days,
    /// in an order shuffled per cycle, never the same entry two days running (when there are two).
    /// Depends on nothing but its arguments, so every server behind a balancer agrees.
    static std::size_t PickIndex(DayNumber day, std::size_t poolSize, std::uint64_t seed);

private:
    std::vector<Mission> missions;
    std::vector<Challenge> challenges;
    std::uint64_t missionSeed = 0, challengeSeed = 0;
};

} // namespace lanedash::server
