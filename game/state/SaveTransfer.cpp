// The saved game's export file.
#include "game/state/SaveTransfer.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "game/state/SaveLoadData.h"

namespace game {

// The switch has no default, so compilers can warn when a new result is left without a text.
std::string_view ImportResultText(ImportResult result) {
    switch (result) {
    case ImportResult::ok:
        return "imported";
    case ImportResult::missing:
        return "the file is missing or cannot be read";
    case ImportResult::notOurs:
        return "the file is not a saved game of this game";
    case ImportResult::damaged:
        return "the file is empty, truncated or edited";
    case ImportResult::newer:
        return "the file comes from a newer version";
    case ImportResult::readOnly:
        return "another instance holds the saved data";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

namespace savefile {

namespace {

// The trailing space is part of the mark, so the format number starts right after it.
constexpr std::string_view kMagic = "lanedash-save ";
constexpr std::string_view kCheckSuffix = "mh";
// Both tags must stay two characters long and differ in the first: ImportText strips either one by
// the length of kChecked and tells them apart by key[0].
constexpr std::string_view kChecked = "c:", kPlain = "p:";

// The length test comes first because substr would throw if the subtraction wrapped below zero.
bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

} // namespace

// Without a platform the result is still a well-formed header, followed by an empty map.
std::string ExportText() {
    engine::Platform* platform = engine::Platform::TryCurrent();
    engine::Prefs::Map out;
    if (platform) {
        const engine::Prefs::Map& entries = platform->prefs().entries();
        for (const auto& [name, entry] : entries) {
            // The identifier stays out of the file because check copies are enciphered under a key
            // taken from it, and the importing device has its own.
            if (name == engine::Platform::kIdentifierEntry) continue; // this device's, not the game's
            // A check copy goes with its entry (and is made again on import).
            if (EndsWith(name, kCheckSuffix) &&
                entries.count(std::string_view(name).substr(0, name.size() - kCheckSuffix.size())))
                continue;
            // Numbers are settled first, so the branches below deal with text. With "SaveCoin" and
            // "SaveCoinmh" both stored, the text goes out once as "c:SaveCoin"; a name ending in
            // "mh" with no matching entry is exported like any other.
            if (const int32_t* i = std::get_if<int32_t>(&entry)) {
                out.emplace(std::string(kPlain) + name, *i);
            } else if (entries.count(name + std::string(kCheckSuffix))) {
                // One that does not verify reads as missing in the game: it is not part of the save.
                if (std::string v = SaveLoadData::LoadData(name, true); !v.empty())
                    out.emplace(std::string(kChecked) + name, std::move(v));
            } else {
                out.emplace(std::string(kPlain) + name, std::get<std::string>(entry));
            }
        }
    }
    return std::string(kMagic) + std::to_string(kFormat) + "\n" + engine::Prefs::Serialise(out);
}

// A failure to create the folder is not reported here; the write that follows fails then and fills
// in the reason.
bool ExportTo(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return engine::WriteFileAtomically(file, ExportText(), error);
}

// Every check works on the text and a local map, so each refusal returns before the first change
// to the store.
ImportResult ImportText(std::string_view text) {
    if (text.empty()) return ImportResult::damaged;
    if (text.size() > kMaxBytes || text.substr(0, kMagic.size()) != kMagic) return ImportResult::notOurs;
    const size_t eol = text.find('\n');
    if (eol == std::string_view::npos) return ImportResult::damaged;
    int format = 0;
    const char* first = text.data() + kMagic.size();
    const auto [end, ec] = std::from_chars(first, text.data() + eol, format);
    // The number must fill the line up to the newline: "1x", "0" or a number too large for int is
    // notOurs, while 2 passes here and is newer.
    if (ec != std::errc() || end != text.data() + eol || format < 1) return ImportResult::notOurs;
    // Decided before the body is parsed, since a later format may lay out its entries differently
    // and would wrongly be called damaged.
    if (format > kFormat) return ImportResult::newer;

    engine::Prefs::Map entries;
    if (!engine::Prefs::Parse(text.substr(eol + 1), entries)) return ImportResult::damaged;
    for (const auto& [key, value] : entries) {
        const std::string_view k(key);
        const bool checked = k.substr(0, kChecked.size()) == kChecked;
        if (!checked && k.substr(0, kPlain.size()) != kPlain) return ImportResult::damaged;
        // A key that is only its tag has no name to store under, and a checked entry must be text
        // because SaveData takes text.
        if (k.size() == kChecked.size() || (checked && !std::holds_alternative<std::string>(value)))
            return ImportResult::damaged;
    }

    engine::Platform* platform = engine::Platform::TryCurrent();
    if (!platform) return ImportResult::missing;
    if (platform->prefs().readOnly()) return ImportResult::readOnly;
    engine::Prefs& prefs = platform->prefs();
    // Copied out before DeleteAll removes it, then put back first.
    const std::string identifier = prefs.GetString(engine::Platform::kIdentifierEntry);
    {
        // The inner block ends the batch, and with it the deferred flush, before ok is returned.
        SaveLoadData::Batch whole; // on disk as one change
        prefs.DeleteAll();
        if (!identifier.empty()) prefs.SetString(engine::Platform::kIdentifierEntry, identifier);
        for (const auto& [key, value] : entries) {
            // "c:SaveCoin" becomes "SaveCoin"; the tag then decides whether SaveData writes a new
            // check copy under this device's key.
            const std::string_view name = std::string_view(key).substr(kChecked.size());
            // An identifier listed in the file must not replace the one just restored.
            if (name == engine::Platform::kIdentifierEntry) continue;
            if (const int32_t* i = std::get_if<int32_t>(&value))
                prefs.SetInt(name, *i);
            else
                SaveLoadData::SaveData(name, std::get<std::string>(value), key[0] == 'c');
        }
    }
    return ImportResult::ok;
}

// The size is checked before opening, so an oversized file is never loaded into memory.
ImportResult ImportFrom(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return ImportResult::missing;
    if (size > kMaxBytes) return ImportResult::notOurs;
    // Binary mode keeps line ends as they are in the file; a carriage return after the format
    // number would make it notOurs.
    std::ifstream in(file, std::ios::binary);
    if (!in) return ImportResult::missing;
    std::stringstream text;
    // An empty file leaves the text empty, which ImportText reports as damaged.
    text << in.rdbuf();
    return ImportText(text.str());
}

// Falls back from the home folder to the data folder, then to the bare name in the working
// directory.
std::filesystem::path DefaultFile() {
    constexpr const char* kName = "lanedash-save.txt";
    if (const char* home = std::getenv("HOME"); home && *home) {
        std::error_code ec;
        // With the error code passed in, a path that cannot be examined yields false instead of
        // throwing.
        if (std::filesystem::is_directory(home, ec)) return std::filesystem::path(home) / kName;
    }
    if (engine::Platform* platform = engine::Platform::TryCurrent()) return platform->dataDir() / kName;
    return kName;
}

} // namespace savefile

} // namespace game
