// Load-and-abuse benchmark of lanedash-server on loopback, in two roles run as two processes so
// each can be pinned to its own cores:
//   server_abuse_bench normal PORT SECONDS CONNECTIONS   players reading lists and posting scores
//                                                        over keep-alive connections; prints the
//                                                        rate and latency percentiles
//   server_abuse_bench attack PORT SECONDS [KINDS]       slow clients, oversized and malformed
//                                                        requests and a connection flood; prints
//                                                        what the server did with them. KINDS
//                                                        (default all) picks some: a comma list of
//                                                        slow, oversized, malformed, flood
// Every request loop is bounded by SECONDS; only 127.0.0.0/8 addresses are used.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int port = 0;

int Connect(const std::string& source, bool blocking) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (blocking ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0) return -1;
    if (!source.empty()) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) return close(fd), -1;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)
        return close(fd), -1;
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (blocking) {
        timeval timeout{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    }
    return fd;
}

bool SendAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads one reply; its status and body, status 0 when the connection failed.
int ReadReply(int fd, std::string& buffer, std::string& body, bool& closing) {
    for (;;) {
        const auto end = buffer.find("\r\n\r\n");
        if (end != std::string::npos) {
            const auto at = buffer.find("Content-Length: ");
            if (at != std::string::npos && at < end) {
                const std::size_t length = std::strtoul(buffer.c_str() + at + 16, nullptr, 10);
                if (buffer.size() >= end + 4 + length) {
                    const int status = std::atoi(buffer.c_str() + 9);
                    closing = buffer.substr(0, end).find("Connection: close") != std::string::npos;
                    body = buffer.substr(end + 4, length);
                    buffer.erase(0, end + 4 + length);
                    return status;
                }
            }
        }
        char chunk[16384];
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return 0;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string Post(const std::string& script, const std::string& body, const std::string& extra = "") {
    return "POST /" + script +
           " HTTP/1.1\r\nHost: bench\r\nContent-Type: application/x-www-form-urlencoded\r\n" + extra +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Players: nine list reads to one score post, each on its own keep-alive connection.
int Normal(int seconds, int connections) {
    std::atomic<long> reads{0}, posts{0}, failures{0}, connects{0};
    // Answers per second of the run: a stall (a connection stuck in a full accept queue, say)
    // shows as a slow second even when the whole run's rate hides it.
    std::vector<std::atomic<long>> perSecond(static_cast<std::size_t>(seconds) + 1);
    std::mutex mutex;
    std::vector<double> latencies;
    const auto begin = Clock::now();
    const auto until = begin + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int t = 0; t < connections; ++t) {
        threads.emplace_back([&, t] {
            std::vector<double> mine;
            mine.reserve(200000);
            std::mt19937 random(static_cast<unsigned>(t));
            int fd = -1;
            std::string buffer, body;
            for (long n = 0; Clock::now() < until; ++n) {
                if (fd < 0) {
                    fd = Connect("127.0.0.1", true);
                    ++connects;
                    buffer.clear();
                    if (fd < 0) {
                        ++failures;
                        std::this_thread::sleep_for(10ms);
                        continue;
                    }
                }
                const bool post = n % 10 == 9;
                const std::string request =
                    post ? Post("PostScoreQz.php",
                                "table=useTramquest&idUser=player-" + std::to_string(t) + "-" +
                                    std::to_string(n) + "&name=Null&avatar=Null&score=" +
                                    std::to_string(random() % 5000000) + "&country=DE&win=0&lose=0&fail=0")
                         : Post(n % 2 ? "GetScoreQz.php" : "GetScoreCountryQz.php",
                                n % 2 ? "table=useTramquest&limit=30"
                                      : "table=useTramquest&limit=30&country=DE");
                const auto start = Clock::now();
                bool closing = false;
                const int status = SendAll(fd, request) ? ReadReply(fd, buffer, body, closing) : 0;
                const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
                if (status != 200 || (post && body != "Done")) {
                    ++failures;
                    close(fd);
                    fd = -1;
                    continue;
                }
                mine.push_back(micros);
                ++(post ? posts : reads);
                const auto second =
                    std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - begin).count();
                if (second < seconds) ++perSecond[static_cast<std::size_t>(second)];
                if (closing) { // the server ends long keep-alive connections now and then
                    close(fd);
                    fd = -1;
                }
            }
            if (fd >= 0) close(fd);
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (auto& thread : threads) thread.join();
    std::sort(latencies.begin(), latencies.end());
    auto at = [&](double q) {
        return latencies.empty()
                   ? 0.0
                   : latencies[std::min(latencies.size() - 1, std::size_t(q * latencies.size()))];
    };
    long slowest = -1, fastest = 0;
    for (int i = 0; i < seconds; ++i) {
        const long n = perSecond[static_cast<std::size_t>(i)];
        slowest = slowest < 0 ? n : std::min(slowest, n);
        fastest = std::max(fastest, n);
    }
    std::printf("normal: %.0f requests/s (%.0f reads/s, %.0f durable posts/s), p50 %.2f ms, p99 %.2f ms, "
                "p99.9 %.2f ms, max %.0f ms, %ld failed, %ld connections; seconds %ld-%ld requests\n",
                (reads + posts) / double(seconds), reads / double(seconds), posts / double(seconds),
                at(0.5) / 1000, at(0.99) / 1000, at(0.999) / 1000,
                latencies.empty() ? 0.0 : latencies.back() / 1000, failures.load(), connects.load(), slowest,
                fastest);
    return 0;
}

struct Tally {
    std::atomic<long> slowHeld{0}, slowDropped{0}, refusedAtConnect{0}, oversizedRefused{0},
        malformedRefused{0}, floodConnects{0}, floodRefused{0};
};

// A few hundred clients on many addresses, each sending a header byte a second: a slowloris.
void SlowClients(int seconds, Tally& tally) {
    struct Slow {
        int fd = -1;
        std::size_t sent = 0;
        std::string source;
    };
    const std::string request = Post("GetScoreQz.php", "table=useTramquest&limit=30");
    std::vector<Slow> slow(1000);
    for (std::size_t i = 0; i < slow.size(); ++i)
        slow[i].source = "127.0.1." + std::to_string(1 + i / 4); // 4 a source: within the per-address cap
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < until) {
        for (Slow& s : slow) {
            if (s.fd < 0) {
                s.fd = Connect(s.source, false);
                s.sent = 0;
                continue;
            }
            char byte = request[s.sent % (request.size() - 1)];
            if (send(s.fd, &byte, 1, MSG_NOSIGNAL) == 1) {
                ++s.sent;
                ++tally.slowHeld;
            } else if (errno != EAGAIN) {
                close(s.fd);
                s.fd = -1;
                ++tally.slowDropped;
            }
            char drain[512];
            if (recv(s.fd, drain, sizeof drain, MSG_DONTWAIT) == 0) { // the server gave up on it
                close(s.fd);
                s.fd = -1;
                ++tally.slowDropped;
            }
        }
        std::this_thread::sleep_for(1s);
    }
    for (Slow& s : slow)
        if (s.fd >= 0) close(s.fd);
}

// One request that must be refused; true when the server answered it with `status`.
bool Refused(const std::string& source, const std::string& head, const std::string& repeat, std::size_t total,
             int status) {
    const int fd = Connect(source, true);
    if (fd < 0) return false;
    bool open = SendAll(fd, head);
    for (std::size_t sent = 0; open && sent < total; sent += repeat.size()) open = SendAll(fd, repeat);
    std::string buffer, body;
    bool closing = false;
    const int got = ReadReply(fd, buffer, body, closing);
    close(fd);
    return got == status;
}

// Oversized and malformed requests, one after another, from two addresses.
void BadRequests(int seconds, bool oversized, Tally& tally) {
    const std::string post = "POST /PostScoreQz.php HTTP/1.1\r\nHost: x\r\n";
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    for (long n = 0; Clock::now() < until; ++n) {
        bool refused;
        if (oversized) {
            switch (n % 3) {
            case 0:
                refused = Refused("127.0.0.4", post + "Transfer-Encoding: chunked\r\n\r\n",
                                  "4000\r\n" + std::string(0x4000, 'a') + "\r\n", 1 << 20, 413);
                break;
            case 1:
                refused = Refused("127.0.0.4", post + "X-Big: ", std::string(65536, 'b'), 1 << 20, 431);
                break;
            default:
                refused = Refused("127.0.0.4", post + "Content-Length: 99999999\r\n\r\n", "", 0, 413);
                break;
            }
            tally.oversizedRefused += refused;
        } else {
            switch (n % 3) {
            case 0:
                refused = Refused("127.0.0.5",
                                  post + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
                                  "", 0, 400);
                break;
            case 1:
                refused = Refused("127.0.0.5", post + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab", "",
                                  0, 400);
                break;
            default:
                refused = Refused("127.0.0.5", "GET / HTTP/1.1\r\nHost x\r\n\r\n\x01\x02\x03", "", 0, 400);
                break;
            }
            tally.malformedRefused += refused;
        }
    }
}

// As many connections as one address can open, held open and replaced when the server drops them.
void Flood(int seconds, Tally& tally) {
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    std::vector<int> open;
    while (Clock::now() < until) {
        while (open.size() < 2000) {
            const int fd = Connect("127.0.0.6", false);
            if (fd < 0) break;
            open.push_back(fd);
            ++tally.floodConnects;
        }
        std::this_thread::sleep_for(50ms);
        std::erase_if(open, [&](int fd) {
            char reply[256];
            const ssize_t n = recv(fd, reply, sizeof reply, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN)) return close(fd), true;
            if (n > 0) {
                tally.floodRefused += std::strncmp(reply, "HTTP/1.1 429", 12) == 0 ||
                                      std::strncmp(reply, "HTTP/1.1 503", 12) == 0;
                close(fd);
                return true;
            }
            return false;
        });
    }
    for (int fd : open) close(fd);
}

int Attack(int seconds, const std::string& kinds) {
    const auto wanted = [&](const char* kind) {
        return kinds == "all" || ("," + kinds + ",").find("," + std::string(kind) + ",") != std::string::npos;
    };
    Tally tally;
    std::vector<std::thread> threads;
    if (wanted("slow")) threads.emplace_back([&] { SlowClients(seconds, tally); });
    if (wanted("oversized")) threads.emplace_back([&] { BadRequests(seconds, true, tally); });
    if (wanted("malformed")) threads.emplace_back([&] { BadRequests(seconds, false, tally); });
    if (wanted("flood")) threads.emplace_back([&] { Flood(seconds, tally); });
    for (auto& thread : threads) thread.join();
    std::printf(
        "attack: 1,000 slow clients on 250 addresses (%ld header bytes trickled, %ld times dropped by the "
        "server's deadlines); %ld oversized requests refused (413/431); %ld malformed requests refused "
        "(400); connection flood from one address: %ld connects, %ld answered 429/503, the rest closed "
        "unanswered\n",
        tally.slowHeld.load(), tally.slowDropped.load(), tally.oversizedRefused.load(),
        tally.malformedRefused.load(), tally.floodConnects.load(), tally.floodRefused.load());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s normal PORT SECONDS CONNECTIONS | attack PORT SECONDS [KINDS]\n",
                     argv[0]);
        return 2;
    }
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    port = std::atoi(argv[2]);
    const int seconds = std::clamp(std::atoi(argv[3]), 1, 120);
    if (std::strcmp(argv[1], "normal") == 0)
        return Normal(seconds, argc > 4 ? std::clamp(std::atoi(argv[4]), 1, 256) : 32);
    if (std::strcmp(argv[1], "attack") == 0) return Attack(seconds, argc > 4 ? argv[4] : "all");
    return 2;
}
