// Child process handling for the server tests.
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

// Runs the server binary as a child process, learns its port from the line it prints, and ends and
// reaps it. ServerProcess and RunServerCommand both go through Spawn and WaitExit; the first reads
// stdout through a pipe and logs stderr, while the second sends both streams to one file in a
// TempDir. In ServerProcess, pid is the shared state: -1 means there is no child to signal, and it
// is reset after the child is reaped because the kernel may then reuse the number.
extern char** environ;

namespace lanedash::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanedash-server-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

TempDir::~TempDir() {
    // Passing an error_code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

int Spawn(const std::vector<std::string>& args, int stdoutFd, int stderrFd) {
    std::vector<std::string> full{LANEDASH_SERVER_BINARY};
    full.insert(full.end(), args.begin(), args.end());
    // The pointers lead into the strings of full, so full must stay unchanged until posix_spawn
    // returns. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : full) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies, so the child keeps 1 and 2 while the originals,
    // opened with O_CLOEXEC, vanish at exec.
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    posix_spawn_file_actions_adddup2(&actions, stderrFd, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    // The child would otherwise inherit the test's signal mask, and a blocked SIGTERM would make
    // Terminate run into its timeout.
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? pid : -1;
}

int WaitExit(int pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const int done = waitpid(pid, &status, WNOHANG);
        // A death by signal is reported as shells do it, so SIGKILL (9) gives 137, and -1 is left
        // to mean that time ran out.
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

ServerProcess::ServerProcess(std::vector<std::string> args, const std::filesystem::path& logFile,
                             int fixedPort) {
    args.insert(args.begin(), {"--port", std::to_string(fixedPort)});
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    pid = Spawn(args, out[1], log);
    // While the parent holds the write end, read cannot report end of file, and a child that exits
    // early would go unnoticed until the deadline.
    close(out[1]);
    close(log);
    if (pid < 0) {
        close(out[0]);
        ADD_FAILURE() << "cannot start " << LANEDASH_SERVER_BINARY;
        return;
    }
    std::string printed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The 100 ms poll steps let the 15 s deadline be checked even when nothing is printed.
    while (printed.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break; // exited
        printed.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    // The last colon is used, so one earlier in the printed address does no harm; atoi stops at
    // the newline after the digits.
    const auto colon = printed.rfind(':');
    if (printed.starts_with("lanedash-server listening on ") && colon != std::string::npos)
        port = std::atoi(printed.c_str() + colon + 1);
    if (port == 0) ADD_FAILURE() << "server did not start; its log:\n" << ReadFile(logFile);
}

ServerProcess::~ServerProcess() {
    Kill();
}

bool ServerProcess::Running() {
    if (pid < 0) return false;
    int status;
    // A match also reaps the child, so pid must be dropped: a later kill could reach an unrelated
    // process.
    if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return false;
    }
    return true;
}

int ServerProcess::Terminate() {
    if (pid < 0) return -1;
    kill(pid, SIGTERM);
    const int code = WaitExit(pid, std::chrono::seconds(10));
    // Kill needs pid still set, so it comes before the reset.
    if (code == -1) Kill();
    pid = -1;
    return code;
}

void ServerProcess::Kill() {
    if (pid < 0) return;
    kill(pid, SIGKILL);
    WaitExit(pid, std::chrono::seconds(10));
    pid = -1;
}

RunResult RunServerCommand(const std::vector<std::string>& args) {
    TempDir dir;
    // A file cannot fill up like a pipe, which would block a child with much output, since nothing
    // is read until it has exited.
    const auto outPath = dir.Path() / "out";
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const int pid = Spawn(args, out, out);
    close(out);
    RunResult result;
    if (pid < 0) return result;
    result.exitCode = WaitExit(pid, std::chrono::seconds(30));
    // This waitpid blocks until the child is really gone, so its output is final when read;
    // exitCode stays -1.
    if (result.exitCode == -1) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    result.output = ReadFile(outPath);
    return result;
}

} // namespace lanedash::test
