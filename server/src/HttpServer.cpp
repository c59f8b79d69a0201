// Connections on Boost.Beast. Every wait a client can cause has a deadline: the first byte of a
// request (idle keep-alive or a fresh connection), the whole header, the whole body, the reply's
// write. A connection that misses one is closed; it never holds a thread, only a socket and a few
// kilobytes, so slow clients cost the others nothing until the connection caps refuse more.
#include "HttpServer.h"

#include "ConnectionGate.h"
#include "RateLimiter.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace lanedash::server {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Executor = net::io_context::executor_type;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxHeaderBytes = 8 * 1024; ///< request line and every header line together
constexpr std::size_t kMaxHeaderFields = 64;
// The kernel clamps this to net.core.somaxconn (4096 on current Linux): a launch-day burst of
// connections waits in the queue instead of being dropped while the loop accepts.
constexpr int kListenBacklog = 65535;
constexpr unsigned kMaxRequestsPerConnection = 1000;
constexpr auto kWriteTimeout = std::chrono::seconds(5);
constexpr auto kCommitWait = std::chrono::seconds(10);
constexpr auto kLinger = std::chrono::seconds(1); ///< reading what a refused client still sends
// ...and at most this much of it: a client still sending past it is not waiting for an answer,
// and reading a flood of refused bodies would cost the players their share of the loop.
constexpr std::size_t kMaxDrain = 64 * 1024;
constexpr std::size_t kFloodRefusals = 1000; ///< per address and minute, answered before closing silently
constexpr std::size_t kMaxLingering = 4096;  ///< refused connections allowed to linger at once
constexpr unsigned kAcceptsInARow = 8;       ///< a loop's accepts before it turns to its other sockets

constexpr std::string_view kRefusedTotal =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 4\r\n"
    "Connection: close\r\nRetry-After: 1\r\n\r\nnull";
constexpr std::string_view kRefusedAddress =
    "HTTP/1.1 429 Too Many Requests\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 4\r\n"
    "Connection: close\r\nRetry-After: 1\r\n\r\nnull";

std::string_view View(beast::string_view text) {
    return {text.data(), text.size()};
}

// The cores this process may run on (a server pinned with taskset gets that many threads).
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::chrono::milliseconds Millis(double seconds) {
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}

Reply Canned(int status, std::string body, std::string outcome) {
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.outcome = std::move(outcome);
    return reply;
}

} // namespace

struct HttpServer::Impl {
    // One event loop per thread, each accepting on the same listening socket: a connection is
    // taken in by whichever loop is free first and lives on that loop to the end, so nothing is
    // handed between threads per connection or per request (a flood of short connections used
    // to cost more in thread switches than in the accepts themselves), and a connection's
    // handlers never run at once without a strand.
    struct Loop {
        net::io_context ioc{1};
        tcp::acceptor acceptor{ioc};
        net::steady_timer acceptRetry{ioc};
        std::optional<net::executor_work_guard<Executor>> keepRunning;
        unsigned accepted = 0; ///< since the loop last let its other sockets go first
    };

    Services& s;
    Routes routes;
    std::vector<std::unique_ptr<Loop>> loops;
    ConnectionGate gate;
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> lingering{0};

    class Session;
    class Refused;
    std::mutex sessionsMutex;
    std::unordered_set<Session*> sessions;

    explicit Impl(Services& services)
        : s(services), routes(services),
          gate(services.settings.maxConnections, services.settings.maxConnectionsPerAddress) {}

    void LogRequest(std::string_view method, std::string_view target, int status, Clock::time_point start,
                    std::size_t in, std::size_t out, const std::string& outcome) {
        std::string line = "method=";
        line += method.empty() ? std::string_view("-") : method;
        line += " route=" + (target.empty() ? std::string("other") : routes.RouteName(target));
        line += " status=" + std::to_string(status);
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        line += " dur_us=" + std::to_string(micros.count());
        line += " in=" + std::to_string(in) + " out=" + std::to_string(out);
        if (!outcome.empty()) line += " outcome=" + outcome;
        s.log.Line(line);
    }

