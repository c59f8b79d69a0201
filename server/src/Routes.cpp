// Request handlers. Every reply is plain text the game can read whatever happens: list and daily
// scripts answer "null" when they have nothing (or refuse), the score post answers "Done" only once
// the score is durable and anything else when it is not.
#include "Routes.h"

#include "Form.h"

#include <algorithm>
#include <chrono>

namespace lanedash::server {

namespace {

// Maps each request to a handler and turns the outcome into a reply. Handle resolves the route,
// checks the method and either answers at once or, for score posts and deletions, passes the
// callback on to the committer. Handlers that take a form mostly begin with Admit, which applies
// the rate limit before parsing, and then validate fields before touching boards, rooms or
// storage. CORS headers are added in one place on each of the two paths, so handlers need not add
// the allowed origin themselves. The daily texts are cached here under their own mutex.
constexpr const char* kScriptPost = "PostScoreQz.php";
constexpr const char* kScriptWorld = "GetScoreQz.php";
constexpr const char* kScriptCountry = "GetScoreCountryQz.php";
constexpr const char* kScriptWins = "GetDataMultiplayerQz.php";
constexpr const char* kScriptMissions = "GetMissions.php";
constexpr const char* kScriptChallenge = "GetChallenge.php";
constexpr const char* kScriptRoom = "JoinRoomQz.php";
// The player's own "delete my data": the device id is the only credential the game has, and the
// server never shows it to anyone, so knowing it is proof enough.
constexpr const char* kScriptDeleteOwn = "DeletePlayerQz.php";
constexpr const char* kRouteHealth = "healthz";
constexpr const char* kRouteAds = "ads/switch";
constexpr const char* kRouteDelete = "admin/delete-player";
constexpr const char* kMissionsTable = "MissionsMivo";
constexpr const char* kChallengeTable = "ChallengeMivo";

// These two lists decide both which names RouteName recognises and which method Handle accepts. A
// new script needs an entry here as well as a branch in Handle, or it is answered as an unknown
// path.
constexpr const char* kPostRoutes[] = {kScriptPost,  kScriptWorld,     kScriptCountry,
                                       kScriptWins,  kScriptMissions,  kScriptChallenge,
                                       kRouteDelete, kScriptDeleteOwn, kScriptRoom};
constexpr const char* kGetRoutes[] = {kRouteHealth, kRouteAds};

// Differences only ever set bits in diff, so the length mismatch recorded at the start cannot be
// cleared by matching characters. The modulo keeps the index inside a shorter b. DeletePlayer
// turns away an empty configured token before calling this.
bool SameToken(std::string_view a, std::string_view b) {
    // Constant time in the content, so the token cannot be guessed a byte at a time.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i % std::max<std::size_t>(1, b.size())]);
    return diff == 0;
}

Reply Make(int status, std::string body, std::string outcome) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.outcome = std::move(outcome);
    return reply;
}

Reply NotFound() {
    return Make(404, "Not found", "");
}

// Without a '?' find returns npos, and substr then yields the whole target.
std::string_view PathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

template <std::size_t N>
bool Among(std::string_view route, const char* const (&routes)[N]) {
    return std::any_of(std::begin(routes), std::end(routes), [&](const char* r) { return route == r; });
}

} // namespace

Routes::Routes(Services& services) : s(services) {}

bool Routes::IsTrustedProxy(std::string_view peer) const {
    const auto& proxies = s.settings.trustedProxies;
    return std::find(proxies.begin(), proxies.end(), peer) != proxies.end();
}

std::string Routes::ClientAddress(std::string_view peer, std::string_view forwardedFor) const {
    if (!IsTrustedProxy(peer)) return std::string(peer);
    std::string forwarded(forwardedFor);
    const auto comma = forwarded.rfind(',');
    if (comma != std::string::npos) forwarded = forwarded.substr(comma + 1);
    forwarded.erase(0, forwarded.find_first_not_of(' '));
    // For a blank entry the line above has already removed everything, and npos + 1 wraps to 0, so
    // this erase leaves the string empty.
    forwarded.erase(forwarded.find_last_not_of(' ') + 1);
    return forwarded.empty() ? std::string(peer) : forwarded;
}

