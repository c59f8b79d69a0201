// Connection counting.
#include "ConnectionGate.h"

namespace lanedash::server {

// Counts open connections in total and per key, and rations the log lines about refused ones, all
// under one mutex. Admit raises the counts and Release lowers them, so each admitted connection
// needs exactly one Release with the same key and exempt flag. Refusals sit in a separate map that
// ShouldLogRefusal fills; Flooding only reads the unlogged count kept there, so it answers false
// for a key that has no entry.
ConnectionGate::ConnectionGate(std::size_t total, std::size_t perAddress)
    : total(total), perAddress(perAddress) {}

ConnectionGate::Verdict ConnectionGate::Admit(const std::string& key, bool exempt) {
    std::lock_guard lock(mutex);
    // The total cap comes first and binds exempt callers too.
    if (open >= total) return Verdict::totalFull;
    if (!exempt) {
        std::size_t& count = perKey[key];
        if (count >= perAddress) return Verdict::addressFull;
        ++count;
    }
    ++open;
    return Verdict::admitted;
}

void ConnectionGate::Release(const std::string& key, bool exempt) {
    std::lock_guard lock(mutex);
    --open;
    if (exempt) return;
    const auto it = perKey.find(key);
    // Dropping a key at zero keeps the map down to addresses that still hold connections.
    if (it != perKey.end() && --it->second == 0) perKey.erase(it);
}

bool ConnectionGate::ShouldLogRefusal(const std::string& key, std::size_t& suppressed,
                                      std::chrono::steady_clock::time_point now) {
    constexpr auto kEvery = std::chrono::minutes(1);
    std::lock_guard lock(mutex);
    auto it = refusals.find(key);
    if (it == refusals.end()) {
        if (refusals.size() >= kMaxRefusalKeys)
            std::erase_if(refusals,
                          [&](const auto& entry) { return now - entry.second.lastLogged >= kEvery; });
        // Still full of addresses refused within the minute: a spread-out flood. One line for all
        // of them a minute is what the log can take.
        if (refusals.size() >= kMaxRefusalKeys) {
            Refusals& shared = refusals[std::string()];
            // suppressed is left untouched whenever the answer is false.
            if (now - shared.lastLogged < kEvery) return ++shared.since, false;
            suppressed = shared.since;
            shared = {now, 0};
            return true;
        }
        refusals.emplace(key, Refusals{now, 0});
        suppressed = 0;
        return true;
    }
    if (now - it->second.lastLogged < kEvery) {
        ++it->second.since;
        return false;
    }
    suppressed = it->second.since;
    // Logged at 0 s, refused at 10 s and 40 s, refused again at 70 s: the last call reports 2
    // suppressed and starts a new minute.
    it->second = {now, 0};
    return true;
}

bool ConnectionGate::Flooding(const std::string& key, std::size_t threshold) const {
    std::lock_guard lock(mutex);
    const auto it = refusals.find(key);
    return it != refusals.end() && it->second.since > threshold;
}

std::size_t ConnectionGate::Open() const {
    std::lock_guard lock(mutex);
    return open;
}

} // namespace lanedash::server
