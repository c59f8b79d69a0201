// The translators' file of the language table (assets/locale/texts.json), read into plain rows.
// Reading never fails as a whole: whatever is wrong is listed, and every sound row is kept.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/locale/LocalText.h"

namespace game {

struct LocaleTableFile {
    static constexpr int kVersion = 1;

    struct Row {
        std::string key;
        int item = -1; ///< nested keys: the item index; simple keys: -1
        std::array<std::string, kLanguageCount> texts;
    };
    std::vector<Row> rows;
    std::vector<std::string> problems;

    /// `languageCodes` is the game's language order; the file must list exactly these.
    static LocaleTableFile Parse(std::string_view json,
                                 const std::array<std::string, kLanguageCount>& languageCodes);
};

} // namespace game
