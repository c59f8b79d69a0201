// Reading and re-reading the ad switch file.
#include "AdsSwitch.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace lanedash::server {

// Keeps the text of a small JSON file in memory and hands it out as a shared, unchanging string.
// The constructor loads it through Read and lets a failure reach the caller. Text, under the
// mutex, compares the file's time and size with the remembered ones and calls Read again only when
// they differ.
std::string AdsSwitch::Read(const std::filesystem::path& file) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(file, error);
    if (error) throw AdsSwitchError("cannot read " + file.string() + ": " + error.message());
    if (bytes > kMaxBytes) throw AdsSwitchError(file.string() + " is larger than 16 KiB");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AdsSwitchError("cannot read " + file.string());
    std::stringstream content;
    content << in.rdbuf();
    std::string text = content.str();
    // The file may have grown since its size was taken, so the bytes actually read are measured
    // too.
    if (text.size() > kMaxBytes) throw AdsSwitchError(file.string() + " is larger than 16 KiB");
    // The false turns parse exceptions off; bad JSON comes back as a discarded value instead.
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw AdsSwitchError(file.string() + " is not a JSON object");
    return text;
}

AdsSwitch::AdsSwitch(std::filesystem::path path, std::function<void(const std::string&)> logError)
    : file(std::move(path)), logError(std::move(logError)) {
    text = std::make_shared<const std::string>(Read(file));
    std::error_code ignored;
    modified = std::filesystem::last_write_time(file, ignored);
    size = std::filesystem::file_size(file, ignored);
    lastCheck = std::chrono::steady_clock::now();
}

std::shared_ptr<const std::string> AdsSwitch::Text() {
    std::lock_guard lock(mutex);
    const auto now = std::chrono::steady_clock::now();
    if (now - lastCheck < std::chrono::seconds(1)) return text;
    lastCheck = now;
    std::error_code error;
    const auto stamp = std::filesystem::last_write_time(file, error);
    const auto bytes = error ? 0 : std::filesystem::file_size(file, error);
    // A file that cannot be examined, perhaps while being replaced, leaves the current text in
    // service.
    if (error || (stamp == modified && bytes == size)) return text;
    // Remembered before reading, so a refused edit is logged once and not tried again until the
    // time or size changes.
    modified = stamp;
    size = bytes;
    try {
        text = std::make_shared<const std::string>(Read(file));
    } catch (const AdsSwitchError& refused) {
        logError(refused.what());
    }
    return text;
}

} // namespace lanedash::server
