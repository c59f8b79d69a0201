// The saved game as one file the player keeps: every verified entry of the store, written out
// without its check copy (those are bound to this device) and enciphered again under the importing
// device's key. The file checks itself entry by entry and as a whole, so a truncated or edited
// file is refused before anything saved is touched.
//
//   lanedash-save <format>\n
//   <the entries in the preference store's own checked format; a key "c:K" is an entry that
//    carries a check copy, "p:K" one that does not>
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace game {

enum class ImportResult {
    ok,
    missing,  ///< no such file, or it cannot be read
    notOurs,  ///< not a saved game of this game (or larger than any save could be)
    damaged,  ///< ours, but empty, truncated or edited
    newer,    ///< written by a later version of the format
    readOnly, ///< another instance holds the data folder
};

/// The reason in a few words, for the log.
std::string_view ImportResultText(ImportResult result);

namespace savefile {

inline constexpr int kFormat = 1;
/// No saved game comes near this; a larger file is refused unread.
inline constexpr std::uintmax_t kMaxBytes = 1u << 20;

/// The store's verified entries in the file's form.
std::string ExportText();
/// Writes `ExportText()` to `file` (replaced whole, never torn); false with the reason in `error`.
bool ExportTo(const std::filesystem::path& file, std::string& error);
/// Checks `text` whole, then replaces every entry of the store with it (the store's own device
/// identifier kept) in one flush. Anything but `ok` leaves the store as it was.
ImportResult ImportText(std::string_view text);
/// `ImportText` of the file's contents.
ImportResult ImportFrom(const std::filesystem::path& file);
/// Where the settings' buttons write and read the file: the home folder when there is one,
/// otherwise the data folder.
std::filesystem::path DefaultFile();

} // namespace savefile

} // namespace game
