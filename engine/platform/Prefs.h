// The preference store: named text and 32-bit integer entries in one file in the data folder.
// Every flush writes a new file and renames it over the old one (write, fsync, rename, fsync of
// the folder), so a crash at any moment leaves either the old or the new store, never a torn one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Prefs {
public:
    /// Opens the store at `file`, creating nothing until the first flush. A file that cannot be
    /// read back whole is renamed aside (`file` + ".corrupt-<n>") and the store starts empty,
    /// with one log line.
    explicit Prefs(std::filesystem::path file);

    bool HasKey(std::string_view key) const;
    /// The text entry, or `fallback` when absent or an integer entry.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    /// The integer entry, or `fallback` when absent or a text entry.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int32_t value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes the store to disk atomically. False (and one log line) when the disk refused.
    bool Flush();

    const std::filesystem::path& file() const { return file_; }
    /// True when opening found a corrupt file and set it aside.
    bool openedCorrupt() const { return openedCorrupt_; }
    size_t size() const { return entries_.size(); }

    /// The on-disk text for a set of entries, and its parser (exposed for tests and fuzzing).
    using Entry = std::variant<int32_t, std::string>;
    using Map = std::map<std::string, Entry, std::less<>>;
    static std::string Serialise(const Map& entries);
    static bool Parse(std::string_view text, Map& out);

private:
    std::filesystem::path file_;
    Map entries_;
    bool openedCorrupt_ = false;
};

} // namespace engine