// With a base path of "/api/", "/api/healthz?x=1" gives "healthz". The match is exact and
// case-sensitive, and a path equal to the base alone is "other".
std::string Routes::RouteName(std::string_view target) const {
    const std::string_view path = PathOf(target);
    const std::string& base = s.settings.basePath;
    if (path.size() > base.size() && path.substr(0, base.size()) == base) {
        const std::string_view rest = path.substr(base.size());
        if (Among(rest, kPostRoutes) || Among(rest, kGetRoutes)) return std::string(rest);
    }
    return "other";
}

void Routes::AddCors(std::string_view origin, Reply& reply) const {
    const auto& allowed = s.settings.corsOrigins;
    if (allowed.empty()) return;
    // Caches must not hand one origin's reply to another.
    reply.headers.emplace_back("Vary", "Origin");
    // Origins are compared as whole strings, so another scheme or port does not match. Vary has
    // been added by then, because the reply differs by origin even when this one is refused.
    if (origin.empty() || std::find(allowed.begin(), allowed.end(), origin) == allowed.end()) return;
    reply.headers.emplace_back("Access-Control-Allow-Origin", std::string(origin));
}

// Returns the parsed form, or nullopt with reply already filled in for the caller to send. The
// limiter runs first, so a malformed body still costs a token and a limited client costs no
// parsing. The post flag picks the wording: a "Refused" text for posts, "null" for the list
// scripts.
std::optional<Form> Routes::Admit(const Request& req, Reply& reply, bool post) {
    if (!s.limiter.Allow(ClientAddress(req.peer, req.forwardedFor))) {
        reply = Make(429, post ? "Refused: too many requests" : "null", "rate_limited");
        return std::nullopt;
    }
    auto form = Form::Parse(req.body);
    if (!form) reply = Make(400, post ? "Refused: not a form" : "null", "refused_form");
    return form;
}

void Routes::Handle(const Request& req, std::function<void(Reply)> done) {
    const std::string route = RouteName(req.target);
    // Captures by reference, which holds because it only runs before Handle returns. The deferred
    // branch below moves done away, so finish must not be called after that point.
    auto finish = [&](Reply reply) {
        AddCors(req.origin, reply);
        done(std::move(reply));
    };
    if (route == "other") return finish(NotFound());
    // Preflights are answered before the method check, which would otherwise turn OPTIONS into a
    // 404. They also never reach the rate limiter.
    if (req.method == "OPTIONS") return finish(Preflight(req, route));
    const bool isPost = Among(route, kPostRoutes);
    if (req.method != (isPost ? "POST" : "GET")) return finish(NotFound());

    // The origin is copied into the callback because Request holds only views, and the callback
    // may run after Handle has returned. The callback is a named variable because the handlers
    // take it by reference and move from it once they submit.
    if (route == kScriptPost || route == kRouteDelete || route == kScriptDeleteOwn) {
        // These answer later, from the committer; CORS headers are added on the way out.
        std::function<void(Reply)> withCors = [this, origin = std::string(req.origin),
                                               done = std::move(done)](Reply reply) {
            AddCors(origin, reply);
            done(std::move(reply));
        };
        if (route == kScriptDeleteOwn) return DeleteOwnScores(req, withCors);
        return route == kScriptPost ? PostScore(req, withCors) : DeletePlayer(req, withCors);
    }
    if (route == kScriptWorld) return finish(List(req, ListKind::world));
    if (route == kScriptCountry) return finish(List(req, ListKind::country));
    if (route == kScriptWins) return finish(List(req, ListKind::wins));
    if (route == kScriptMissions) return finish(Daily(req, true));
    if (route == kScriptChallenge) return finish(Daily(req, false));
    if (route == kScriptRoom) return finish(JoinRoom(req));
    if (route == kRouteHealth) return finish(Health());
    if (route == kRouteAds) {
        const auto mark = req.target.find('?');
        return finish(
            Ads(req, mark == std::string_view::npos ? std::string_view() : req.target.substr(mark + 1)));
    }
    finish(NotFound());
}

