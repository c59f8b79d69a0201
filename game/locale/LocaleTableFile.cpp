// Reading the translators' JSON file. A row is kept only when it has a text for each of the
// eleven languages and nothing else, so a half-translated row shows up as a problem, not as a
// silent empty text on somebody's screen.
#include "game/locale/LocaleTableFile.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

// Turns the JSON text into checked rows plus a list of readable problems, without throwing on
// malformed input. Parse checks the document from the outside in: a root that is no object, or
// texts that are no list, ends it with no rows, while a wrong version or language list is only
// noted and the rows are still read. Each row is then accepted whole or dropped with one problem,
// which RowName labels with its zero-based index and, if readable, its key.
std::string RowName(const nlohmann::json& row, size_t index) {
    std::string name = "row " + std::to_string(index);
    if (auto k = row.find("key"); k != row.end() && k->is_string())
        name += " (" + k->get<std::string>() + ")";
    return name;
}

} // namespace

LocaleTableFile LocaleTableFile::Parse(std::string_view json,
                                       const std::array<std::string, kLanguageCount>& codes) {
    LocaleTableFile out;
    // With exceptions off, a syntax error yields a discarded value, which the next check catches.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        out.problems.push_back("the file is not a JSON object");
        return out;
    }
    if (auto v = doc.find("version");
        v == doc.end() || !v->is_number_integer() || v->get<int64_t>() != kVersion)
        out.problems.push_back("version is not " + std::to_string(kVersion));

    auto languages = doc.find("languages");
    bool languagesOk = languages != doc.end() && languages->is_array() && languages->size() == codes.size();
    // The size was compared first, so indexing is in range; the loop stops at the first code that
    // differs. Order counts because texts are stored by index.
    for (size_t i = 0; languagesOk && i < codes.size(); ++i)
        languagesOk = (*languages)[i].is_string() && (*languages)[i].get<std::string>() == codes[i];
    if (!languagesOk) out.problems.push_back("languages must be exactly the game's eleven codes in order");

    auto texts = doc.find("texts");
    if (texts == doc.end() || !texts->is_array()) {
        out.problems.push_back("texts is not a list");
        return out;
    }
    for (size_t index = 0; index < texts->size(); ++index) {
        const nlohmann::json& row = (*texts)[index];
        if (!row.is_object()) {
            out.problems.push_back("row " + std::to_string(index) + " is not an object");
            continue;
        }
        Row r;
        std::string problem;
        int found = 0;
        // Stops at the first problem, so a row with several faults reports one. The library's
        // default object iterates in sorted key order, not file order.
        for (auto it = row.begin(); it != row.end() && problem.empty(); ++it) {
            const std::string& field = it.key();
            if (field == "key") {
                if (!it->is_string() || it->get<std::string>().empty())
                    problem = "has no key name";
                else
                    r.key = it->get<std::string>();
                continue;
            }
            if (field == "item") {
                // The type is tested before the value is read; 0 and 1000 are both accepted.
                if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1000)
                    problem = "has an item that is not a small whole number";
                else
                    r.item = static_cast<int>(it->get<int64_t>());
                continue;
            }
            int language = -1;
            for (int i = 0; i < kLanguageCount; ++i)
                if (codes[i] == field) language = i;
            if (language < 0) {
                problem = "has an unknown field \"" + field + "\"";
            } else if (!it->is_string() || it->get<std::string>().empty()) {
                problem = "has an empty " + field + " text";
            } else {
                r.texts[language] = it->get<std::string>();
                // Counts distinct languages, since a parsed object holds each field name once.
                ++found;
            }
        }
        // Catches a row with no key field at all, which the loop never sees.
        if (problem.empty() && r.key.empty()) problem = "has no key name";
        // A row lacking one language gives, for example, "row 3 (menuOn) has 10 texts instead of
        // 11".
        if (problem.empty() && found != kLanguageCount)
            problem = "has " + std::to_string(found) + " texts instead of " + std::to_string(kLanguageCount);
        if (!problem.empty()) {
            out.problems.push_back(RowName(row, index) + " " + problem);
            continue;
        }
        out.rows.push_back(std::move(r));
    }
    return out;
}

} // namespace game
