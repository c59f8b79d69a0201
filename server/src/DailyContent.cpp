// Daily content: loading and checking the pools, and the per-day pick.
#include "DailyContent.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <set>
#include <sstream>

namespace lanedash::server {

namespace {

using Json = nlohmann::json;

// Amounts a daily goal may pay. Head starts and score boosters stay well under the game's stock limits
// (10 and 7) so a reward is never swallowed by the cap.
constexpr int kRewardMin[kRewardKinds] = {100, 1, 1, 1, 1};
// Indexed by reward kind like kRewardMin, both ends inclusive: kind 3 may pay 1 to 3.
constexpr int kRewardMax[kRewardKinds] = {5000, 5, 5, 3, 3};
constexpr std::size_t kMaxPool = 10000;

// One SplitMix64 step: advances the caller's state and returns a scrambled copy of it, so repeated
// calls give a repeatable sequence. Changing a constant changes every shuffle, and servers running
// different builds would then disagree about the day's content.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Fisher-Yates shuffle of 0 to n-1 that depends only on its arguments. n must be at least 1,
// because n - 1 would wrap at zero; PickIndex calls it with three or more.
std::vector<std::size_t> CycleOrder(std::int64_t cycle, std::size_t n, std::uint64_t seed) {
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // The cast makes a negative cycle wrap in a defined way, so days before day 0 get an order
    // too.
    std::uint64_t state = seed ^ (static_cast<std::uint64_t>(cycle) * 0xD1B54A32D192ED03ull);
    for (std::size_t i = n - 1; i > 0; --i) std::swap(order[i], order[SplitMix(state) % (i + 1)]);
    return order;
}

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ContentError(where + ": " + what);
}

Json ParseRoot(std::string_view text, const char* file, const char* listKey) {
    // With exceptions off, bad syntax yields a discarded value, which the next line turns into a
    // ContentError.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) Fail(file, "not a JSON object");
    if (root.value("version", 0) != 1) Fail(file, "\"version\" must be 1");
    if (!root.contains(listKey) || !root[listKey].is_array() || root[listKey].empty())
        Fail(file, std::string("\"") + listKey + "\" must be a non-empty list");
    if (root[listKey].size() > kMaxPool) Fail(file, "too many entries");
    // A missing seed is allowed and FromText reads it as 0; a negative or fractional one is
    // refused.
    if (root.contains("seed") && !root["seed"].is_number_unsigned())
        Fail(file, "\"seed\" must be a whole number");
    return root;
}

int IntField(const Json& entry, const char* key, const std::string& where) {
    if (!entry.contains(key) || !entry[key].is_number_integer())
        Fail(where, std::string("\"") + key + "\" must be a whole number");
    const auto value = entry[key].get<std::int64_t>();
    // Checked while still 64 bits wide, so 3000000000 is refused instead of being changed by the
    // narrowing below.
    if (value < INT32_MIN || value > INT32_MAX) Fail(where, std::string("\"") + key + "\" out of range");
    return static_cast<int>(value);
}

// The allowed characters leave out ";", which separates the fields in the daily strings. The
// caller owns seen and passes one set per pool, so an id may appear in both pools but not twice in
// one.
std::string IdField(const Json& entry, const std::string& where, std::set<std::string>& seen) {
    if (!entry.contains("id") || !entry["id"].is_string()) Fail(where, "\"id\" must be text");
    const auto id = entry["id"].get<std::string>();
    const bool shaped = !id.empty() && id.size() <= 32 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
    if (!shaped) Fail(where, "\"id\" must be 1-32 of a-z, 0-9 and -");
    if (!seen.insert(id).second) Fail(where, "\"id\" " + id + " appears twice");
    return id;
}

// Relies on low <= high: low is compared only with the minimum and high only with the maximum. The
// kind is checked first because it indexes both tables.
void CheckReward(int kind, int low, int high, const std::string& where) {
    if (kind < 0 || kind >= kRewardKinds) Fail(where, "\"reward\" must be 0-4");
    if (low < kRewardMin[kind] || high > kRewardMax[kind])
        Fail(where, "amount must lie within " + std::to_string(kRewardMin[kind]) + "-" +
                        std::to_string(kRewardMax[kind]) + " for reward kind " + std::to_string(kind));
}

// An empty file comes back as an empty string, which ParseRoot then refuses as not being a JSON
// object.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

DailyContent DailyContent::Load(const std::filesystem::path& dir) {
    return FromText(ReadFile(dir / "missions.json"), ReadFile(dir / "challenges.json"));
}

// Checks the missions first, then the challenges, and throws at the first broken rule, so a caller
// gets two complete, non-empty pools or nothing. PickIndex's result is a valid index only because
// of that non-empty guarantee.
DailyContent DailyContent::FromText(std::string_view missionsJson, std::string_view challengesJson) {
    DailyContent content;
    {
        const Json root = ParseRoot(missionsJson, "missions.json", "missions");
        content.missionSeed = root.value("seed", std::uint64_t{0});
        // Exclusive upper bound for every mission's item: with itemKinds 8, items 0 to 7 pass.
        const int itemKinds = IntField(root, "itemKinds", "missions.json");
        if (itemKinds < 1) Fail("missions.json", "\"itemKinds\" must be at least 1");
        std::set<std::string> seen;
        for (std::size_t i = 0; i < root["missions"].size(); ++i) {
            const Json& entry = root["missions"][i];
            // Entries are numbered from 0 in error messages.
            const std::string where = "missions.json entry " + std::to_string(i);
            if (!entry.is_object()) Fail(where, "not an object");
            Mission mission;
            mission.id = IdField(entry, where, seen);
            mission.item = IntField(entry, "item", where);
            mission.count = IntField(entry, "count", where);
            mission.reward = IntField(entry, "reward", where);
            mission.amount = IntField(entry, "amount", where);
            if (mission.item < 0 || mission.item >= itemKinds)
                Fail(where, "\"item\" must be below itemKinds");
            if (mission.count < 1 || mission.count > 100) Fail(where, "\"count\" must be 1-100");
            CheckReward(mission.reward, mission.amount, mission.amount, where);
            content.missions.push_back(std::move(mission));
        }
    }
    {
        const Json root = ParseRoot(challengesJson, "challenges.json", "challenges");
        content.challengeSeed = root.value("seed", std::uint64_t{0});
        std::set<std::string> seen;
        for (std::size_t i = 0; i < root["challenges"].size(); ++i) {
            const Json& entry = root["challenges"][i];
            const std::string where = "challenges.json entry " + std::to_string(i);
            if (!entry.is_object()) Fail(where, "not an object");
            Challenge challenge;
            challenge.id = IdField(entry, where, seen);
            if (!entry.contains("word") || !entry["word"].is_string()) Fail(where, "\"word\" must be text");
            challenge.word = entry["word"].get<std::string>();
            const bool letters = std::all_of(challenge.word.begin(), challenge.word.end(),
                                             [](char c) { return c >= 'A' && c <= 'Z'; });
            // all_of is true for an empty word, so the length test is what refuses it.
            if (!letters || challenge.word.size() < 3 || challenge.word.size() > 12)
                Fail(where, "\"word\" must be 3-12 capital letters A-Z");
            challenge.reward = IntField(entry, "reward", where);
            challenge.min = IntField(entry, "min", where);
            challenge.max = IntField(entry, "max", where);
            // Has to precede CheckReward, which would let a reversed range through: for kind 3,
            // min 5 and max 2 each pass their own one-sided test.
            if (challenge.min > challenge.max) Fail(where, "\"min\" must not exceed \"max\"");
            CheckReward(challenge.reward, challenge.min, challenge.max, where);
            content.challenges.push_back(std::move(challenge));
        }
    }
    return content;
}

std::size_t DailyContent::PickIndex(DayNumber day, std::size_t poolSize, std::uint64_t seed) {
    // Also covers an empty pool, for which 0 is not a usable index.
    if (poolSize <= 1) return 0;
    // Two entries simply alternate, the seed's lowest bit choosing which one falls on even days.
    // The swap below would not work here, as it would also change the last day of the cycle.
    if (poolSize == 2) return static_cast<std::size_t>((day + static_cast<std::int64_t>(seed & 1)) & 1);
    const auto n = static_cast<std::int64_t>(poolSize);
    // Rounds down rather than toward zero, so position stays within 0 to n-1 for negative days.
    // With n = 5, day 12 is cycle 2, position 2, and day -1 is cycle -1, position 4.
    const std::int64_t cycle = day >= 0 ? day / n : (day - n + 1) / n;
    const auto position = static_cast<std::size_t>(day - cycle * n);
    // With three or more entries the swap of the first two never touches the last one, so the
    // unswapped order of the previous cycle still tells what was played on its last day.
    auto order = CycleOrder(cycle, poolSize, seed);
    // The first day of a cycle must not repeat the last day of the one before.
    if (order.front() == CycleOrder(cycle - 1, poolSize, seed).back()) std::swap(order[0], order[1]);
    return order[position];
}

std::string DailyContent::MissionFor(DayNumber day) const {
    const Mission& m = missions[PickIndex(day, missions.size(), missionSeed)];
    return m.id + ";" + CompactDate(day) + ";" + std::to_string(m.item) + ";" + std::to_string(m.count) +
           ";" + std::to_string(m.reward) + ";" + std::to_string(m.amount);
}

// Uses the challenge pool's own size and seed, so its cycles run separately from the missions'.
// min and max share one field, split by a comma.
std::string DailyContent::ChallengeFor(DayNumber day) const {
    const Challenge& c = challenges[PickIndex(day, challenges.size(), challengeSeed)];
    return c.id + ";" + CompactDate(day) + ";" + c.word + ";" + std::to_string(c.reward) + ";" +
           std::to_string(c.min) + "," + std::to_string(c.max);
}

} // namespace lanedash::server
