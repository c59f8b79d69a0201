// Request handlers. Every reply is plain text the game can read whatever happens: list and daily
// scripts answer "null" when they have nothing (or refuse), the score post answers "Done" only once
// the score is durable and anything else when it is not.
#include "HttpServer.h"

#include "Form.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace lanedash::server {

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kScriptPost = "PostScoreQz.php";
constexpr const char* kScriptWorld = "GetScoreQz.php";
constexpr const char* kScriptCountry = "GetScoreCountryQz.php";
constexpr const char* kScriptWins = "GetDataMultiplayerQz.php";
constexpr const char* kScriptMissions = "GetMissions.php";
constexpr const char* kScriptChallenge = "GetChallenge.php";
constexpr const char* kMissionsTable = "MissionsMivo";
constexpr const char* kChallengeTable = "ChallengeMivo";
constexpr auto kCommitWait = std::chrono::seconds(10);

// What the log line of the request on this thread should say; set by handlers, read by the logger.
struct RequestNote {
    std::chrono::steady_clock::time_point start;
    bool started = false;
    std::string outcome;
};
thread_local RequestNote note;

bool SameToken(std::string_view a, std::string_view b) {
    // Constant time in the content, so the token cannot be guessed a byte at a time.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i % std::max<std::size_t>(1, b.size())]);
    return diff == 0;
}

} // namespace

struct HttpServer::Impl {
    Services& s;
    httplib::Server http;
    std::mutex dailyMutex;
    DayNumber dailyDay = -1;
    std::string dailyMission, dailyChallenge;

    explicit Impl(Services& services) : s(services) {}

    static void Reply(httplib::Response& res, int status, std::string body, std::string outcome) {
        res.status = status;
        res.set_content(std::move(body), kTextType);
        note.outcome = std::move(outcome);
    }

    std::string ClientAddress(const httplib::Request& req) const {
        const auto& proxies = s.settings.trustedProxies;
        if (std::find(proxies.begin(), proxies.end(), req.remote_addr) == proxies.end())
            return req.remote_addr;
        std::string forwarded = req.get_header_value("X-Forwarded-For");
        const auto comma = forwarded.rfind(',');
        if (comma != std::string::npos) forwarded = forwarded.substr(comma + 1);
        forwarded.erase(0, forwarded.find_first_not_of(' '));
        forwarded.erase(forwarded.find_last_not_of(' ') + 1);
        return forwarded.empty() ? req.remote_addr : forwarded;
    }

    // Rate limit and form reading shared by every script. Writes the refusal itself and returns
    // nullopt when the request goes no further.
    // A score post is refused with words; the list and daily scripts with "null", which the game
    // reads as "nothing today".
    std::optional<Form> Admit(const httplib::Request& req, httplib::Response& res, bool post) {
        if (!s.limiter.Allow(ClientAddress(req))) {
            Reply(res, 429, post ? "Refused: too many requests" : "null", "rate_limited");
            return std::nullopt;
        }
        auto form = Form::Parse(req.body);
        if (!form) Reply(res, 400, post ? "Refused: not a form" : "null", "refused_form");
        return form;
    }

    void PostScore(const httplib::Request& req, httplib::Response& res) {
        auto form = Admit(req, res, true);
        if (!form) return;
        auto post = ReadScorePost(*form, s.settings.limits);
        if (!post.value)
            return Reply(res, 400, "Refused: " + post.refusal.Text(), "refused_" + post.refusal.field);
        const auto board = s.boards.find(post.value->table);
        if (board == s.boards.end()) return Reply(res, 400, "Refused: table: unknown", "refused_table");
        StoreOp op;
        op.board = board->second;
        op.post = std::move(*post.value);
        auto receipt = s.committer.Submit(std::move(op));
        if (receipt.wait_for(kCommitWait) != std::future_status::ready)
            return Reply(res, 503, "Error: storage is slow", "timeout");
        switch (receipt.get().outcome) {
        case Committer::Outcome::stored:
            return Reply(res, 200, "Done", "done");
        case Committer::Outcome::busy:
            return Reply(res, 503, "Error: busy", "busy");
        case Committer::Outcome::failed:
            return Reply(res, 503, "Error: storage", "store_failed");
        }
    }

    void List(const httplib::Request& req, httplib::Response& res, ListKind kind) {
        auto form = Admit(req, res, false);
        if (!form) return;
        auto query = ReadListQuery(*form, kind == ListKind::country, s.settings.limits);
        if (!query.value) return Reply(res, 400, "null", "refused_" + query.refusal.field);
        const auto board = s.boards.find(query.value->table);
        if (board == s.boards.end()) return Reply(res, 400, "null", "refused_table");
        std::string text = s.rankings.Reply(board->second, kind, query.value->country, query.value->limit);
        if (text.empty()) return Reply(res, 200, "null", "empty");
        Reply(res, 200, std::move(text), "list");
    }

    void Daily(const httplib::Request& req, httplib::Response& res, bool mission) {
        auto form = Admit(req, res, false);
        if (!form) return;
        const std::string* table = form->Find("table");
        if (table == nullptr || *table != (mission ? kMissionsTable : kChallengeTable))
            return Reply(res, 400, "null", "refused_table");
        const DayNumber day = s.fixedDay ? *s.fixedDay : TodayUtc();
        std::string text;
        {
            std::lock_guard lock(dailyMutex);
            if (day != dailyDay) {
                dailyDay = day;
                dailyMission = s.content.MissionFor(day);
                dailyChallenge = s.content.ChallengeFor(day);
            }
            text = mission ? dailyMission : dailyChallenge;
        }
        Reply(res, 200, std::move(text), "daily");
    }

