// What the game expects of its server, in one place: the base address and the script
// addresses, the fixed table names, the form post every exchange uses and the wait for its
// reply. Every reply is untrusted text; `ReplyText` is the only way the game reads one.
//
//     engine::WebRequestRef reply = GameServer::Post(Modules.linkGetMissions, {{"table", "MissionsMivo"}});
//     co_await GameServer::AwaitReply(reply);
//     const std::string text = GameServer::ReplyText(reply);  // "" for a failure of any kind
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/platform/http/WebClient.h"

namespace game {

class GameServer {
public:
    // The script paths under the base address.
    static constexpr const char* kScriptPost = "PostScoreQz.php";
    static constexpr const char* kScriptWorld = "GetScoreQz.php";
    static constexpr const char* kScriptCountry = "GetScoreCountryQz.php";
    static constexpr const char* kScriptMultiplayer = "GetDataMultiplayerQz.php";
    static constexpr const char* kScriptMissions = "GetMissions.php";
    static constexpr const char* kScriptChallenge = "GetChallenge.php";
    static constexpr const char* kScriptRoom = "JoinRoomQz.php"; ///< multiplayer rooms
    /// The game's score table, and the daily content's tables.
    static constexpr const char* kTable = "useTramquest";
    static constexpr const char* kTableMissions = "MissionsMivo";
    static constexpr const char* kTableChallenge = "ChallengeMivo";
    /// The longest reply the game reads; a longer one counts as no reply. The longest honest
    /// reply (30 rows of name, avatar address and score) is well under this.
    static constexpr size_t kMaxReplyBytes = 64 * 1024;

    /// A base address as the game uses it: "http(s)://host[:port][/path]/" with the final slash
    /// added; nothing for anything else (another scheme, spaces, control characters, no host).
    static std::optional<std::string> NormalisedBase(std::string_view url);
    /// The process's base address ("" = no server: every request fails at once, as offline).
    static const std::string& BaseUrl();
    /// Sets the base address (validated as above; false and no change when it is not one) and
    /// writes the script addresses into `Modules.link*`.
    static bool SetBaseUrl(std::string_view url);
    /// Forgets the base address (tests; a fresh process).
    static void ClearBaseUrl();
    /// The base address for this start: `option` when given, else LANEDASH_SERVER_URL, else
    /// `fallback` (the build's address for a player's window, "" for headless runs).
    static std::string ChooseBase(std::string_view option, std::string_view fallback);
    /// Writes the script addresses of the current base into `Modules.link*` (also after the
    /// record went back to its defaults at a new start).
    static void ApplyToModules();
    /// A script's address under the current base; "" without a server.
    static std::string ScriptAddress(const char* script);

    /// Starts a form post of `fields` (in order) to `url`. Null without a web backend or a server
    /// address, which every reader takes as a failed request (an empty reply at once).
    static engine::WebRequestRef Post(std::string_view url, const std::vector<engine::WebField>& fields);
    /// Starts a GET of an image (avatars); null when `url` is not an http(s) address.
    static engine::WebRequestRef GetImage(std::string_view url);
    /// True for "http://..." and "https://..." addresses with a host and no spaces or control bytes.
    static bool IsWebAddress(std::string_view url);

    /// The wait every exchange shares: polls every `requestTime` of game time while the budget
    /// `maxTime` lasts, then waits for the transfer to end however long it takes (a request is
    /// never abandoned; the platform's own time-outs end it).
    static engine::Routine AwaitReply(engine::WebRequestRef request, float requestTime, float maxTime);
    /// Same with the record's `Modules.requestTime` and `Modules.maxTime`.
    static engine::Routine AwaitReply(engine::WebRequestRef request);
    /// The reply as the game reads it: the body of a finished, successful (HTTP 2xx) request of at
    /// most `kMaxReplyBytes`; "" for anything else (network error, HTTP error, too long, not done).
    static std::string ReplyText(const engine::WebRequestRef& request);
};

} // namespace game
