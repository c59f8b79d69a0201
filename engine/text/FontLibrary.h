// The game's fonts as the font manifest (assets/fonts/fonts.json) lists them: each font by name
// with its fallbacks, and per language, in the game's order, a title font (A) and a body font (B).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Font.h"

namespace engine {

class FontLibrary {
public:
    /// Reads the manifest at `manifestPath` (relative to the assets folder) and loads every font
    /// it lists, then links the fallbacks. False when the manifest is missing or malformed; a
    /// font that fails to load is left out with a warning and languages using it get null.
    bool Load(std::string_view manifestPath = "fonts/fonts.json");

    /// A font by its manifest name, or null.
    FontRef Get(std::string_view name) const;
    const std::map<std::string, FontRef, std::less<>>& fonts() const { return fonts_; }

    int languageCount() const { return static_cast<int>(languages_.size()); }
    /// The language's code ("EN", "SA"...), or "" out of range.
    const std::string& languageCode(int language) const;
    /// Index of a language code, or -1.
    int FindLanguage(std::string_view code) const;
    /// The language's font A (titles, labels, values) or B (longer body texts); null out of range.
    FontRef TitleFont(int language) const;
    FontRef BodyFont(int language) const;

private:
    struct Language {
        std::string code;
        FontRef a, b;
    };
    std::map<std::string, FontRef, std::less<>> fonts_;
    std::vector<Language> languages_;
};

} // namespace engine
