// The preference store: named text and 32-bit integer entries in one file in the data folder.
// Every flush writes a new file and renames it over the old one (write, fsync, rename, fsync of
// the folder), so a crash at any moment leaves either the old or the new store, never a torn one.
// Each entry carries its own checksum as well as the file's: a file damaged on the disk loses only
// the entries that were hit, and every entry that still verifies is kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Prefs {
public:
    /// Who writes the file: the one instance that holds the data folder, or a reader that must
    /// leave the file and its temporary files alone (a second instance of the game).
    enum class Access { owner, readOnly };

    /// Opens the store at `file`, creating nothing until the first flush. A damaged file keeps
    /// every entry whose own check verifies; the damaged bytes are kept aside (`file` +
    /// ".corrupt-<n>"), what verified is written back at once, and one line is logged.
    explicit Prefs(std::filesystem::path file, Access access = Access::owner);

    bool HasKey(std::string_view key) const;
    /// The text entry, or `fallback` when absent or an integer entry.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    /// The integer entry, or `fallback` when absent or a text entry.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int32_t value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes the store to disk atomically. False (and one log line) when the disk refused, and
    /// always false for a read-only store. The entries stay in memory: the next flush writes them.
    bool Flush();
    /// Called after every flush that reached the disk (the browser then keeps the folder in
    /// its own storage).
    void SetOnFlushed(std::function<void()> onFlushed) { onFlushed_ = std::move(onFlushed); }

    const std::filesystem::path& file() const { return file_; }
    /// True when opening found a damaged file.
    bool openedCorrupt() const { return openedCorrupt_; }
    /// Entries kept from a damaged file because their own check verified.
    size_t salvagedEntries() const { return salvaged_; }
    /// True while the latest flush failed (a later successful one clears it).
    bool lastFlushFailed() const { return lastFlushFailed_; }
    /// Flushes that failed since the store was opened.
    int failedFlushes() const { return failedFlushes_; }
    bool readOnly() const { return access_ == Access::readOnly; }
    size_t size() const { return entries_.size(); }

    /// The on-disk text for a set of entries, and its parser (exposed for tests and fuzzing).
    using Entry = std::variant<int32_t, std::string>;
    using Map = std::map<std::string, Entry, std::less<>>;
    const Map& entries() const { return entries_; }
    static std::string Serialise(const Map& entries);
    /// The whole file, every check verifying (this format or the first one, which had only the
    /// file's checksum). False leaves `out` empty.
    static bool Parse(std::string_view text, Map& out);
    /// Every entry of a damaged file whose own check verifies. Files of the first format have no
    /// per-entry check, so nothing of them can be trusted once the file's checksum fails.
    static size_t Salvage(std::string_view text, Map& out);

private:
    std::filesystem::path file_;
    Access access_;
    Map entries_;
    bool openedCorrupt_ = false;
    size_t salvaged_ = 0;
    bool lastFlushFailed_ = false;
    int failedFlushes_ = 0;
    std::function<void()> onFlushed_;
};

} // namespace engine
