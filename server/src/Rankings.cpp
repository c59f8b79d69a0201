// In-memory lists, kept in step with every committed write.
#include "Rankings.h"

#include <algorithm>
#include <mutex>

namespace lanedash::server {

// Keeps ranked lists for each table in memory and answers reads from text rendered beforehand.
// ApplyPost and ApplyErase hold the exclusive lock while they change rows and render again, going
// back to the store only when a full list has lost a member. Load reads the store without the
// lock, swaps the new board in and replays the writes journaled meanwhile. Ranking puts the higher
// number first, then the earlier time, then the smaller device id, so two different devices never
// tie.
bool Rankings::Before(ListKind kind, const PlayerRow& a, const PlayerRow& b) {
    if (kind == ListKind::wins) {
        if (a.wins != b.wins) return a.wins > b.wins;
        if (a.winsAt != b.winsAt) return a.winsAt < b.winsAt;
    } else {
        if (a.score != b.score) return a.score > b.score;
        if (a.scoreAt != b.scoreAt) return a.scoreAt < b.scoreAt;
    }
    return a.device < b.device;
}

// Must follow each change of rows, as replies use only text and lineEnds. Rows "Ann;a1;50" and
// "Bob;b2;40" give line ends 9 and 19: nine characters, then a newline and nine more. Cutting at 9
// leaves one line with no newline after it.
void Rankings::Render(ListKind kind, TopList& list) const {
    std::string text;
    text.reserve(list.rows.size() * 24);
    list.lineEnds.clear();
    for (const PlayerRow& row : list.rows) {
        if (!text.empty()) text.push_back('\n');
        text += row.name;
        text.push_back(';');
        text += row.avatar;
        text.push_back(';');
        text += std::to_string(kind == ListKind::wins ? row.wins : row.score);
        list.lineEnds.push_back(text.size());
    }
    // A new string replaces the old one instead of being edited in place, because a reader may
    // still be copying the old text outside the lock.
    list.text = std::make_shared<const std::string>(std::move(text));
}

// Leaves the rendered text as it was; the caller has to Render or Refill afterwards.
bool Rankings::Remove(TopList& list, const std::string& device) const {
    const auto it = std::find_if(list.rows.begin(), list.rows.end(),
                                 [&](const PlayerRow& r) { return r.device == device; });
    if (it == list.rows.end()) return false;
    list.rows.erase(it);
    return true;
}

bool Rankings::Place(ListKind kind, TopList& list, const PlayerRow& row) const {
    // Taken before Remove, which would make a full list look short.
    const bool wasFull = static_cast<int>(list.rows.size()) == cap;
    const bool removed = Remove(list, row.device);
    const bool qualifies = kind != ListKind::wins || row.wins > 0;
    // Once its old entry is removed, a member of a full list finds a free place, so it is never
    // turned away here. Only a newcomer has to beat the last row.
    const bool fits = static_cast<int>(list.rows.size()) < cap || Before(kind, row, list.rows.back());
    // While the list is short of cap it holds every row there is, so a row not in it is new and fits.
    if (qualifies && fits) {
        // With scores 50, 40 and 30, a new 45 goes in before the 40. If that takes the list past
        // cap, the last row is dropped.
        const auto at =
            std::upper_bound(list.rows.begin(), list.rows.end(), row,
                             [&](const PlayerRow& a, const PlayerRow& b) { return Before(kind, a, b); });
        list.rows.insert(at, row);
        if (static_cast<int>(list.rows.size()) > cap) list.rows.pop_back();
    } else if (!removed) {
        return true; // not ranked high enough: nothing changed
    }
    Render(kind, list);
    // A member that no longer qualifies leaves a hole only the index can fill.
    return !(removed && !qualifies && wasFull);
}

// Runs with the exclusive lock held when called for a post or an erase, so readers wait for the
// store's query.
void Rankings::Refill(int board, ListKind kind, const std::string& country, TopList& list, Store& store) {
    list.rows = store.Top(board, kind, country, cap);
    Render(kind, list);
}

// Creates an empty board for an unknown table. Load has to come first, since a board started by a
// post would hold only the rows posted since.
Rankings::Board& Rankings::BoardFor(int board) {
    return boards[board];
}

void Rankings::Load(int board, Store& store) {
    std::uint64_t since;
    {
        // Noting the count and announcing the reload under one lock leaves no gap: each write is
        // either counted in since, and already committed before the store is read, or put in the
        // journal.
        std::unique_lock lock(mutex);
        since = changes;
        ++reloading;
    }
    // Built without the lock, so replies keep coming from the old board meanwhile.
    Board fresh;
    try {
        fresh.world.rows = store.Top(board, ListKind::world, "", cap);
        Render(ListKind::world, fresh.world);
        fresh.wins.rows = store.Top(board, ListKind::wins, "", cap);
        Render(ListKind::wins, fresh.wins);
        for (const std::string& country : store.Countries(board)) {
            TopList& list = fresh.countries[country];
            list.rows = store.Top(board, ListKind::country, country, cap);
            Render(ListKind::country, list);
            for (const PlayerRow& row : list.rows) fresh.listedCountry[row.device] = country;
        }
    } catch (...) {
        std::unique_lock lock(mutex);
        // Overlapping reloads share the journal, so only the last to finish may clear it, on
        // failure as well.
        if (--reloading == 0) journal.clear();
        throw;
    }
    std::unique_lock lock(mutex);
    boards[board] = std::move(fresh);
    // A write committed while the store was being read may be missing from what was read (another
    // connection's snapshot, or read before the commit). Rows are merged states that only grow, so
    // taking one in twice changes nothing.
    try {
        for (const Change& change : journal) {
            // With since at 7, entry 7 is skipped and 8 is applied. Older entries are there for
            // another reload that began earlier.
            if (change.seq <= since) continue;
            if (change.erase)
                EraseLocked(change.device, store);
            else if (change.board == board)
                PostLocked(board, change.row, store);
        }
    } catch (...) {
        if (--reloading == 0) journal.clear();
        throw;
    }
    if (--reloading == 0) journal.clear();
}

// Call only after the commit: a reload that starts later skips this write and relies on finding it
// in the store.
void Rankings::ApplyPost(int board, const PlayerRow& row, Store& store) {
    std::unique_lock lock(mutex);
    ++changes;
    if (reloading > 0) journal.push_back(Change{changes, board, false, row, {}});
    PostLocked(board, row, store);
}

// The caller holds the exclusive lock.
void Rankings::PostLocked(int board, const PlayerRow& row, Store& store) {
    Board& b = BoardFor(board);
    if (!Place(ListKind::world, b.world, row)) Refill(board, ListKind::world, "", b.world, store);
    if (!Place(ListKind::wins, b.wins, row)) Refill(board, ListKind::wins, "", b.wins, store);

    const auto listed = b.listedCountry.find(row.device);
    if (listed != b.listedCountry.end() && listed->second != row.country) {
        // Moving country takes the player out of the old list, which then misses its last row.
        const std::string old = listed->second;
        // The country was copied out first because this erase destroys the string that listed
        // refers to.
        b.listedCountry.erase(listed);
        TopList& oldList = b.countries[old];
        const bool wasFull = static_cast<int>(oldList.rows.size()) == cap;
        Remove(oldList, row.device);
        if (wasFull)
            Refill(board, ListKind::country, old, oldList, store);
        else
            Render(ListKind::country, oldList);
        // A refill can bring in a player who was not listed before, so the members are indexed
        // again.
        for (const PlayerRow& member : oldList.rows) b.listedCountry[member.device] = old;
    }
    TopList& list = b.countries[row.country];
    // Place may push out the last row of a full list, so its device is noted first. A list short
    // of cap drops nobody, which the empty string stands for.
    const std::string dropped =
        static_cast<int>(list.rows.size()) == cap ? list.rows.back().device : std::string();
    // The result can be ignored: only the wins list can disqualify a row, so Place never asks for
    // a refill here.
    Place(ListKind::country, list, row);
    if (std::any_of(list.rows.begin(), list.rows.end(),
                    [&](const PlayerRow& r) { return r.device == row.device; })) {
        b.listedCountry[row.device] = row.country;
        // The last row may have stayed, or may be the posting player moving up; only a device
        // really gone from the list loses its index entry.
        if (!dropped.empty() && dropped != row.device &&
            std::none_of(list.rows.begin(), list.rows.end(),
                         [&](const PlayerRow& r) { return r.device == dropped; }))
            b.listedCountry.erase(dropped);
    }
}

void Rankings::ApplyErase(const std::string& device, Store& store) {
    std::unique_lock lock(mutex);
    ++changes;
    // The board number 0 is a filler, as a replayed erase does not read it.
    if (reloading > 0) journal.push_back(Change{changes, 0, true, {}, device});
    EraseLocked(device, store);
}

// Needs the exclusive lock and a deletion already committed; otherwise a refill would read the
// device back in.
void Rankings::EraseLocked(const std::string& device, Store& store) {
    for (auto& [board, b] : boards) {
        // Copied out: clang 14, the sanitizer build's compiler, cannot capture a structured binding.
        const int boardId = board;
        const auto refillIfFull = [&](ListKind kind, const std::string& country, TopList& list) {
            const bool wasFull = static_cast<int>(list.rows.size()) == cap;
            if (!Remove(list, device)) return;
            if (wasFull)
                Refill(boardId, kind, country, list, store);
            else
                Render(kind, list);
        };
        refillIfFull(ListKind::world, "", b.world);
        refillIfFull(ListKind::wins, "", b.wins);
        const auto listed = b.listedCountry.find(device);
        // The index covers each row in the country lists, so a device missing from it is in none
        // of this board's.
        if (listed == b.listedCountry.end()) continue;
        const std::string country = listed->second;
        b.listedCountry.erase(listed);
        TopList& list = b.countries[country];
        refillIfFull(ListKind::country, country, list);
        for (const PlayerRow& member : list.rows) b.listedCountry[member.device] = country;
    }
}

std::string Rankings::Reply(int board, ListKind kind, std::string_view country, int limit) const {
    // Also keeps the index below valid, since a limit of 0 would make it wrap around.
    if (limit <= 0) return {};
    std::shared_ptr<const std::string> text;
    std::size_t length = 0;
    {
        std::shared_lock lock(mutex);
        const auto b = boards.find(board);
        if (b == boards.end()) return {};
        const TopList* list = &b->second.world;
        if (kind == ListKind::wins) list = &b->second.wins;
        if (kind == ListKind::country && country != "Null") {
            const auto found = b->second.countries.find(country);
            if (found == b->second.countries.end()) return {};
            list = &found->second;
        }
        if (list->lineEnds.empty()) return {};
        // Sharing ownership keeps this text alive after the lock is released, even if a write
        // renders a new one. The length is taken under the same lock so that it fits this text.
        text = list->text;
        // With three lines, a limit of 2 uses lineEnds[1], and a limit of 10 is cut to 3 and uses
        // lineEnds[2], the whole text.
        length =
            list->lineEnds[std::min<std::size_t>(static_cast<std::size_t>(limit), list->lineEnds.size()) - 1];
    }
    return text->substr(0, length);
}

} // namespace lanedash::server
