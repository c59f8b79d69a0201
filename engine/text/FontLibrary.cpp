// Reading the font manifest.
#include "engine/text/FontLibrary.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"

namespace engine {

namespace {
// A text field of an object, or "" when it is absent or of another type.
std::string TextField(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

// Works in two passes over the fonts, then reads the languages. The old contents are cleared
// first, so a failed load leaves the library empty rather than with the previous manifest's fonts.
bool FontLibrary::Load(std::string_view manifestPath) {
    fonts_.clear();
    languages_.clear();
    auto text = ReadAssetText(manifestPath);
    if (!text) {
        LOG_WARN("fonts: cannot read %s", std::string(manifestPath).c_str());
        return false;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check catches.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("fonts") || !doc.at("fonts").is_object()) {
        LOG_WARN("fonts: %s is not a font manifest", std::string(manifestPath).c_str());
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(manifestPath).parent_path();
    const nlohmann::json& fonts = doc.at("fonts");
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        const nlohmann::json& entry = it.value();
        const std::string file = entry.is_object() ? TextField(entry, "file") : std::string();
        if (file.empty()) {
            LOG_WARN("fonts: entry %s has no file", it.key().c_str());
            continue;
        }
        // File names are relative to the manifest's own folder. A font that fails is simply not
        // added, and Get then returns null for its name.
        if (FontRef font = Font::Load((folder / file).string())) fonts_[it.key()] = font;
    }
    // Fallbacks are linked only after every font has been loaded, because an entry may name one
    // that comes later in the manifest.
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        auto font = fonts_.find(it.key());
        auto list = it.value().find("fallbacks");
        if (font == fonts_.end() || list == it.value().end() || !list->is_array()) continue;
        std::vector<FontRef> fallbacks;
        // The manifest's order is kept, as it is the search order. Unknown names are dropped, and
        // so is the font itself, even under a second name that shares the same loaded file.
        for (const auto& name : *list)
            if (name.is_string())
                if (FontRef f = Get(name.get<std::string>()); f && f != font->second) fallbacks.push_back(f);
        font->second->SetFallbacks(std::move(fallbacks));
    }
    if (auto list = doc.find("languages"); list != doc.end() && list->is_array()) {
        for (const auto& lang : *list) {
            if (!lang.is_object()) continue;
            Language l;
            l.code = TextField(lang, "code");
            l.a = Get(TextField(lang, "a"));
            l.b = Get(TextField(lang, "b"));
            // A language is added even when a font is null, since its position in the list is the
            // index callers use.
            languages_.push_back(std::move(l));
        }
    }
    return true;
}

FontRef FontLibrary::Get(std::string_view name) const {
    auto it = fonts_.find(name);
    return it == fonts_.end() ? nullptr : it->second;
}

const std::string& FontLibrary::languageCode(int language) const {
    // The result is a reference, so the out-of-range case needs a string that outlives the call.
    static const std::string none;
    return language >= 0 && language < languageCount() ? languages_[language].code : none;
}

int FontLibrary::FindLanguage(std::string_view code) const {
    // If a code is listed twice, the first one wins.
    for (int i = 0; i < languageCount(); ++i)
        if (languages_[i].code == code) return i;
    return -1;
}

FontRef FontLibrary::TitleFont(int language) const {
    return language >= 0 && language < languageCount() ? languages_[language].a : nullptr;
}

FontRef FontLibrary::BodyFont(int language) const {
    return language >= 0 && language < languageCount() ? languages_[language].b : nullptr;
}

} // namespace engine
