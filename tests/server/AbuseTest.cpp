// The HTTP layer under attack, over loopback: slow clients, oversized and ambiguous requests,
// floods of connections. Each is refused or outlasted, and normal players are served throughout.
#include "support/Http.h"
#include "support/RawHttp.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

namespace lanedash::test {
namespace {

using namespace std::chrono_literals;

// Each test starts its own server process through Start with the limits it wants to exercise, then
// talks to it over raw loopback sockets so that it controls which bytes arrive and when. Verdicts
// come from the status, the body, whether the peer closed, and in places the server's log or peak
// memory. Most tests also send a normal request beside or after the abuse, to show that the server
// still serves. Start has to run before Port or any connection, because there is no server until
// then. The fixture is built anew for each test, so no stored scores carry over.
class AbuseTest : public testing::Test {
protected:
    // The extra options go after the common ones. ASSERT_NE needs a void function, and when it
    // fails it leaves Start only, not the test that called it.
    void Start(std::vector<std::string> extra) {
        std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string(), "--rate-limit", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<ServerProcess>(args, dir.Path() / "server.log");
        ASSERT_NE(server->Port(), 0);
    }
    // Dereferences server, so it may be called only after Start.
    int Port() const { return server->Port(); }

    // Declared before server on purpose: members are destroyed in reverse order, so the process
    // object goes first, while its data directory and log file still exist.
    TempDir dir;
    std::unique_ptr<ServerProcess> server;
};

// ListRequest takes its Content-Length from this string (27 bytes), so the two cannot drift apart.
const std::string kListBody = "table=useTramquest&limit=30";

// extraHeaders is pasted between two header lines, so each header in it must end in CRLF and it
// must hold no blank line, which would end the header early.
std::string ListRequest(const std::string& extraHeaders = "") {
    return "POST /GetScoreQz.php HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           extraHeaders + "Content-Length: " + std::to_string(kListBody.size()) + "\r\n\r\n" + kListBody;
}

// Holds 200 half-sent requests open while ten ordinary ones are timed, then completes all 200 to
// show that none was dropped.
TEST_F(AbuseTest, TwoHundredSlowClientsDoNotDelayANormalRequest) {
    // Deadlines long enough that the slow clients stay for the whole test: the server must hold
    // them, not time them out.
    Start({"--max-connections-per-address", "1000", "--header-timeout", "60"});
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawConnection>(Port()));
        ASSERT_TRUE(slow.back()->Connected());
    }
    const std::string request = ListRequest();
    // Set by the test thread and read by the trickle thread, hence atomic. The plain counter sent
    // needs no such care, because the test thread reads it only after the join.
    std::atomic<bool> stop{false};
    std::size_t sent = 0;
    // One header byte per client every 100 ms: each of them always has a request half-sent.
    std::thread trickle([&] {
        // Stops one byte short, so no slow request can complete in here. The request is 138 bytes,
        // so at 100 ms a byte it would last over 13 s, while the ten timed requests pause for
        // about 1.3 s in total plus their own reply times.
        for (; sent < request.size() - 1 && !stop; ++sent) {
            for (auto& client : slow) client->Send(request.substr(sent, 1));
            std::this_thread::sleep_for(100ms);
        }
    });
    // Gives the trickle time to put the first few bytes of every slow request on the wire before
    // timing begins.
    std::this_thread::sleep_for(300ms);
    for (int i = 0; i < 10; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const Reply reply = GetList(Port(), "GetScoreQz.php", 30);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(reply.status, 200);
        // No score has been posted to this new data directory, and an empty list is answered as
        // "null".
        EXPECT_EQ(reply.body, "null");
        EXPECT_LT(took, 1s) << "request " << i;
        std::this_thread::sleep_for(100ms);
    }
    stop = true;
    // The join must come before the rest is sent: it makes sent readable here and keeps the two
    // threads from mixing bytes on the same connections.
    trickle.join();
    // They were held, not dropped: each slow client finishes its request and gets its answer.
    for (auto& client : slow) client->Send(request.substr(sent));
    int answered = 0;
    // The comparison adds 1 for a 200 and 0 for anything else, so the total must come to exactly
    // 200.
    for (auto& client : slow) answered += StatusOf(client->ReadReply(5s)) == 200;
    EXPECT_EQ(answered, 200);
}

