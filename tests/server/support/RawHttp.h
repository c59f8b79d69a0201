// Raw TCP for the tests that misbehave on purpose: slow, oversized, ambiguous or many at once.
#pragma once

#include <chrono>
#include <string>

namespace lanedash::test {

/// A blocking loopback TCP connection, optionally from another 127.x.y.z source address.
class RawConnection {
public:
    explicit RawConnection(int port, const std::string& source = "");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Connected() const { return fd >= 0; }
    int Fd() const { return fd; }
    /// Sends everything; false when the peer stopped taking it (closed or reset).
    bool Send(const std::string& bytes);
    /// Reads until the peer closes, the reply to one request is complete (by Content-Length), or
    /// the timeout passes. Whatever arrived.
    std::string ReadReply(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    /// Whether the peer has closed the connection (waits up to `timeout` for it).
    bool ClosedByPeer(std::chrono::milliseconds timeout);

private:
    int fd = -1;
};

/// The status code of a raw reply ("HTTP/1.1 413 ..." -> 413), 0 when there is none.
int StatusOf(const std::string& reply);
/// The value of a header of a raw reply, "" when absent (names compared case-insensitively).
std::string HeaderOf(const std::string& reply, const std::string& name);
/// The body of a raw reply.
std::string BodyOf(const std::string& reply);

/// Raises this process's descriptor limit to at least `wanted` if the hard limit allows; false if not.
bool RaiseDescriptorLimit(std::size_t wanted);

/// Peak resident memory of a process in bytes (VmHWM), 0 when unknown.
std::size_t PeakResidentBytes(int pid);

} // namespace lanedash::test
