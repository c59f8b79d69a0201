// Room joins: read like every other script (each field checked, refused as a whole when one is
// bad), held in memory under one lock; a join touches one room and, when rooms run short, a pass
// over the idle ones.
#include "Rooms.h"

#include <algorithm>
#include <vector>

namespace lanedash::server {

// Validates a room join and applies it to the table of rooms in memory. ReadRoomJoin turns a form
// into a RoomJoin or a refusal naming the bad field, and Join then expires, creates or updates the
// room and formats the other members' scores. The mutex covers the whole of Join, so a caller sees
// its own update and the list as one step.
bool IsValidRoomName(std::string_view text) {
    if (text.empty() || text.size() > 32) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

Checked<RoomJoin> ReadRoomJoin(const Form& form, const Limits& limits) {
    Checked<RoomJoin> out;
    RoomJoin join;
    // Presence is checked for all fields first, so the dereferences of Find below never meet null.
    // The first missing field in this order is the one reported.
    for (const char* field : {"table", "room", "idUser", "name", "avatar", "score"})
        if (form.Find(field) == nullptr) return out.refusal = {field, "missing"}, out;
    const std::string& table = *form.Find("table");
    if (!IsValidTableName(table)) return out.refusal = {"table", "not a table name"}, out;
    join.table = table;
    const std::string& room = *form.Find("room");
    if (!IsValidRoomName(room)) return out.refusal = {"room", "not a room name"}, out;
    join.room = room;
    const std::string& device = *form.Find("idUser");
    if (!IsValidDeviceId(device)) return out.refusal = {"idUser", "not a device id"}, out;
    join.device = device;
    auto name = CleanName(*form.Find("name"), limits.maxNameChars);
    if (!name) return out.refusal = {"name", "not UTF-8 or too long"}, out;
    join.name = std::move(*name);
    auto avatar = CleanAvatar(*form.Find("avatar"), limits.maxAvatarBytes);
    if (!avatar) return out.refusal = {"avatar", "not Null or an http address"}, out;
    join.avatar = std::move(*avatar);
    auto score = ParseCount(*form.Find("score"), limits.maxScore);
    if (!score) return out.refusal = {"score", "not a whole number in range"}, out;
    join.score = *score;
    out.value = std::move(join);
    return out;
}

// Walks every room, and the caller must already hold the mutex. Erasing hands back the next
// iterator, so the loop never steps from a removed entry.
void Rooms::DropIdle(std::int64_t now) {
    for (auto it = rooms.begin(); it != rooms.end();)
        it = now - it->second.lastJoin >= limits.idleSeconds ? rooms.erase(it) : std::next(it);
}

Rooms::Result Rooms::Join(const RoomJoin& join, int listCap, std::int64_t now) {
    std::lock_guard lock(mutex);
    Result result;
    auto key = std::make_pair(join.table, join.room);
    auto it = rooms.find(key);
    // An idle room restarts empty even if no sweep has run. With idleSeconds 3600 and a last join
    // at 100, a join at 3699 still finds the old members and one at 3700 does not.
    if (it != rooms.end() && now - it->second.lastJoin >= limits.idleSeconds) {
        rooms.erase(it);
        it = rooms.end();
    }
    if (it == rooms.end()) {
        if (rooms.size() >= limits.maxRooms) DropIdle(now);
        if (rooms.size() >= limits.maxRooms) {
            result.outcome = Outcome::tooManyRooms;
            return result;
        }
        it = rooms.emplace(std::move(key), Room{}).first;
    }
    Room& room = it->second;
    auto member = room.members.find(join.device);
    if (member == room.members.end()) {
        // Only a new device meets the member limit; one already listed can still refresh its entry
        // in a full room. A refused join leaves lastJoin alone, so it does not keep the room
        // alive.
        if (room.members.size() >= limits.maxMembers) {
            result.outcome = Outcome::full;
            // Reached with no members only when the limit is zero; the room just created would
            // otherwise keep a slot.
            if (room.members.empty()) rooms.erase(it);
            return result;
        }
        member = room.members.emplace(join.device, Member{}).first;
        member->second.order = nextOrder++;
        member->second.score = join.score;
    }
    member->second.name = join.name;
    member->second.avatar = join.avatar;
    member->second.score = std::max(member->second.score, join.score);
    room.lastJoin = now;

    std::vector<const Member*> others;
    for (const auto& [device, entry] : room.members)
        if (device != join.device) others.push_back(&entry);
    // The order numbers are unique, so the result is fully determined: scores 50 (order 3), 70
    // (order 5) and 50 (order 1) come out as 70, then order 1, then order 3.
    std::sort(others.begin(), others.end(), [](const Member* a, const Member* b) {
        return a->score != b->score ? a->score > b->score : a->order < b->order;
    });
    // A negative listCap counts as zero; cast directly to size_t it would become a huge limit.
    const std::size_t shown =
        std::min<std::size_t>(others.size(), static_cast<std::size_t>(std::max(0, listCap)));
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) result.others.push_back('\n');
        result.others += others[i]->name + ";" + others[i]->avatar + ";" + std::to_string(others[i]->score);
    }
    return result;
}

std::size_t Rooms::Count() const {
    std::lock_guard lock(mutex);
    return rooms.size();
}

} // namespace lanedash::server
