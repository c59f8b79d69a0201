// What the server answers: the six game scripts, the room joins, the health check, the ad switch, the admin
// deletion and CORS preflights. Knows nothing of sockets; HttpServer feeds it whole requests.
#pragma once

#include "AdsSwitch.h"
#include "Committer.h"
#include "DailyContent.h"
#include "Log.h"
#include "Options.h"
#include "Rankings.h"
#include "RateLimiter.h"
#include "Rooms.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lanedash::server {

/// Everything the request handlers use; owned by the caller and outliving the HttpServer.
struct Services {
    const Settings& settings;
    std::map<std::string, int, std::less<>> boards; ///< table name -> board id
    Committer& committer;
    Rankings& rankings;
    const DailyContent& content;
    std::optional<DayNumber> fixedDay;
    RateLimiter& limiter;
    Log& log;
    AdsSwitch* adsSwitch = nullptr; ///< null when --ads-switch is not set
    Rooms* rooms = nullptr;         ///< null: the room script answers "null"
};

/// A whole request as the HTTP layer read it.
struct Request {
    std::string_view method;
    std::string_view target; ///< path and query, as sent
    std::string_view body;
    std::string_view authorization;
    std::string_view origin;       ///< empty when the request has none
    std::string_view forwardedFor; ///< X-Forwarded-For
    std::string_view peer;         ///< the socket's remote address
};

struct Reply {
    int status = 200;
    std::string body;
    std::string outcome; ///< the log line's outcome, may be empty
    std::string contentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers; ///< extra headers (CORS)
};

class Routes {
public:
    explicit Routes(Services& services);

    /// Answers a request through `done`, at once or (score posts, deletions) from the committer's
    /// thread once the write is durable. `done` is called exactly once.
    void Handle(const Request& request, std::function<void(Reply)> done);

    /// The route's name for the log: a known script or "other" (an unknown path may carry anything).
    std::string RouteName(std::string_view target) const;

    /// The client a request speaks for: the peer, or the X-Forwarded-For entry a trusted balancer added.
    std::string ClientAddress(std::string_view peer, std::string_view forwardedFor) const;
    bool IsTrustedProxy(std::string_view peer) const;

    /// CORS headers for a reply to a request from `origin` (none unless it is configured).
    void AddCors(std::string_view origin, Reply& reply) const;

private:
    std::optional<Form> Admit(const Request& req, Reply& reply, bool post);
    void PostScore(const Request& req, std::function<void(Reply)>& done);
    Reply List(const Request& req, ListKind kind);
    Reply Daily(const Request& req, bool mission);
    Reply JoinRoom(const Request& req);
    void DeletePlayer(const Request& req, std::function<void(Reply)>& done);
    /// The player's own request: `idUser` is the device id; its scores go from every board.
    void DeleteOwnScores(const Request& req, std::function<void(Reply)>& done);
    Reply Health();
    Reply Ads(const Request& req, std::string_view query);
    Reply Preflight(const Request& req, std::string_view route);

    Services& s;
    std::mutex dailyMutex;
    DayNumber dailyDay = -1;
    std::string dailyMission, dailyChallenge;
};

} // namespace lanedash::server
