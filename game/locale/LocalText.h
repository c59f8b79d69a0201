// One text of the game in its eleven languages, and a list of such texts (the nested keys).
// Reading a text builds the language table on first use, so no caller has to remember to load it.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace game {

inline constexpr int kLanguageCount = 11;
/// Chinese: the language of the fixed page labels and the default choice.
inline constexpr int kDefaultLanguage = 9;

class LocalText {
public:
    /// The text in `language` (0..10). Any other index reads the default language's text, so a
    /// stale or hand-edited index can never read outside the table.
    const std::string& operator[](int language) const;
    int size() const { return kLanguageCount; }

    std::array<std::string, kLanguageCount> texts; ///< in the game's language order
};

class LocalTextList {
public:
    /// Item `item` (in the order of the things it describes); an item past the end reads as a
    /// text that is empty in every language.
    const LocalText& operator[](int item) const;
    int size() const;

    std::vector<LocalText> items;
};

} // namespace game
