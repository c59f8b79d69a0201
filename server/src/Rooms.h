// Multiplayer rooms: a room is a shared list of scores under a name the players agree on. A join
// puts the player's best score on the room's list and answers the others' scores, the rivals of
// the next race. Rooms are meeting places, not records: they live in the server's memory, are
// bounded in number and size, and go once nobody has joined them for a while.
#pragma once

#include "Fields.h"
#include "Form.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace lanedash::server {

struct RoomLimits {
    std::size_t maxRooms = 10000;    ///< rooms held at once, over every table
    std::size_t maxMembers = 50;     ///< players in one room
    std::int64_t idleSeconds = 3600; ///< a room nobody joined for this long is dropped
};

/// One validated join.
struct RoomJoin {
    std::string table;
    std::string room;
    std::string device;
    std::string name;   ///< cleaned like a score post's
    std::string avatar; ///< "Null" or an http(s) address
    std::int64_t score = 0;
};

Checked<RoomJoin> ReadRoomJoin(const Form& form, const Limits& limits);
/// 1–32 of A-Z a-z 0-9 _ - (the game's room buttons carry names like "Room1").
bool IsValidRoomName(std::string_view text);

class Rooms {
public:
    explicit Rooms(RoomLimits limits = {}) : limits(limits) {}

    enum class Outcome { joined, full, tooManyRooms };
    struct Result {
        Outcome outcome = Outcome::joined;
        /// The other members as "name;avatar;score" lines, best first (ties: who joined first),
        /// at most `listCap`; empty when the player is alone.
        std::string others;
    };

    /// Adds or refreshes the player's entry (the best score it has sent is kept) at `now`
    /// (seconds on any steady clock).
    Result Join(const RoomJoin& join, int listCap, std::int64_t now);
    std::size_t Count() const;

private:
    struct Member {
        std::string name, avatar;
        std::int64_t score = 0;
        std::uint64_t order = 0; ///< when it first joined, for ties
    };
    struct Room {
        std::map<std::string, Member, std::less<>> members; ///< by device id
        std::int64_t lastJoin = 0;
    };
    void DropIdle(std::int64_t now);

    RoomLimits limits;
    mutable std::mutex mutex;
    std::map<std::pair<std::string, std::string>, Room> rooms; ///< (table, room name)
    std::uint64_t nextOrder = 0;
};

} // namespace lanedash::server
