// Sound manifest reading.
#include "engine/audio/SoundBank.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Assets.h"

namespace engine {

namespace {

// Manifest entries name files beside the manifest; anything that could climb out of that folder
// is refused rather than followed.
bool PlainFileName(const std::string& file) {
    if (file.empty() || file.size() > 128) return false;
    // Separators and colons fail this test, so no folder or drive can be named. The cast matters
    // because `isalnum` is undefined for negative values.
    for (char c : file)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
    // Single dots are needed for extensions, so a double one is refused separately, even inside a
    // name such as "a..b.wav".
    return file.find("..") == std::string::npos;
}

// A field of the wrong type reads as its default: `json::value` would throw instead.
std::string TextField(const nlohmann::json& item, const char* key) {
    // A missing key and a wrong type both end as "", which the loader then refuses for either
    // field.
    auto it = item.find(key);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}
bool FlagField(const nlohmann::json& item, const char* key) {
    auto it = item.find(key);
    return it != item.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

SoundBank SoundBank::Load(std::string_view manifest, std::string_view namePrefix) {
    std::optional<std::string> text = ReadAssetText(manifest);
    if (!text) {
        // The view need not end in a null character, so its length is passed along with it.
        LOG_WARN("sound manifest %.*s not found: playing without sounds", static_cast<int>(manifest.size()),
                 manifest.data());
        return {};
    }
    return FromManifest(*text, AssetPath(manifest).parent_path(), namePrefix);
}

SoundBank SoundBank::FromManifest(std::string_view text, const std::filesystem::path& folder,
                                  std::string_view namePrefix) {
    SoundBank bank;
    // With exceptions turned off, bad text yields a discarded value. The tests below run in order:
    // `contains` must pass before `doc["clips"]` is looked up.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
        LOG_WARN("sound manifest in %s is malformed: playing without sounds", folder.string().c_str());
        return bank;
    }
    for (const nlohmann::json& item : doc["clips"]) {
        if (!item.is_object()) continue;
        Entry e;
        e.name = TextField(item, "name");
        e.file = TextField(item, "file");
        e.loop = FlagField(item, "loop");
        // Tested before the checks below, so entries outside the prefix are dropped without a
        // warning. An empty prefix matches every name.
        if (!std::string_view(e.name).starts_with(namePrefix)) continue;
        // On a duplicate name the first entry wins, even if its file failed to load.
        if (e.name.empty() || !PlainFileName(e.file) || bank.Find(e.name)) {
            LOG_WARN("sound manifest entry \"%s\" skipped", e.name.c_str());
            continue;
        }
        // A failed load still adds the entry with a null clip, so `Find` returns it while `Get`
        // gives null.
        e.clip = LoadWav(folder / e.file, e.name);
        bank.entries_.push_back(std::move(e));
    }
    return bank;
}

const SoundBank::Entry* SoundBank::Find(std::string_view name) const {
    // The returned pointer points into `entries_` and lasts only as long as that vector is neither
    // changed nor destroyed.
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

AudioClipRef SoundBank::Get(std::string_view name) const {
    const Entry* e = Find(name);
    return e ? e->clip : nullptr;
}

} // namespace engine
