// The process's platform services.
#include "engine/platform/Platform.h"

#include <cassert>

namespace engine {

Platform* Platform::current_ = nullptr;

namespace {
std::filesystem::path ResolveDataDir(const PlatformConfig& c) {
    return c.dataDir.empty() ? DefaultDataDir() : c.dataDir;
}
} // namespace

Platform::Platform(PlatformConfig config)
    : dataDir_(ResolveDataDir(config)), prefs_(std::make_unique<Prefs>(dataDir_ / "preferences.txt")),
      device_(dataDir_) {
    assert(current_ == nullptr && "one platform at a time");
    current_ = this;
}

Platform::~Platform() {
    current_ = nullptr;
}

Platform& Platform::Current() {
    assert(current_ && "no platform");
    return *current_;
}

} // namespace engine
