// The platform services of this process: the preference store and the device. The game reaches
// them through `GetPlatform()`; tests make their own with a temporary data folder.
//
// One instance owns a data folder at a time: the platform holds an advisory lock on
// "instance.lock" in it for its whole life. A second platform on the same folder opens it
// read-only (`readOnly()`): it reads the saved data and never writes a file there; the game tells
// the player and stops.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform/Device.h"
#include "engine/platform/JavaBridge.h"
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
    /// True when another instance holds the data folder.
    bool readOnly() const { return readOnly_; }
    /// True when the device identifier file was missing, damaged or held another identifier than
    /// the one kept with the saved data; the saved one stays in use and the file is restored.
    bool identifierRestored() const { return identifierRestored_; }
    /// True when the store did not keep the identifier yet (a first start, or saves from before it
    /// was kept there); it keeps it from now on.
    bool identifierFirstKept() const { return identifierFirstKept_; }
    /// The store's entry that keeps the device identifier with the saved data: the identifier, a
    /// space and the data folder's identity.
    static constexpr const char* kIdentifierEntry = "DeviceIdentifier";
    Prefs& prefs() { return *prefs_; }
    Device& device() { return device_; }
    /// Web requests (form posts and gets), when a backend is installed; may be null.
    WebClient* web() { return web_; }
    void SetWebClient(WebClient* web) { web_ = web; }
    /// The host's Java activity (Android, or a desktop stand-in); null when there is none.
    JavaActivity* javaActivity() { return javaActivity_; }
    void SetJavaActivity(JavaActivity* activity) { javaActivity_ = activity; }
    /// Messages from the Java side waiting for the main thread.
    JavaMessages& javaMessages() { return javaMessages_; }

private:
    static Platform* current_;
    std::filesystem::path dataDir_;
    int lockFd_ = -1;
    bool readOnly_ = false;
    bool identifierRestored_ = false;
    bool identifierFirstKept_ = false;
    std::unique_ptr<Prefs> prefs_;
    Device device_;
    WebClient* web_ = nullptr;
    JavaActivity* javaActivity_ = nullptr;
    JavaMessages javaMessages_;

    bool LockDataDir();
    void ReconcileIdentifier();
};

inline Platform& GetPlatform() {
    return Platform::Current();
}

} // namespace engine
