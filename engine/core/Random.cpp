// xoshiro128** with a splitmix64 seeder; Lemire's unbiased bounded integers.
#include "engine/core/Random.h"

namespace engine {

namespace {
// Spreads a 64-bit seed over four 32-bit state words and steps them to make numbers. value and
// both Range overloads draw from NextU32, so the results depend on the order of calls as well as
// the seed.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
} // namespace

void Random::InitState(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    // An all-zero state would step to itself and give 0 forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextU32() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Subtracted in 64 bits because the span can exceed int: from -2147483648 to 2147483647 it is
    // 4294967295.
    uint32_t range = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
    uint64_t m = static_cast<uint64_t>(NextU32()) * range;
    uint32_t l = static_cast<uint32_t>(m);
    if (l < range) {
        // This is 2^32 mod range, 4 for a range of 6. Redrawing when the low word is below it
        // leaves each result equally many draws; the high word is the result, here 0 to 5.
        uint32_t threshold = -range % range;
        while (l < threshold) {
            m = static_cast<uint64_t>(NextU32()) * range;
            l = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(lo + static_cast<int64_t>(m >> 32));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float lo, float hi) {
    if (hi < lo) return lo;
    float v = lo + (hi - lo) * value();
    // Rounding in the line above can land just past hi.
    return v > hi ? hi : v;
}

uint64_t Random::StateHash() const {
    return (static_cast<uint64_t>(s_[0]) << 32 | s_[1]) ^ (static_cast<uint64_t>(s_[2]) << 32 | s_[3]) * 31;
}

} // namespace engine
