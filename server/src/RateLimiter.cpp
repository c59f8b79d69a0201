// Token buckets.
#include "RateLimiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <functional>

namespace lanedash::server {

// Meters requests per client with token buckets that refill from elapsed time instead of a timer.
// Allow turns the address into a key through KeyFor, hashes it to one shard, then refills and
// spends that bucket under the shard's lock, so clients in different shards do not wait for each
// other. A burst below 1 is raised to 1, because Allow spends whole tokens and a smaller cap would
// refuse every request.
RateLimiter::RateLimiter(double perSecond, double burst)
    : perSecond(perSecond), burst(std::max(1.0, burst)) {}

std::string RateLimiter::KeyFor(std::string_view address) {
    if (address.find(':') == std::string_view::npos) return std::string(address);
    in6_addr v6{};
    const std::string text(address);
    if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return text;
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        char v4[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &v6.s6_addr[12], v4, sizeof v4);
        return v4;
    }
    return std::string(reinterpret_cast<const char*>(v6.s6_addr), 8);
}

bool RateLimiter::Allow(std::string_view address) {
    if (perSecond <= 0) return true;
    const std::string key = KeyFor(address);
    Shard& shard = shards[std::hash<std::string>{}(key) % kShards];
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(shard.mutex);
    auto it = shard.buckets.find(key);
    if (it == shard.buckets.end()) {
        if (shard.buckets.size() >= kMaxPerShard) {
            // Forget every address whose bucket has refilled: it is indistinguishable from a new one.
            std::erase_if(shard.buckets, [&](const auto& entry) {
                return entry.second.tokens +
                           std::chrono::duration<double>(now - entry.second.last).count() * perSecond >=
                       burst;
            });
            // Under a flood of fresh addresses, stay open rather than lock out real players.
            if (shard.buckets.size() >= kMaxPerShard) return true;
        }
        it = shard.buckets.emplace(key, Bucket{burst, now}).first;
    }
    Bucket& b = it->second;
    // At 2 tokens per second and a burst of 5, a bucket holding 0.5 has 2.5 after one second and
    // stops at 5 after ten.
    b.tokens = std::min(burst, b.tokens + std::chrono::duration<double>(now - b.last).count() * perSecond);
    b.last = now;
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

} // namespace lanedash::server