// Says only what the route accepts; finish adds the allowed origin through AddCors. An origin that
// is not configured still gets the 204 and Allow, but none of the permission headers, so a browser
// blocks the real request.
Reply Routes::Preflight(const Request& req, std::string_view route) {
    Reply reply = Make(204, "", "preflight");
    reply.headers.emplace_back("Allow", Among(route, kPostRoutes) ? "POST, OPTIONS" : "GET, OPTIONS");
    const auto& allowed = s.settings.corsOrigins;
    if (!req.origin.empty() && std::find(allowed.begin(), allowed.end(), req.origin) != allowed.end()) {
        reply.headers.emplace_back("Access-Control-Allow-Methods",
                                   Among(route, kPostRoutes) ? "POST" : "GET");
        reply.headers.emplace_back("Access-Control-Allow-Headers", "Content-Type");
        reply.headers.emplace_back("Access-Control-Max-Age", "600");
    }
    return reply;
}

// The callback comes by reference so that each refusal can call it here, while an accepted post
// moves it into the committer's callback. Every early exit must return after calling done, or it
// would be answered twice.
void Routes::PostScore(const Request& req, std::function<void(Reply)>& done) {
    Reply refused;
    auto form = Admit(req, refused, true);
    if (!form) return done(std::move(refused));
    auto post = ReadScorePost(*form, s.settings.limits);
    if (!post.value)
        return done(Make(400, "Refused: " + post.refusal.Text(), "refused_" + post.refusal.field));
    // Resolving the board before submitting keeps posts for unknown tables out of the committer's
    // queue.
    const auto board = s.boards.find(post.value->table);
    if (board == s.boards.end()) return done(Make(400, "Refused: table: unknown", "refused_table"));
    StoreOp op;
    op.board = board->second;
    op.post = std::move(*post.value);
    s.committer.Submit(std::move(op), [done = std::move(done)](Committer::Receipt receipt) {
        switch (receipt.outcome) {
        case Committer::Outcome::stored:
            return done(Make(200, "Done", "done"));
        // Busy and failed share the 503 status but keep separate bodies and outcomes, so the log
        // tells a refused submission from a failed write.
        case Committer::Outcome::busy:
            return done(Make(503, "Error: busy", "busy"));
        case Committer::Outcome::failed:
            return done(Make(503, "Error: storage", "store_failed"));
        }
    });
}

Reply Routes::List(const Request& req, ListKind kind) {
    Reply refused;
    auto form = Admit(req, refused, false);
    if (!form) return refused;
    // The flag tells the reader whether this is the country list, the only kind for which it is
    // set.
    auto query = ReadListQuery(*form, kind == ListKind::country, s.settings.limits);
    if (!query.value) return Make(400, "null", "refused_" + query.refusal.field);
    const auto board = s.boards.find(query.value->table);
    if (board == s.boards.end()) return Make(400, "null", "refused_table");
    std::string text = s.rankings.Reply(board->second, kind, query.value->country, query.value->limit);
    // An empty list is a successful answer, so it keeps status 200 and differs from refusals only
    // by status and outcome, not by body.
    if (text.empty()) return Make(200, "null", "empty");
    return Make(200, std::move(text), "list");
}

Reply Routes::Daily(const Request& req, bool mission) {
    Reply refused;
    auto form = Admit(req, refused, false);
    if (!form) return refused;
    const std::string* table = form->Find("table");
    if (table == nullptr || *table != (mission ? kMissionsTable : kChallengeTable))
        return Make(400, "null", "refused_table");
    const DayNumber day = s.fixedDay ? *s.fixedDay : TodayUtc();
    // Held until the return, since the reply's body is copied from the cached strings while
    // another request might be replacing them at a change of day. Both texts are rebuilt together,
    // so they always belong to the same dailyDay.
    std::lock_guard lock(dailyMutex);
    if (day != dailyDay) {
        dailyDay = day;
        dailyMission = s.content.MissionFor(day);
        dailyChallenge = s.content.ChallengeFor(day);
    }
    return Make(200, mission ? dailyMission : dailyChallenge, "daily");
}

// Checks run from cheap to costly: rate limit, form, whether rooms are on, the fields, the table,
// and only then the shared room lock.
Reply Routes::JoinRoom(const Request& req) {
    Reply refused;
    auto form = Admit(req, refused, false);
    if (!form) return refused;
    if (s.rooms == nullptr) return Make(404, "null", "rooms_off");
    auto join = ReadRoomJoin(*form, s.settings.limits);
    if (!join.value) return Make(400, "null", "refused_" + join.refusal.field);
    // Rooms belong to the game's own tables only, like the scores.
    if (s.boards.find(join.value->table) == s.boards.end()) return Make(400, "null", "refused_table");
    // A steady clock keeps changes to the system time from expiring rooms early or keeping them
    // too long. The unit is seconds, to match idleSeconds.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    Rooms::Result result = s.rooms->Join(*join.value, s.settings.limits.listCap, now);
    switch (result.outcome) {
    case Rooms::Outcome::full:
        return Make(409, "null", "room_full");
    case Rooms::Outcome::tooManyRooms:
        return Make(503, "null", "rooms_full");
    case Rooms::Outcome::joined:
        break;
    }
    // A first player in a room has joined successfully, but gets "null" instead of an empty body.
    if (result.others.empty()) return Make(200, "null", "room_alone");
    return Make(200, std::move(result.others), "room");
}