// A sanitizer build's server starts far larger (shadow memory, allocation quarantine): there the
// bound applies to what the attack adds.
// (GCC names that build with __SANITIZE_ADDRESS__, clang 14 only through __has_feature.)
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
// __has_feature sits behind its own defined() test because a preprocessor that lacks it could not
// parse it in a combined condition.
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// Sends five kinds of oversized request, each on its own connection, and checks the refusal, the
// close and the server's peak memory.
TEST_F(AbuseTest, OversizedRequestsAreRefusedWithinBoundedMemory) {
    Start({"--max-body", "4096"});
    // Read before the first case, as the baseline that a sanitizer build subtracts.
    const std::size_t before = PeakResidentBytes(server->Pid());
    struct Case {
        const char* what;
        std::string head;   ///< sent first
        std::string repeat; ///< then this, again and again, until `total` bytes or a refusal
        // Zero means that head is the whole request and repeat is not sent.
        std::size_t total;
        int status;
    };
    const std::string post = "POST /PostScoreQz.php HTTP/1.1\r\nHost: x\r\n";
    std::string manyLines;
    // Each line is 14 bytes plus the digits of its number, about 17 KB in all, so this case is
    // many short lines rather than one long one.
    for (int i = 0; i < 1000; ++i) manyLines += "X-Filler-" + std::to_string(i) + ": v\r\n";
    // In the first case "2000" is the chunk size in hex, 8192 bytes, so the very first chunk is
    // already over the 4096 limit. The second is over by its announced length alone. In the fourth
    // the head ends inside a header line, and sixteen pieces of 64 KiB stretch that line to 1 MiB.
    const Case cases[] = {
        {"chunked body over --max-body", post + "Transfer-Encoding: chunked\r\n\r\n",
         "2000\r\n" + std::string(0x2000, 'a') + "\r\n", 64u << 20, 413},
        {"announced length over --max-body", post + "Content-Length: 1000000000\r\n\r\n",
         std::string(65536, 'a'), 64u << 20, 413},
        {"1,000 header lines", post + manyLines + "Content-Length: 0\r\n\r\n", "", 0, 431},
        {"a 1 MiB header line", post + "X-Big: ", std::string(65536, 'b'), 1u << 20, 431},
        {"header lines without end", post, "X-More: " + std::string(100, 'c') + "\r\n", 32u << 20, 431},
    };
    for (const Case& c : cases) {
        RawConnection connection(Port());
        ASSERT_TRUE(connection.Connected()) << c.what;
        bool open = connection.Send(c.head);
        // A failed send ends the loop without failing the test, since the server may refuse and
        // close midway. With an empty repeat, sent would never grow; that case relies on total
        // being 0 to skip the loop.
        for (std::size_t sent = 0; open && sent < c.total; sent += c.repeat.size())
            open = connection.Send(c.repeat);
        // Read even after a failed send, because the refusal may have arrived before the
        // connection closed.
        const std::string reply = connection.ReadReply(5s);
        EXPECT_EQ(StatusOf(reply), c.status) << c.what << ": " << reply.substr(0, 80);
        EXPECT_TRUE(connection.ClosedByPeer(5s)) << c.what;
    }
    EXPECT_EQ(GetList(Port(), "GetScoreQz.php", 30).body, "null"); // nothing stored, still serving
    const std::size_t peak = PeakResidentBytes(server->Pid());
    // A reading of zero would let the upper bound below pass without measuring anything.
    EXPECT_GT(peak, 0u);
    // The peak is a high-water mark for the whole process. A normal build is held to the bound in
    // full, a sanitizer build only for the growth since before: with a peak of 300 MB and 280 MB
    // before, 20 MB would count.
    const std::size_t counted = kSanitized ? peak - before : peak;
    // The bound is 64 MiB, the same amount the first two cases are ready to send, so a server that
    // kept such a body whole would exceed it.
    EXPECT_LT(counted, 64u << 20) << "peak resident memory " << (peak >> 20) << " MB, " << (before >> 20)
                                  << " MB before the requests";
}