    void Accept(Loop& loop);
    void OnAccept(Loop& loop, beast::error_code ec, tcp::socket socket);
    void Refuse(tcp::socket socket, ConnectionGate::Verdict verdict, const std::string& key);
    void SessionEnded(Session* session);
    void LetLoopsEnd(); ///< with sessionsMutex held
};

// One client connection: read a request, answer it, and again while the client keeps it alive.
class HttpServer::Impl::Session : public std::enable_shared_from_this<Session> {
public:
    Session(Impl& server, tcp::socket socket, Executor strand, std::string peer, std::string key, bool exempt)
        : server(server), strand(strand), stream(std::move(socket)), commitTimer(strand),
          peer(std::move(peer)), key(std::move(key)), exempt(exempt) {
        std::lock_guard lock(server.sessionsMutex);
        server.sessions.insert(this);
    }

    ~Session() {
        server.gate.Release(key, exempt);
        server.SessionEnded(this);
    }

    void Start() {
        net::dispatch(strand, [self = shared_from_this()] { self->AwaitRequest(); });
    }

    /// On the way down: a connection waiting for its next request is closed now.
    void StopIfIdle() {
        net::dispatch(strand, [self = shared_from_this()] {
            if (self->idle) self->stream.socket().cancel();
        });
    }

private:
    using Parser = http::request_parser<http::string_body>;

    void AwaitRequest() {
        if (server.stopping) return Close();
        parser.emplace();
        parser->header_limit(kMaxHeaderBytes);
        parser->body_limit(server.s.settings.maxBody);
        if (buffer.size() > 0) return ReadHeader(); // the client sent its next request already
        buffer.shrink_to_fit();                     // an idle connection keeps no buffer
        idle = true;
        const auto& settings = server.s.settings;
        stream.expires_after(Millis(served == 0 ? settings.headerTimeout : settings.keepAliveTimeout));
        stream.async_read_some(buffer.prepare(1024),
                               [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                   self->idle = false;
                                   if (ec) return self->Close();
                                   self->buffer.commit(n);
                                   self->ReadHeader();
                               });
    }