    void DeletePlayer(const httplib::Request& req, httplib::Response& res) {
        if (!s.limiter.Allow(ClientAddress(req)))
            return Reply(res, 429, "Refused: too many requests", "rate_limited");
        const std::string& token = s.settings.adminToken;
        if (token.empty()) return Reply(res, 404, "Not found", "admin_off");
        const std::string header = req.get_header_value("Authorization");
        if (!header.starts_with("Bearer ") || !SameToken(std::string_view(header).substr(7), token))
            return Reply(res, 403, "Refused: token", "admin_refused");
        auto form = Form::Parse(req.body);
        if (!form) return Reply(res, 400, "Refused: not a form", "refused_form");
        auto device = ReadDeviceId(*form);
        if (!device.value) return Reply(res, 400, "Refused: " + device.refusal.Text(), "refused_idUser");
        StoreOp op;
        op.kind = StoreOp::Kind::erase;
        op.device = std::move(*device.value);
        auto receipt = s.committer.Submit(std::move(op));
        if (receipt.wait_for(kCommitWait) != std::future_status::ready)
            return Reply(res, 503, "Error: storage is slow", "timeout");
        const auto result = receipt.get();
        if (result.outcome != Committer::Outcome::stored)
            return Reply(res, 503, "Error: storage", "store_failed");
        Reply(res, 200, "Deleted " + std::to_string(result.erased), "deleted");
    }

    void Health(httplib::Response& res) {
        if (s.committer.Healthy())
            Reply(res, 200, "ok", "healthy");
        else
            Reply(res, 503, "storage failing", "unhealthy");
    }

    std::string RouteName(const std::string& path) const {
        const std::string& base = s.settings.basePath;
        if (path.size() > base.size() && path.compare(0, base.size(), base) == 0) {
            const std::string_view rest = std::string_view(path).substr(base.size());
            for (const char* known : {kScriptPost, kScriptWorld, kScriptCountry, kScriptWins, kScriptMissions,
                                      kScriptChallenge, "healthz", "admin/delete-player"})
                if (rest == known) return std::string(rest);
        }
        return "other"; // an unknown path may carry anything; it stays out of the log
    }

    void Setup() {
        const std::string& base = s.settings.basePath;
        using Req = const httplib::Request&;
        using Res = httplib::Response&;
        http.Post(base + kScriptPost, [this](Req req, Res res) { PostScore(req, res); });
        http.Post(base + kScriptWorld, [this](Req req, Res res) { List(req, res, ListKind::world); });
        http.Post(base + kScriptCountry, [this](Req req, Res res) { List(req, res, ListKind::country); });
        http.Post(base + kScriptWins, [this](Req req, Res res) { List(req, res, ListKind::wins); });
        http.Post(base + kScriptMissions, [this](Req req, Res res) { Daily(req, res, true); });
        http.Post(base + kScriptChallenge, [this](Req req, Res res) { Daily(req, res, false); });
        http.Post(base + "admin/delete-player", [this](Req req, Res res) { DeletePlayer(req, res); });
        http.Get(base + "healthz", [this](Req, Res res) { Health(res); });

        http.set_pre_routing_handler([](Req, Res) {
            note.start = std::chrono::steady_clock::now();
            note.started = true;
            note.outcome.clear();
            return httplib::Server::HandlerResponse::Unhandled;
        });
        http.set_error_handler([](Req, Res res) {
            if (res.body.empty())
                res.set_content(res.status == 413 ? "Refused: too large" : "Not found", kTextType);
        });
        http.set_exception_handler([this](Req, Res res, std::exception_ptr) {
            s.log.Event("handler_error");
            res.status = 500;
            res.set_content("Error", kTextType);
        });
        http.set_logger([this](Req req, const httplib::Response& res) {
            std::string line = "method=" + req.method + " route=" + RouteName(req.path) +
                               " status=" + std::to_string(res.status);
            if (note.started) {
                const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - note.start);
                line += " dur_us=" + std::to_string(micros.count());
            }
            line += " in=" + std::to_string(req.body.size()) + " out=" + std::to_string(res.body.size());
            if (!note.outcome.empty()) line += " outcome=" + note.outcome;
            note.started = false;
            note.outcome.clear();
            s.log.Line(line);
        });

        const int threads = s.settings.threads;
        http.new_task_queue = [threads] {
            return new httplib::ThreadPool(static_cast<std::size_t>(threads));
        };
        http.set_payload_max_length(s.settings.maxBody);
        http.set_keep_alive_max_count(1000);
        http.set_keep_alive_timeout(5);
        http.set_read_timeout(5, 0);
        http.set_write_timeout(5, 0);
        http.set_tcp_nodelay(true);
    }
};

HttpServer::HttpServer(Services& services) : impl(std::make_unique<Impl>(services)) {
    impl->Setup();
}

HttpServer::~HttpServer() = default;

int HttpServer::Bind() {
    const auto& settings = impl->s.settings;
    if (settings.port == 0) {
        const int port = impl->http.bind_to_any_port(settings.bind);
        if (port <= 0) throw std::runtime_error("cannot listen on " + settings.bind);
        return port;
    }
    if (!impl->http.bind_to_port(settings.bind, settings.port))
        throw std::runtime_error("cannot listen on " + settings.bind + ":" + std::to_string(settings.port));
    return settings.port;
}

void HttpServer::Run() {
    impl->http.listen_after_bind();
}

void HttpServer::Stop() {
    impl->http.stop();
}

} // namespace lanedash::server
