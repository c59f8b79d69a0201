// Starts the real lanedash-server binary on a free loopback port and always ends it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lanedash::test {

/// A fresh folder under the system temp dir, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

class ServerProcess {
public:
    /// Runs lanedash-server with --port 0 (or `port`, to come back on the address of one that
    /// stopped) and args, and waits until it prints its port.
    /// Fails the current test (and Port() is 0) when it does not come up within 15 s.
    explicit ServerProcess(std::vector<std::string> args, const std::filesystem::path& logFile, int port = 0);
    ~ServerProcess(); ///< SIGKILL if still running

    int Port() const { return port; }
    int Pid() const { return pid; }
    bool Running();
    /// SIGTERM and wait; the exit status (or -1 when it had to be killed after 10 s).
    int Terminate();
    void Kill();

private:
    int pid = -1;
    int port = 0;
};

/// Runs lanedash-server to completion (commands like --help); returns exit code and stdout.
struct RunResult {
    int exitCode = -1;
    std::string output;
};
RunResult RunServerCommand(const std::vector<std::string>& args);

std::string ReadFile(const std::filesystem::path& path);

} // namespace lanedash::test
