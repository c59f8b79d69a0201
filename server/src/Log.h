// Structured log lines ("key=value" pairs), written by a background thread so requests never wait on
// the terminal or the journal. Nothing personal goes in: no names, device ids or addresses.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace lanedash::server {

class Log {
public:
    explicit Log(int fd = 2);
    ~Log(); ///< writes out everything pending

    /// One line; "ts=..." is put in front and a line feed after.
    void Line(std::string_view fields);
    /// A server event: `event=<name>` and an optional message, quoted.
    void Event(std::string_view name, std::string_view message = {});

private:
    void Run();

    int fd;
    std::mutex mutex;
    std::condition_variable wake;
    std::string pending;
    bool stopping = false;
    std::thread thread;
};

/// `text` as a logfmt value: quoted, with quotes, backslashes and control bytes escaped.
std::string Quoted(std::string_view text);

} // namespace lanedash::server
