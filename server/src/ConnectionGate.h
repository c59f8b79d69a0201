// Admission of TCP connections: a cap on all connections and one per client address, so a flood
// from one source cannot take every socket, and a refusal log that says so once a minute per source.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lanedash::server {

class ConnectionGate {
public:
    enum class Verdict { admitted, totalFull, addressFull };

    /// perAddress applies to every address but the exempt ones (trusted balancers hold many).
    ConnectionGate(std::size_t total, std::size_t perAddress);

    /// Counts a new connection from `key` (see RateLimiter::KeyFor) unless a cap is reached.
    Verdict Admit(const std::string& key, bool exempt);
    /// Ends a connection that Admit admitted.
    void Release(const std::string& key, bool exempt);

    /// Whether a refusal for this key should be logged now: true at most once a minute per key.
    /// `suppressed` is how many refusals of the key went unlogged since its last logged one.
    bool ShouldLogRefusal(const std::string& key, std::size_t& suppressed,
                          std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
    /// Whether the key has been refused more than `threshold` times since its last logged refusal
    /// (within the minute): a flood rather than a crowd.
    bool Flooding(const std::string& key, std::size_t threshold) const;

    std::size_t Open() const;

private:
    struct Refusals {
        std::chrono::steady_clock::time_point lastLogged;
        std::size_t since = 0;
    };
    static constexpr std::size_t kMaxRefusalKeys = 65536;

    const std::size_t total, perAddress;
    mutable std::mutex mutex;
    std::size_t open = 0;
    std::unordered_map<std::string, std::size_t> perKey;
    std::unordered_map<std::string, Refusals> refusals;
};

} // namespace lanedash::server
