// Background log writer.
#include "Log.h"

#include "Clock.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace lanedash::server {

// The thread starts in the body, once every member Run uses has been constructed.
Log::Log(int fd) : fd(fd) {
    thread = std::thread([this] { Run(); });
}

Log::~Log() {
    {
        std::lock_guard lock(mutex);
        // Set under the mutex, so Run cannot check its condition, miss the change and then sleep
        // through the wake-up.
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

// The line is built before locking, so callers hold the mutex only for the append; two threads'
// lines may therefore land slightly out of timestamp order.
void Log::Line(std::string_view fields) {
    std::string line = "ts=" + IsoTimestampNow() + " ";
    line += fields;
    line.push_back('\n');
    bool large;
    {
        std::lock_guard lock(mutex);
        pending += line;
        large = pending.size() > 64 * 1024;
    }
    if (large) wake.notify_one();
}

void Log::Event(std::string_view name, std::string_view message) {
    std::string fields = "event=";
    fields += name;
    if (!message.empty()) fields += " msg=" + Quoted(message);
    Line(fields);
}

void Log::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        // A small batch waits at most about 100 ms; more than 64 KiB, or stopping, ends the wait
        // early.
        wake.wait_for(lock, std::chrono::milliseconds(100),
                      [&] { return stopping || pending.size() > 64 * 1024; });
        std::string out;
        out.swap(pending);
        // Read under the same lock as the swap: the thread ends only if nothing was added during
        // the last write.
        const bool last = stopping;
        lock.unlock();
        for (std::size_t done = 0; done < out.size();) {
            const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
            if (n <= 0) break; // a closed log must not stop the server
            done += static_cast<std::size_t>(n);
        }
        lock.lock();
        if (last && pending.empty()) return;
    }
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out.push_back('\\'), out.push_back(c);
        else if (static_cast<unsigned char>(c) < 0x20) {
            // A line feed becomes \x0a, four characters and the terminator, so a message cannot
            // split its log line.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
            out += hex;
        } else
            out.push_back(c);
    }
    out.push_back('"');
    return out;
}

} // namespace lanedash::server