// Does not use Admit because the token has to be checked between the rate limit and the parsing of
// the body. The limiter comes first, so wrong tokens are counted too.
void Routes::DeletePlayer(const Request& req, std::function<void(Reply)>& done) {
    if (!s.limiter.Allow(ClientAddress(req.peer, req.forwardedFor)))
        return done(Make(429, "Refused: too many requests", "rate_limited"));
    const std::string& token = s.settings.adminToken;
    if (token.empty()) return done(Make(404, "Not found", "admin_off"));
    // "Bearer " is seven characters, so "Bearer abc" compares "abc". The prefix test must stay
    // first: substr(7) throws on a shorter header.
    if (!req.authorization.starts_with("Bearer ") || !SameToken(req.authorization.substr(7), token))
        return done(Make(403, "Refused: token", "admin_refused"));
    auto form = Form::Parse(req.body);
    if (!form) return done(Make(400, "Refused: not a form", "refused_form"));
    auto device = ReadDeviceId(*form);
    if (!device.value) return done(Make(400, "Refused: " + device.refusal.Text(), "refused_idUser"));
    StoreOp op;
    op.kind = StoreOp::Kind::erase;
    op.device = std::move(*device.value);
    // The count comes from the receipt, so it is known only after the erase has been carried out:
    // an erased value of 2 answers "Deleted 2".
    s.committer.Submit(std::move(op), [done = std::move(done)](Committer::Receipt receipt) {
        if (receipt.outcome != Committer::Outcome::stored)
            return done(Make(503, "Error: storage", "store_failed"));
        done(Make(200, "Deleted " + std::to_string(receipt.erased), "deleted"));
    });
}

// Submits the same erase operation as DeletePlayer but asks for no bearer token, and goes through
// Admit like a score post. The separate outcome "deleted_own" lets the log tell the two apart.
void Routes::DeleteOwnScores(const Request& req, std::function<void(Reply)>& done) {
    Reply refused;
    auto form = Admit(req, refused, true);
    if (!form) return done(std::move(refused));
    auto device = ReadDeviceId(*form);
    if (!device.value) return done(Make(400, "Refused: " + device.refusal.Text(), "refused_idUser"));
    StoreOp op;
    op.kind = StoreOp::Kind::erase;
    op.device = std::move(*device.value);
    // The answer says how many rows went, never whose.
    s.committer.Submit(std::move(op), [done = std::move(done)](Committer::Receipt receipt) {
        if (receipt.outcome != Committer::Outcome::stored)
            return done(Make(503, "Error: storage", "store_failed"));
        done(Make(200, "Deleted " + std::to_string(receipt.erased), "deleted_own"));
    });
}

// Reports the committer's state without consulting the rate limiter, so frequent probes are not
// refused.
Reply Routes::Health() {
    if (s.committer.Healthy()) return Make(200, "ok", "healthy");
    return Make(503, "storage failing", "unhealthy");
}

Reply Routes::Ads(const Request& req, std::string_view query) {
    // Applies the limiter directly instead of through Admit, because the fields arrive in the
    // query and not in the body.
    if (!s.limiter.Allow(ClientAddress(req.peer, req.forwardedFor))) return Make(429, "null", "rate_limited");
    if (s.adsSwitch == nullptr) return Make(404, "Not found", "ads_off");
    // The game asks with "id" and "value"; the answer is the same for everyone, but a query that
    // is not a well-formed form is refused like any other bad field.
    if (!query.empty() && !Form::Parse(query)) return Make(400, "null", "refused_form");
    Reply reply = Make(200, *s.adsSwitch->Text(), "ads_switch");
    reply.contentType = "application/json";
    return reply;
}

} // namespace lanedash::server
