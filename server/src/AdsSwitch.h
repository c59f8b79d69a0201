// The ad layer's remote switch: a small JSON file an operator edits to turn advert kinds on and off
// without shipping a build. Served as it is; re-read when it changes, and a broken edit keeps the
// last good version in service.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace lanedash::server {

struct AdsSwitchError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class AdsSwitch {
public:
    static constexpr std::size_t kMaxBytes = 16 * 1024;

    /// Reads and checks the file now; throws AdsSwitchError when it cannot serve it.
    /// `logError` hears about later edits that were refused.
    AdsSwitch(std::filesystem::path file, std::function<void(const std::string&)> logError);

    /// The current text, re-reading the file at most once a second when it changed.
    std::shared_ptr<const std::string> Text();

    /// The file's text when it is a JSON object of at most kMaxBytes; throws AdsSwitchError.
    static std::string Read(const std::filesystem::path& file);

private:
    const std::filesystem::path file;
    std::function<void(const std::string&)> logError;
    std::mutex mutex;
    std::shared_ptr<const std::string> text;
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    std::chrono::steady_clock::time_point lastCheck;
};

} // namespace lanedash::server
