// The process's platform services, the data folder's lock and the device identifier kept with
// the saved data.
#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

Platform* Platform::current_ = nullptr;

namespace {
std::filesystem::path ResolveDataDir(const PlatformConfig& c) {
    return c.dataDir.empty() ? DefaultDataDir() : c.dataDir;
}
} // namespace

Platform::Platform(PlatformConfig config) : dataDir_(ResolveDataDir(config)), device_(dataDir_) {
    assert(current_ == nullptr && "one platform at a time");
    current_ = this;
    readOnly_ = !LockDataDir();
    device_.SetReadOnly(readOnly_);
    prefs_ = std::make_unique<Prefs>(dataDir_ / "preferences.txt",
                                     readOnly_ ? Prefs::Access::readOnly : Prefs::Access::owner);
    ReconcileIdentifier();
}

Platform::~Platform() {
    if (lockFd_ >= 0) ::close(lockFd_); // closing releases the lock
    current_ = nullptr;
}

Platform& Platform::Current() {
    assert(current_ && "no platform");
    return *current_;
}

bool Platform::LockDataDir() {
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    const std::filesystem::path file = dataDir_ / "instance.lock";
    lockFd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) {
        // A folder nobody can write: no other instance can write there either.
        LOG_WARN("could not lock the data folder %s: %s", dataDir_.c_str(), std::strerror(errno));
        return true;
    }
    while (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) {
            LOG_WARN("another instance of the game is using the data folder %s", dataDir_.c_str());
            ::close(lockFd_);
            lockFd_ = -1;
            return false;
        }
        LOG_WARN("could not lock the data folder %s: %s", dataDir_.c_str(), std::strerror(errno));
        return true;
    }
    return true;
}

namespace {
// What tells this install's folder from a copy elsewhere: its inode, which a copy of the saved data
// into another folder (or onto another device) does not keep.
std::string FolderIdentity(const std::filesystem::path& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return "0";
    return std::to_string(static_cast<unsigned long long>(st.st_ino));
}
} // namespace

void Platform::ReconcileIdentifier() {
    // The saved entries are checked against a key taken from the identifier, so the copy kept in
    // the store, with the folder it was kept for, is what counts: the file alone is easy to lose
    // or damage. A store copied from another install keeps failing its checks there, as it should.
    const std::string kept = prefs_->GetString(kIdentifierEntry);
    const std::string keptId = kept.substr(0, 32);
    const std::string folder = FolderIdentity(dataDir_);
    const std::string inFile = device_.ReadIdentifierFile();
    if (Device::IsValidIdentifier(keptId) && kept.size() > 33 && kept[32] == ' ') {
        if (inFile == keptId) {
            device_.UseIdentifier(keptId);
            return;
        }
        if (kept.substr(33) == folder) {
            identifierRestored_ = true;
            LOG_WARN(
                "the device identifier file in %s %s; the identifier kept with the saved data stays in use",
                dataDir_.c_str(), inFile.empty() ? "was missing or damaged" : "held another identifier");
            device_.AdoptIdentifier(keptId);
            return;
        }
        LOG_WARN("the saved data in %s was kept for another install; its entries do not verify here",
                 dataDir_.c_str());
    } else {
        identifierFirstKept_ = true;
    }
    const std::string& id = device_.UniqueIdentifier();
    if (readOnly_) return;
    prefs_->SetString(kIdentifierEntry, id + " " + folder);
    prefs_->Flush();
}

} // namespace engine
