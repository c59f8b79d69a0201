// Atomic whole-file replacement and the checksum the saved files carry.
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace engine {

namespace {

// Replaces a whole file by way of a temporary one, and computes a checksum for callers.
// WriteFileAtomically fills the file that TemporaryFileFor names, syncs it and renames it over the
// target. RemoveStaleTemporaryFiles later recognises leftovers by the same mark and the process
// number after it, so the naming and the parsing must change together.
constexpr std::string_view kTemporaryMark = ".tmp";

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            // A signal arrived before anything was written: try the same bytes again.
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than offered; the loop goes on with the rest.
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

uint32_t Crc32(std::string_view data) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (unsigned char b : data) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    // Empty data gives 0, since the start value and this final inversion cancel out.
    return c ^ 0xffffffffu;
}

std::filesystem::path TemporaryFileFor(const std::filesystem::path& file) {
    std::filesystem::path tmp = file;
    // Process 123 saving save.dat writes save.dat.tmp123, in the same folder because rename cannot
    // cross file systems.
    tmp += std::string(kTemporaryMark) + std::to_string(::getpid());
    return tmp;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data, std::string& error) {
    std::error_code ec;
    const std::filesystem::path dir = file.parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    const std::filesystem::path tmp = TemporaryFileFor(file);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The data must reach the disk before the rename, or a power loss could leave the target's
    // name on incomplete contents.
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // close may overwrite errno, so the reason of the first failure is kept.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        error = std::strerror(savedErrno);
        ::unlink(tmp.c_str());
        return false;
    }
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void RemoveStaleTemporaryFiles(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    const std::string prefix = file.filename().string() + std::string(kTemporaryMark);
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string n = e.path().filename().string();
        if (n.size() <= prefix.size() || n.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = 0;
        const char* first = n.data() + prefix.size();
        auto r = std::from_chars(first, n.data() + n.size(), pid);
        // The rest of the name must be one positive number: save.dat.tmp12x is left alone, and
        // kill would take 0 or a negative value as a process group.
        if (r.ec != std::errc() || r.ptr != n.data() + n.size() || pid <= 0) continue;
        // kill(pid, 0) fails with ESRCH only when no such process exists.
        if (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove(e.path(), ec);
    }
}

} // namespace engine
