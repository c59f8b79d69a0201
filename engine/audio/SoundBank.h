// The game's sound set: the clips a manifest (sounds/sounds.json by default) lists by name, each
// loaded from a WAV file beside the manifest and named after its manifest entry.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundBank {
public:
    struct Entry {
        std::string name;  ///< the clip's name, as the game refers to it
        std::string file;  ///< file name relative to the manifest's folder
        bool loop = false; ///< made to loop seamlessly (music)
        AudioClipRef clip; ///< null when the file could not be loaded
    };

    /// Reads a manifest through the asset lookup (`AssetPath`) and loads every clip it lists. An
    /// unreadable or malformed manifest gives an empty bank, a bad sound file a missing clip; each
    /// says so once in the log. With a `namePrefix`, only the clips whose names start with it
    /// are loaded (a page that needs a few clips of the set reads just those).
    static SoundBank Load(std::string_view manifest = "sounds/sounds.json", std::string_view namePrefix = {});
    /// The same from manifest text, with sound files looked up in `folder`.
    static SoundBank FromManifest(std::string_view text, const std::filesystem::path& folder,
                                  std::string_view namePrefix = {});

    /// The named clip, or null when the bank has none (or its file was bad).
    AudioClipRef Get(std::string_view name) const;
    const Entry* Find(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace engine
