// The engine's one random generator (xoshiro128**), seedable so headless runs and tests repeat.
// Integer ranges include the lower and exclude the upper bound; float ranges include both.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { InitState(seed); }
    void InitState(uint64_t seed);
    uint32_t NextU32();
    /// Uniform in [minInclusive, maxExclusive); returns `minInclusive` when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// Uniform in [0, 1].
    float value();
    /// Hash of the internal state, for determinism checks.
    uint64_t StateHash() const;

private:
    uint32_t s_[4];
};

} // namespace engine