    void ReadHeader() {
        start = Clock::now();
        stream.expires_after(Millis(server.s.settings.headerTimeout));
        http::async_read_header(
            stream, buffer, *parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec) {
        if (ec) return ReadFailed(ec);
        const auto& req = parser->get();
        std::size_t fields = 0, lengths = 0, encodings = 0;
        for (const auto& field : req) {
            ++fields;
            if (field.name() == http::field::content_length) ++lengths;
            if (field.name() == http::field::transfer_encoding) ++encodings;
        }
        if (fields > kMaxHeaderFields)
            return Fail(Canned(431, "Refused: too many header fields", "header_too_large"));
        // Two framings (or two lengths) may be read differently by a proxy in front: whichever we
        // chose, a request could be smuggled past it. Refuse them.
        if (lengths > 1 || (lengths > 0 && encodings > 0) || (encodings > 0 && !parser->chunked()))
            return Fail(Canned(400, "Refused: ambiguous framing", "bad_framing"));
        if (beast::iequals(req[http::field::expect], "100-continue") && !parser->is_done()) {
            auto proceed =
                std::make_shared<http::response<http::empty_body>>(http::status::continue_, req.version());
            stream.expires_after(kWriteTimeout);
            return http::async_write(
                stream, *proceed,
                [self = shared_from_this(), proceed](beast::error_code failed, std::size_t) {
                    if (failed) return self->Close();
                    self->ReadBody();
                });
        }
        ReadBody();
    }

    void ReadBody() {
        if (parser->is_done()) return Dispatch();
        stream.expires_after(Millis(server.s.settings.bodyTimeout));
        http::async_read(stream, buffer, *parser,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) return self->ReadFailed(ec);
                             self->Dispatch();
                         });
    }

    void ReadFailed(beast::error_code ec) {
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
            return Fail(Canned(431, "Refused: header too large", "header_too_large"));
        if (ec == http::error::body_limit) return Fail(Canned(413, "Refused: too large", "too_large"));
        // Deadline missed, client gone, or the server stopping: nobody to answer.
        if (ec == beast::error::timeout || ec == http::error::end_of_stream ||
            ec == http::error::partial_message || ec == net::error::operation_aborted ||
            ec == net::error::eof || ec == net::error::connection_reset)
            return Close();
        Fail(Canned(400, "Refused: bad request", "bad_request"));
    }

    void Dispatch() {
        const auto& req = parser->get();
        Request request;
        request.method = View(req.method_string());
        request.target = View(req.target());
        request.body = req.body();
        request.authorization = View(req[http::field::authorization]);
        request.origin = View(req[http::field::origin]);
        request.forwardedFor = View(req["X-Forwarded-For"]);
        request.peer = peer;
        const std::uint64_t ticket = ++tickets;
        waiting = true;
        server.routes.Handle(request, [self = shared_from_this(), ticket](Reply reply) {
            if (self->strand.running_in_this_thread()) return self->Answer(ticket, std::move(reply));
            net::post(self->strand, [self, ticket, reply = std::move(reply)]() mutable {
                self->Answer(ticket, std::move(reply));
            });
        });
        if (!waiting) return;
        // A write that the store never finishes (a database that hangs) still gets an answer.
        commitTimer.expires_after(kCommitWait);
        commitTimer.async_wait([self = shared_from_this(), ticket](beast::error_code ec) {
            if (!ec) self->Answer(ticket, Canned(503, "Error: storage is slow", "timeout"));
        });
    }

    void Answer(std::uint64_t ticket, Reply reply) {
        if (!waiting || ticket != tickets) return; // answered already (by the deadline)
        waiting = false;
        commitTimer.cancel();
        Send(std::move(reply), false);
    }

    /// Answers a request that goes no further, and ends the connection.
    void Fail(Reply reply) { Send(std::move(reply), true); }

    void Send(Reply reply, bool close) {
        const auto& req = parser->get();
        const bool headerRead = parser->is_header_done();
        server.LogRequest(headerRead ? View(req.method_string()) : std::string_view(),
                          headerRead ? View(req.target()) : std::string_view(), reply.status, start,
                          headerRead ? req.body().size() : 0, reply.body.size(), reply.outcome);
        if (close && headerRead) server.routes.AddCors(View(req[http::field::origin]), reply);
        auto res = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(reply.status), headerRead ? req.version() : 11);
        res->set(http::field::content_type, reply.contentType);
        for (auto& [name, value] : reply.headers) res->set(name, value);
        res->body() = std::move(reply.body);
        const bool again =
            !close && req.keep_alive() && !server.stopping && ++served < kMaxRequestsPerConnection;
        res->keep_alive(again);
        res->prepare_payload();
        stream.expires_after(kWriteTimeout);
        http::async_write(stream, *res,
                          [self = shared_from_this(), res, again, close](beast::error_code ec, std::size_t) {
                              if (ec) return self->Close();
                              if (close) return self->Linger();
                              if (!again) return self->Close();
                              self->AwaitRequest();
                          });
    }

    /// After a refusal the client may still be sending; reading it for a moment lets the refusal
    /// arrive rather than be lost to a reset. Most refused requests came in one piece (a malformed
    /// header, a length too large to start on): with nothing left unread the connection closes at
    /// once, which spares a wake-up, a read and a deadline per refusal.
    void Linger() {
        beast::error_code ignored;
        const bool unread = stream.socket().available(ignored) > 0 || ignored;
        if (!unread) return Close();
        stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        lingerUntil = Clock::now() + kLinger;
        Drain();
    }

    void Drain() {
        stream.expires_at(lingerUntil);
        stream.async_read_some(net::buffer(drain),
                               [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                   self->drained += n;
                                   if (ec || self->drained > kMaxDrain) return self->Close();
                                   self->Drain();
                               });
    }

    void Close() {
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream.close();
    }

    Impl& server;
    Executor strand; ///< its loop's, which runs on one thread: the connection's handlers in turn
    beast::tcp_stream stream;
    beast::flat_buffer buffer{kMaxHeaderBytes + 8 * 1024};
    std::optional<Parser> parser;
    net::steady_timer commitTimer;
    std::string peer, key;
    bool exempt;
    bool idle = false, waiting = false;
    unsigned served = 0;
    std::uint64_t tickets = 0;
    Clock::time_point start = Clock::now(), lingerUntil;
    std::array<char, 4096> drain{};
    std::size_t drained = 0;
};

