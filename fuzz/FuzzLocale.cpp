// The translators' text table: any bytes give the rows that are sound and a list of problems.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/locale/LocaleTableFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::array<std::string, game::kLanguageCount> codes = {"EN", "RU", "FR", "DE", "ES", "PT",
                                                                        "SA", "JP", "KR", "CN", "VN"};
    const game::LocaleTableFile table =
        game::LocaleTableFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), codes);
    for (const auto& row : table.rows)
        if (row.key.empty()) std::abort();
    return 0;
}
