// The leaderboard exchanges with the game server: the score post with the multiplayer counters,
// the three top lists, and the avatar pictures named in them. Replies are untrusted: a list row
// that cannot be shown is skipped, a picture that cannot be used leaves the default image.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/platform/http/WebClient.h"
#include "engine/render/Texture.h"

namespace game {

/// One row of a top list as the server sent it.
struct LeaderboardRow {
    int rank = 0;       ///< the line's number counted from 1, empty lines included
    std::string name;   ///< field 0, shown unchanged
    std::string avatar; ///< field 1: a picture's address, or "Null"
    std::string score;  ///< field 2, shown unchanged
};

enum class LeaderboardList { world, country, multiplayer };

class Leaderboard {
public:
    /// Rows beyond this are not shown (the game asks for 30).
    static constexpr size_t kMaxRows = 100;
    /// Longest name and score a row may carry; a longer one is not a row the game can show.
    static constexpr size_t kMaxNameBytes = 96;
    static constexpr size_t kMaxScoreDigits = 12;
    /// Side of the avatar crop, pixels.
    static constexpr int kAvatarSide = 128;

    /// The score post's nine fields in the server's order, from the record (best score, the
    /// player's name and avatar, the counters) and the saved country code ("Null" when empty).
    static std::vector<engine::WebField> ScoreFields(std::string_view deviceId, std::string_view country);
    /// Only the exact text "Done" means the score was stored.
    static bool IsStored(std::string_view reply) { return reply == "Done"; }
    /// The fields of a list request: "table", "limit" = "30", and for the country list "country".
    static std::vector<engine::WebField> ListFields(LeaderboardList list, std::string_view country);
    /// The address of a list's script (from `Modules.link*`).
    static const std::string& ListAddress(LeaderboardList list);

    /// A list reply: nothing for "null" or "" (no list); otherwise the rows that can be shown.
    /// A row is skipped when it has fewer than three fields, is not valid UTF-8 or carries control
    /// characters, or its name or score is too long or its score is not a whole number.
    static std::optional<std::vector<LeaderboardRow>> ReadList(std::string_view reply);

    /// The saved country code as the requests send it: the saved "CodeCountry", or "Null".
    static std::string CountryForRequests();

    /// The avatar's sprite: the picture's lower-left min(width, 128) × min(height, 128) pixels,
    /// pivot at the lower-left corner; null without a picture.
    static engine::SpriteRef AvatarSprite(const engine::TextureRef& texture);

    /// The post's outcome on the record: "Done" takes the posted counts off the multiplayer
    /// counters (each result is reported once; a result counted while the post was under way
    /// stays for the next one) and saves them; anything else keeps them. Whether it was stored.
    static bool ApplyPostReply(std::string_view reply, int postedWin, int postedLose, int postedFail);

    /// The score post in full, as a routine of `owner`'s: nothing is sent for the device id "Null"
    /// (counts as stored); one post at a time for the whole game (a second caller waits for the
    /// post under way and shares its outcome), so no counter is ever reported twice.
    /// `*stored` is written when the routine ends.
    static engine::Routine PostBest(std::shared_ptr<bool> stored);
    /// The counters not yet posted, kept in the saved data so that a result played offline is
    /// reported once the server answers again.
    static void SaveCounters();
    static void LoadCounters();
};

} // namespace game