void HttpServer::Impl::SessionEnded(Session* session) {
    std::lock_guard lock(sessionsMutex);
    sessions.erase(session);
    if (stopping && sessions.empty()) LetLoopsEnd();
}

void HttpServer::Impl::LetLoopsEnd() {
    for (auto& loop : loops) loop->keepRunning.reset();
}

void HttpServer::Impl::Accept(Loop& loop) {
    loop.acceptor.async_accept(
        [this, &loop](beast::error_code ec, tcp::socket socket) { OnAccept(loop, ec, std::move(socket)); });
}

void HttpServer::Impl::OnAccept(Loop& loop, beast::error_code ec, tcp::socket socket) {
    if (stopping || ec == net::error::operation_aborted) return;
    if (ec) {
        // Out of descriptors or buffers: wait a moment for connections to end instead of spinning.
        if (ec == net::error::no_descriptors || ec == net::error::no_buffer_space ||
            ec == net::error::no_memory) {
            std::size_t suppressed = 0;
            if (gate.ShouldLogRefusal("#accept", suppressed)) s.log.Event("accept_failed", ec.message());
            loop.acceptRetry.expires_after(std::chrono::milliseconds(50));
            loop.acceptRetry.async_wait([this, &loop](beast::error_code wait) {
                if (!wait) Accept(loop);
            });
            return;
        }
        return Accept(loop);
    }
    beast::error_code addressError;
    const auto endpoint = socket.remote_endpoint(addressError);
    if (addressError) return Accept(loop); // gone already
    std::string peer = endpoint.address().to_string();
    std::string key = RateLimiter::KeyFor(peer);
    const bool exempt = routes.IsTrustedProxy(peer);
    const auto verdict = gate.Admit(key, exempt);
    if (verdict == ConnectionGate::Verdict::admitted) {
        socket.set_option(tcp::no_delay(true), addressError);
        std::make_shared<Session>(*this, std::move(socket), loop.ioc.get_executor(), std::move(peer),
                                  std::move(key), exempt)
            ->Start();
    } else {
        Refuse(std::move(socket), verdict, key);
    }
    // A full accept queue (a flood) would otherwise be taken in all at once while the players'
    // requests that came in meanwhile wait: every few accepts the loop first answers what is
    // ready (a posted handler runs after the loop's next look at its sockets).
    if (++loop.accepted < kAcceptsInARow) return Accept(loop);
    loop.accepted = 0;
    net::post(loop.ioc, [this, &loop] {
        if (!stopping) Accept(loop);
    });
}

// A connection over a cap gets a short answer without its request being read: cheap enough to
// hand out thousands a second.
class HttpServer::Impl::Refused : public std::enable_shared_from_this<Refused> {
public:
    Refused(Impl& server, tcp::socket socket) : server(server), stream(std::move(socket)) {
        ++server.lingering;
    }
    ~Refused() { --server.lingering; }

    void Start() {
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream.expires_after(kLinger);
        Drain();
    }

private:
    // Read until the client closes or the moment is up, so the answer is not lost to a reset.
    void Drain() {
        stream.async_read_some(net::buffer(drain),
                               [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                   self->drained += n;
                                   if (!ec && self->drained <= kMaxDrain) self->Drain();
                               });
    }

    Impl& server;
    beast::tcp_stream stream;
    std::array<char, 1024> drain{};
    std::size_t drained = 0;
};

