// Raw sockets for the abuse tests.
#include "support/RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace lanedash::test {

RawConnection::RawConnection(int port, const std::string& source) {
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (!source.empty()) {
        // The zeroed port lets the kernel choose one, so only the source address is pinned. This
        // has to happen before connect, which would otherwise pick the address itself.
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
            close(fd);
            fd = -1;
            return;
        }
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        fd = -1;
        return;
    }
    // With Nagle's algorithm on, a small write could be held back until earlier data is
    // acknowledged, which would blur the timing of tests that send in pieces.
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

RawConnection::~RawConnection() {
    if (fd >= 0) close(fd);
}

bool RawConnection::Send(const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        // send may take only part of the bytes, so the loop resumes at done. MSG_NOSIGNAL turns a
        // closed peer into an error return instead of a SIGPIPE that would end the test process.
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// Whether `text` holds a whole reply: the header and as many body bytes as it announces.
bool Complete(const std::string& text) {
    const auto end = text.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    const std::string length = HeaderOf(text, "Content-Length");
    // Without a length the end cannot be known, so ReadReply goes on until the peer closes or time
    // runs out.
    if (length.empty()) return false;
    // The 4 skips the blank line: with end at 100 and a length of 20, the reply is whole from 124
    // bytes on.
    return text.size() >= end + 4 + std::stoul(length);
}

} // namespace

std::string RawConnection::ReadReply(std::chrono::milliseconds timeout) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!Complete(text)) {
        // Worked out anew each round, so a peer that drips single bytes cannot stretch the total
        // wait past the timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[16384];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

bool RawConnection::ClosedByPeer(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char buffer[4096];
        // Pending data is read and dropped, because an orderly close shows as 0 only after
        // everything before it is consumed; a reset gives -1 and counts as closed too.
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return true;
    }
}

int StatusOf(const std::string& reply) {
    if (!reply.starts_with("HTTP/1.") || reply.size() < 12) return 0;
    // "HTTP/1.1 " is 9 characters long, so the code starts at index 9, and atoi stops at the space
    // behind it.
    return std::atoi(reply.c_str() + 9);
}

std::string HeaderOf(const std::string& reply, const std::string& name) {
    const auto end = reply.find("\r\n\r\n");
    // With no blank line end is npos and substr takes the whole text, so the headers of a cut-off
    // reply can still be found.
    std::istringstream lines(reply.substr(0, end));
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string key = line.substr(0, colon);
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        if (key != lower) continue;
        std::string value = line.substr(colon + 1);
        // getline leaves the carriage return on the line, so " 20\r" loses its space here and its
        // \r below, giving "20".
        value.erase(0, value.find_first_not_of(' '));
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        return value;
    }
    return "";
}

std::string BodyOf(const std::string& reply) {
    const auto end = reply.find("\r\n\r\n");
    return end == std::string::npos ? "" : reply.substr(end + 4);
}

bool RaiseDescriptorLimit(std::size_t wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur >= wanted) return true;
    if (limit.rlim_max < wanted) return false;
    // Only the soft limit moves; the hard limit was tested first because an ordinary process may
    // not raise it.
    limit.rlim_cur = wanted;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

std::size_t PeakResidentBytes(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // The kernel gives this value in kB, so 2048 becomes 2097152 bytes. For a process that is gone
    // the file does not open and the loop never runs.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoul(line.substr(6)) * 1024;
    return 0;
}

} // namespace lanedash::test
