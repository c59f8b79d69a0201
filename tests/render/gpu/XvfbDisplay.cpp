// Starting and stopping Xvfb.
#include "XvfbDisplay.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fcntl.h>

namespace render_testing {

namespace {
// Runs Xvfb as a child process and learns its display number through a pipe. The parent records
// the child and sets the environment only after a whole line has arrived, so a positive g_pid
// means the server came up; Start, Stop and available all go by it.
pid_t g_pid = -1;
std::string g_name;
} // namespace

bool XvfbDisplay::Start() {
    if (g_pid > 0) return true;
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "720x1280x24", "-nolisten", "tcp",
               nullptr);
        // Reached only when execlp fails; _exit leaves the parent's buffers and exit handlers
        // alone.
        _exit(127);
    }
    // With this copy of the write end open, a dead server would not show as EOF.
    close(fds[1]);
    // The server writes its display number once it listens; EOF means it never started.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The number may come in pieces, so reading goes on until the newline; the 15 seconds apply to
    // each wait.
    while (number.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return false;
    }
    g_pid = pid;
    g_name = ":" + number.substr(0, number.find('\n'));
    setenv("DISPLAY", g_name.c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    unsetenv("WAYLAND_DISPLAY");
    return true;
}

void XvfbDisplay::Stop() {
    if (g_pid <= 0) return;
    kill(g_pid, SIGTERM);
    waitpid(g_pid, nullptr, 0);
    g_pid = -1;
    g_name.clear();
}

bool XvfbDisplay::available() {
    return g_pid > 0;
}
const std::string& XvfbDisplay::name() {
    return g_name;
}

} // namespace render_testing
