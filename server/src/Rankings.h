// The lists served from memory: for each score table the best rows overall, by country and by wins.
//
// Only the top `cap` rows of each list are kept. A post can only raise a player (best score kept,
// counters added), so a player enters or climbs a list but never falls out of it except by a
// country change or a deletion; those refill the list from its index. Replies are rendered once
// per change and handed to readers as shared text, so a read costs a lock and a copy.
#pragma once

#include "Store.h"

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace lanedash::server {

class Rankings {
public:
    explicit Rankings(int cap = 100) : cap(cap) {}

    /// Replaces everything held for a table with what the store has now. Safe beside ApplyPost and
    /// ApplyErase on other threads: what they take in while the store is read is applied again to
    /// what was read, so a committed post never vanishes from a list behind a slow reload.
    void Load(int board, Store& store);
    /// Takes in the merged row of a committed post; `store` refills a list that lost a member.
    void ApplyPost(int board, const PlayerRow& row, Store& store);
    /// Takes in a committed deletion of a device from every table.
    void ApplyErase(const std::string& device, Store& store);

    /// The list reply: "name;avatar;number" lines in rank order, at most `limit`; "" when the list
    /// is empty. A country of "Null" (a player whose country is unknown) gets the world list.
    std::string Reply(int board, ListKind kind, std::string_view country, int limit) const;

private:
    struct TopList {
        std::vector<PlayerRow> rows; // best first, at most cap
        std::shared_ptr<const std::string> text = std::make_shared<const std::string>();
        std::vector<std::size_t> lineEnds; // text.substr(0, lineEnds[n - 1]) holds n lines
    };
    struct Board {
        TopList world, wins;
        std::map<std::string, TopList, std::less<>> countries;
        std::unordered_map<std::string, std::string> listedCountry; // device -> country list holding it
    };

    static bool Before(ListKind kind, const PlayerRow& a, const PlayerRow& b);
    void Render(ListKind kind, TopList& list) const;
    /// Puts row into list (or moves it); false when the list lost a member it must refill.
    bool Place(ListKind kind, TopList& list, const PlayerRow& row) const;
    bool Remove(TopList& list, const std::string& device) const;
    void Refill(int board, ListKind kind, const std::string& country, TopList& list, Store& store);
    Board& BoardFor(int board);
    void PostLocked(int board, const PlayerRow& row, Store& store);
    void EraseLocked(const std::string& device, Store& store);

    /// A write taken in while a reload was reading the store: the reload may have read before it.
    struct Change {
        std::uint64_t seq;
        int board; ///< post only
        bool erase;
        PlayerRow row;      ///< post: the merged row
        std::string device; ///< erase
    };

    const int cap;
    mutable std::shared_mutex mutex;
    std::unordered_map<int, Board> boards;
    std::uint64_t changes = 0;   ///< writes taken in so far
    int reloading = 0;           ///< reloads reading the store now
    std::vector<Change> journal; ///< kept only while a reload is reading
};

} // namespace lanedash::server
