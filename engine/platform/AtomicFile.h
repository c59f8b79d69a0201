// Whole-file replacement that a crash or power loss can never tear: the data goes to a temporary
// file named after this process, is synced, renamed over the target, and the folder is synced so
// that the rename itself survives.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Replaces `file` with `data`. False, with the reason in `error`, when any step failed; the old
/// file is then untouched and the temporary file removed.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data, std::string& error);

/// The temporary file `WriteFileAtomically` uses for `file` in this process.
std::filesystem::path TemporaryFileFor(const std::filesystem::path& file);

/// Removes temporary files of `file` left by processes that no longer run. A live process's
/// temporary file (another instance in the middle of a save) is never touched.
void RemoveStaleTemporaryFiles(const std::filesystem::path& file);

/// CRC-32 (IEEE), as zlib and PNG compute it.
uint32_t Crc32(std::string_view data);

} // namespace engine
