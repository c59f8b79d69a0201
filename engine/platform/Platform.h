// The platform services of this process: the preference store and the device. The game reaches
// them through `GetPlatform()`; tests make their own with a temporary data folder.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"

namespace engine {

class WebClient;

struct PlatformConfig {
    std::filesystem::path dataDir; ///< empty: DefaultDataDir()
};

class Platform {
public:
    explicit Platform(PlatformConfig config = {});
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    static Platform& Current();
    static Platform* TryCurrent() { return current_; }

    const std::filesystem::path& dataDir() const { return dataDir_; }
    Prefs& prefs() { return *prefs_; }
    Device& device() { return device_; }
    /// Web requests (form posts and gets), when a backend is installed; may be null.
    WebClient* web() { return web_; }
    void SetWebClient(WebClient* web) { web_ = web; }

private:
    static Platform* current_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Prefs> prefs_;
    Device device_;
    WebClient* web_ = nullptr;
};

inline Platform& GetPlatform() {
    return Platform::Current();
}

} // namespace engine
