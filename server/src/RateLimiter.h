// Per-address token buckets, so one client cannot crowd out the rest.
#pragma once

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lanedash::server {

class RateLimiter {
public:
    /// perSecond <= 0 turns limiting off. burst is how many requests an idle address may send at once.
    RateLimiter(double perSecond, double burst);

    /// Takes one token for the address; false when it has none left. IPv6 addresses share a bucket
    /// per /64, the block one subscriber usually holds.
    bool Allow(std::string_view address);

    static std::string KeyFor(std::string_view address);

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr std::size_t kShards = 16;
    static constexpr std::size_t kMaxPerShard = 16384;

    const double perSecond, burst;
    std::array<Shard, kShards> shards;
};

} // namespace lanedash::server
