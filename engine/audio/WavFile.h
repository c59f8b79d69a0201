// WAV files: 16-bit PCM, mono or stereo, read into clips and written from them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Decodes a whole WAV file held in memory. Accepts 16-bit PCM (plain or extensible format) with
/// one or two channels; anything else, and any truncated or inconsistent file, gives null.
/// `why`, when given, receives the reason for a null result.
AudioClipRef ParseWav(std::span<const uint8_t> bytes, std::string name, std::string* why = nullptr);

/// Reads and decodes a WAV file; null (with one warning in the log) when it cannot be read or is
/// not a file `ParseWav` accepts. The clip is named `name`, or after the file's stem when empty.
AudioClipRef LoadWav(const std::filesystem::path& path, std::string name = {});

/// The clip as a canonical 44-byte-header WAV file (16-bit PCM).
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

} // namespace engine