// Sends requests whose length can be read in more than one way, or not at all, and expects 400 and
// a close for each.
TEST_F(AbuseTest, AmbiguousFramingIsRefused) {
    Start({});
    // A complete, valid score post. If the server picked one framing and went on, this player
    // would be stored and show up in the list checked below.
    const std::string body =
        "table=useTramquest&idUser=smuggled&name=Null&avatar=Null&score=7&country=Null&win=0&"
        "lose=0&fail=0";
    // One 5-byte chunk and the end marker, 15 bytes in all. The case that uses it announces
    // exactly that length, so both framings cover the same bytes and only their being present
    // together is at issue.
    const std::string chunked = "5\r\ntable\r\n0\r\n\r\n";
    const std::string post = "POST /PostScoreQz.php HTTP/1.1\r\nHost: x\r\n";
    const std::pair<const char*, std::string> cases[] = {
        {"length and chunked", post + "Content-Length: " + std::to_string(body.size()) +
                                   "\r\nTransfer-Encoding: chunked\r\n\r\n" + body},
        {"chunked and length", post + "Transfer-Encoding: chunked\r\nContent-Length: " +
                                   std::to_string(chunked.size()) + "\r\n\r\n" + chunked},
        {"two equal lengths", post + "Content-Length: " + std::to_string(body.size()) +
                                  "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body},
        {"two different lengths",
         post + "Content-Length: 5\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body},
        {"an encoding that is not chunked", post + "Transfer-Encoding: gzip\r\n\r\n" + body},
        {"not HTTP at all", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 hello\r\n\r\n"},
    };
    for (const auto& [what, request] : cases) {
        RawConnection connection(Port());
        ASSERT_TRUE(connection.Connected());
        connection.Send(request);
        const std::string reply = connection.ReadReply(5s);
        EXPECT_EQ(StatusOf(reply), 400) << what << ": " << reply.substr(0, 80);
        EXPECT_TRUE(connection.ClosedByPeer(5s)) << what;
    }
    // Still an empty list, so none of the refused posts was stored.
    EXPECT_EQ(GetList(Port(), "GetScoreQz.php", 30).body, "null");
    // The same post framed once is stored.
    RawConnection plain(Port());
    plain.Send(post + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    // The control: with a single Content-Length the same body is accepted, so the refusals above
    // were about framing and not about the fields.
    EXPECT_EQ(BodyOf(plain.ReadReply(5s)), "Done");
}

// Sets each of the three timeouts to half a second and lets one or more connections run into each.
TEST_F(AbuseTest, DeadlinesCloseSlowAndIdleConnections) {
    Start({"--header-timeout", "0.5", "--body-timeout", "0.5", "--keep-alive-timeout", "0.5"});
    const std::string request = ListRequest();
    // Far above the 0.5 s timeouts, to leave room for a loaded machine.
    const auto quickly = 3s;
    {
        RawConnection silent(Port()); // connects and says nothing
        EXPECT_TRUE(silent.ClosedByPeer(quickly));
    }
    {
        RawConnection slowHeader(Port()); // a byte at a time, forever
        // Written by the watching thread and read by the sending loop, which stops as soon as the
        // close is seen.
        std::atomic<bool> closed{false};
        std::thread watch([&] { closed = slowHeader.ClosedByPeer(quickly); });
        // 25 bytes at 100 ms take 2.5 s and do not even finish the request line. The gaps are
        // shorter than the 0.5 s timeout, so the client is never idle that long and the deadline
        // has to cover the header as a whole.
        for (std::size_t i = 0; i < 25 && !closed; ++i) {
            slowHeader.Send(request.substr(i, 1));
            std::this_thread::sleep_for(100ms);
        }
        // Joined before slowHeader and closed go out of scope, since the thread uses both.
        watch.join();
        EXPECT_TRUE(closed);
    }
    {
        RawConnection slowBody(Port()); // the header, then a body that never ends
        // The header is complete and 2 of the 100 announced bytes follow, so it is the body the
        // server is waiting for.
        slowBody.Send("POST /GetScoreQz.php HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nta");
        EXPECT_TRUE(slowBody.ClosedByPeer(quickly));
    }
    {
        RawConnection keepAlive(Port()); // served, then idle past the keep-alive timeout
        keepAlive.Send(request);
        EXPECT_EQ(StatusOf(keepAlive.ReadReply(quickly)), 200);
        keepAlive.Send(request);
        EXPECT_EQ(StatusOf(keepAlive.ReadReply(quickly)), 200); // kept alive between requests
        EXPECT_TRUE(keepAlive.ClosedByPeer(quickly));
    }
}

TEST_F(AbuseTest, ConnectionCapsRefuseAndLogOncePerAddress) {
    // The long header timeout keeps the silent held connections from expiring and freeing their
    // places during the test.
    Start({"--max-connections-per-address", "3", "--header-timeout", "30"});
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawConnection>(Port(), "127.0.0.1"));
    // Lets the server take in and count the three held connections before the extra ones arrive.
    std::this_thread::sleep_for(200ms);
    for (int i = 0; i < 5; ++i) {
        RawConnection extra(Port(), "127.0.0.1");
        extra.Send(ListRequest());
        const std::string reply = extra.ReadReply(5s);
        EXPECT_EQ(StatusOf(reply), 429) << reply.substr(0, 80);
        // Even this refusal has the body "null", the same answer as an empty list.
        EXPECT_EQ(BodyOf(reply), "null");
    }
    // Another address is not crowded out.
    RawConnection other(Port(), "127.0.0.2");
    other.Send(ListRequest());
    EXPECT_EQ(StatusOf(other.ReadReply(5s)), 200);
    // Destroying the connections closes them; the pause that follows gives the server time to
    // notice and free the places.
    held.clear();
    std::this_thread::sleep_for(200ms);
    RawConnection again(Port(), "127.0.0.1"); // room again once the held ones are gone
    again.Send(ListRequest());
    EXPECT_EQ(StatusOf(again.ReadReply(5s)), 200);
    // Stopped before the log is read, so that nothing is still being written to it.
    EXPECT_EQ(server->Terminate(), 0);

    const std::string log = ReadFile(dir.Path() / "server.log");
    std::size_t refusals = 0;
    for (auto at = log.find("event=connection_refused"); at != std::string::npos;
         at = log.find("event=connection_refused", at + 1))
        ++refusals;
    // Five connections were refused above, yet they leave a single log entry.
    EXPECT_EQ(refusals, 1u) << log;
    const auto line = log.find("event=connection_refused");
    ASSERT_NE(line, std::string::npos);
    // Cuts out the one log line, from the event to its line end, and looks for the start of any
    // loopback address in it.
    EXPECT_EQ(log.substr(line, log.find('\n', line) - line).find("127."), std::string::npos)
        << "client addresses stay out of the log";
}

// What the server's end of a connection did before any byte arrived: 'a' answered, 'c' closed,
// 'r' reset, 't' nothing within the time.
char FirstSign(int fd, std::chrono::milliseconds timeout) {
    pollfd p{fd, POLLIN, 0};
    // A close or a reset wakes poll as well, because error and hang-up are reported even when not
    // asked for. Only a timeout or a failed poll ends here.
    if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return 't';
    char byte;
    const ssize_t n = recv(fd, &byte, 1, 0);
    // Zero bytes means an orderly close. errno is looked at only when recv has failed, as it means
    // nothing otherwise.
    return n > 0 ? 'a' : n == 0 ? 'c' : errno == ECONNRESET ? 'r' : 't';
}

TEST_F(AbuseTest, AFloodingAddressIsResetUnansweredWhileOthersAreServed) {
    Start({"--max-connections-per-address", "1", "--header-timeout", "30"});
    // Takes the single place allowed for this address, so every later connection from it is over
    // the cap.
    RawConnection held(Port(), "127.0.0.3");
    std::this_thread::sleep_for(200ms);
    // A thousand refusals a minute (and the one that tips it) are answered; past that the
    // address is flooding, and its connections end at once in a reset (no goodbye, nothing left
    // in TIME_WAIT on the server).
    std::string signs;
    // 1005 attempts make 1001 answered ones, at indexes 0 to 1000, and then four resets. The
    // client sends nothing, so an answer here is a refusal given without waiting for a request.
    for (int i = 0; i < 1005; ++i) {
        RawConnection extra(Port(), "127.0.0.3");
        ASSERT_TRUE(extra.Connected());
        signs.push_back(FirstSign(extra.Fd(), 5s));
    }
    EXPECT_EQ(signs.substr(0, 1001), std::string(1001, 'a'));
    EXPECT_EQ(signs.substr(1001), "rrrr");
    RawConnection other(Port(), "127.0.0.4");
    other.Send(ListRequest());
    EXPECT_EQ(StatusOf(other.ReadReply(5s)), 200);
    EXPECT_EQ(server->Terminate(), 0);
}

// Drives 5,000 non-blocking sockets from one poll loop and sorts them by how each ended.
TEST_F(AbuseTest, FiveThousandConnectionsAtOnceAreEachAnsweredOrRefused) {
    constexpr int kClients = 5000;
    // The 256 descriptors on top are for whatever else the test process has open. A machine that
    // cannot raise the limit skips the test instead of failing it.
    if (!RaiseDescriptorLimit(kClients + 256)) GTEST_SKIP() << "descriptor limit below " << kClients + 256;
    // Fewer connections allowed than arrive, so both answers and refusals are exercised.
    Start({"--max-connections", "2000", "--max-connections-per-address", "100000"});
    // A client counts as done only when its connection ends, so the server is asked to close after
    // the reply; otherwise an answered client would wait for the keep-alive timeout.
    const std::string request = ListRequest("Connection: close\r\n");

    struct Client {
        int fd = -1;
        std::size_t sent = 0;
        std::string reply;
        bool done = false;
    };
    std::vector<Client> clients(kClients);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(Port()));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    for (Client& c : clients) {
        c.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(c.fd, 0);
        // The sockets are non-blocking, so this returns before the handshake is over. POLLOUT
        // later tells that the connection is up, or that it failed.
        connect(c.fd, reinterpret_cast<sockaddr*>(&to), sizeof to); // EINPROGRESS
    }
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::size_t finished = 0;
    std::vector<pollfd> polls(kClients);
    while (finished < clients.size() && std::chrono::steady_clock::now() < deadline) {
        for (std::size_t i = 0; i < clients.size(); ++i) {
            const Client& c = clients[i];
            // poll skips entries with a negative descriptor and sets their revents to 0, so
            // finished clients drop out while polls[i] still belongs to clients[i]. A client waits
            // to write until its request is out, and after that to read.
            polls[i] = {c.done ? -1 : c.fd, static_cast<short>(c.sent < request.size() ? POLLOUT : POLLIN),
                        0};
        }
        // The 200 ms limit brings the loop back to its deadline check even when no socket stirs.
        if (poll(polls.data(), polls.size(), 200) <= 0) continue;
        for (std::size_t i = 0; i < clients.size(); ++i) {
            Client& c = clients[i];
            if (c.done || polls[i].revents == 0) continue;
            // An error or hang-up without POLLOUT falls through to recv, which reports how the
            // connection ended.
            if (c.sent < request.size() && (polls[i].revents & POLLOUT)) {
                const ssize_t n = send(c.fd, request.data() + c.sent, request.size() - c.sent, MSG_NOSIGNAL);
                if (n > 0)
                    c.sent += static_cast<std::size_t>(n);
                else
                    c.sent = request.size(); // refused before it could send: read what it got
                continue;
            }
            char buffer[4096];
            const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                c.reply.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                // Reached on an orderly close and on a hard error such as a reset. What was
                // received earlier stays in reply and still decides how the client is counted.
                c.done = true;
                ++finished;
            }
        }
    }
    int answered = 0, refused = 0, hanging = 0, other = 0;
    for (Client& c : clients) {
        const int status = StatusOf(c.reply);
        // Tested first, so a client that has a reply but whose connection never ended counts as
        // hanging, not as answered.
        if (!c.done)
            ++hanging;
        else if (status == 200)
            ++answered;
        else if (status == 503 || status == 429)
            ++refused;
        else
            ++other;
        close(c.fd);
    }
    EXPECT_EQ(hanging, 0);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(answered + refused, kClients);
    // How many are answered depends on timing, so the split is only printed and the test asks for
    // no more than one.
    EXPECT_GT(answered, 0);
    std::printf("5,000 connections at once: %d answered, %d refused\n", answered, refused);
    EXPECT_EQ(GetList(Port(), "GetScoreQz.php", 30).status, 200);
}

} // namespace
} // namespace lanedash::test