void HttpServer::Impl::Refuse(tcp::socket socket, ConnectionGate::Verdict verdict, const std::string& key) {
    const bool total = verdict == ConnectionGate::Verdict::totalFull;
    std::size_t suppressed = 0;
    if (gate.ShouldLogRefusal(key, suppressed)) {
        std::string message = total ? "server connection limit" : "per-address connection limit";
        if (suppressed > 0)
            message += "; " + std::to_string(suppressed) + " more from this address in the last minute";
        s.log.Event("connection_refused", message);
    }
    // An address refused a thousand times within the minute is flooding: its connections are
    // closed without an answer, which is the cheapest thing to do with them.
    if (!total && gate.Flooding(key, kFloodRefusals)) {
        // A reset rather than a close: no goodbye to exchange and no TIME_WAIT left behind, the
        // cheapest end a connection can have (a flood brings thousands a second).
        beast::error_code ignored;
        socket.set_option(net::socket_base::linger(true, 0), ignored);
        socket.close(ignored);
        return;
    }
    // Most refused connections (a flood) have sent nothing yet: the answer goes out in one write
    // and the connection closes at once. One that has sent a request is drained for a moment
    // first, so closing on unread bytes does not reset the answer away.
    beast::error_code ec;
    socket.non_blocking(true, ec);
    const std::string_view text = total ? kRefusedTotal : kRefusedAddress;
    socket.write_some(net::buffer(text.data(), text.size()), ec);
    const bool sent = !ec;
    const bool unread = sent && socket.available(ec) > 0 && !ec;
    if (!unread || lingering >= kMaxLingering) {
        socket.shutdown(tcp::socket::shutdown_send, ec);
        socket.close(ec);
        return;
    }
    std::make_shared<Refused>(*this, std::move(socket))->Start();
}

HttpServer::HttpServer(Services& services) : impl(std::make_unique<Impl>(services)) {}

HttpServer::~HttpServer() = default;

int HttpServer::Bind() {
    const auto& settings = impl->s.settings;
    beast::error_code ec;
    const auto address = net::ip::make_address(settings.bind, ec);
    if (ec) throw std::runtime_error("cannot listen on " + settings.bind + ": not an address");
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(settings.port));
    const int threads = settings.threads > 0 ? settings.threads : UsableCores();
    auto& loops = impl->loops;
    for (int i = 0; i < threads; ++i) loops.push_back(std::make_unique<Impl::Loop>());
    auto& acceptor = loops.front()->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(kListenBacklog, ec);
    // Every other loop accepts on its own descriptor of the same listening socket (one queue in
    // the kernel, so a busy loop leaves the newcomers to the free ones).
    for (std::size_t i = 1; i < loops.size() && !ec; ++i) {
        const int copy = ::fcntl(acceptor.native_handle(), F_DUPFD_CLOEXEC, 0);
        if (copy < 0)
            ec.assign(errno, boost::system::system_category());
        else
            loops[i]->acceptor.assign(endpoint.protocol(), copy, ec);
    }
    if (ec)
        throw std::runtime_error("cannot listen on " + settings.bind + ":" + std::to_string(settings.port) +
                                 ": " + ec.message());
    return acceptor.local_endpoint().port();
}

void HttpServer::Run() {
    auto& loops = impl->loops;
    for (auto& loop : loops) {
        loop->keepRunning.emplace(loop->ioc.get_executor());
        impl->Accept(*loop);
    }
    std::vector<std::thread> pool;
    for (std::size_t i = 1; i < loops.size(); ++i)
        pool.emplace_back([loop = loops[i].get()] { loop->ioc.run(); });
    if (!loops.empty()) loops.front()->ioc.run();
    for (auto& thread : pool) thread.join();
}

void HttpServer::Stop() {
    if (impl->loops.empty()) return; // never bound: nothing runs
    net::post(impl->loops.front()->ioc, [impl = impl.get()] {
        if (impl->stopping.exchange(true)) return;
        for (auto& loop : impl->loops)
            net::post(loop->ioc, [loop = loop.get()] {
                beast::error_code ignored;
                loop->acceptor.close(ignored);
                loop->acceptRetry.cancel();
            });
        // Taken out under the lock, told outside it: the last reference to a session may be
        // dropped here, and its destructor takes the lock.
        std::vector<std::shared_ptr<Impl::Session>> open;
        {
            std::lock_guard lock(impl->sessionsMutex);
            for (Impl::Session* session : impl->sessions)
                if (auto alive = session->weak_from_this().lock()) open.push_back(std::move(alive));
            if (impl->sessions.empty()) impl->LetLoopsEnd();
        }
        for (auto& session : open) session->StopIfIdle();
    });
}

} // namespace lanedash::server
