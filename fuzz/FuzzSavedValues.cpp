// Saved values are read back from a file anyone can edit: the number readers, the list splitter
// and the check-copy cipher take any text, and the cipher round-trips every value made of its
// alphabet under any key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/state/SaveLoadData.h"
#include "game/state/SavedValues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    // The first line is the key, the rest the value.
    const size_t nl = all.find('\n');
    const std::string_view key = nl == std::string_view::npos ? std::string_view() : all.substr(0, nl);
    const std::string_view value = nl == std::string_view::npos ? all : all.substr(nl + 1);
    (void)game::saved::ParseInt(value);
    (void)game::saved::ParseThousandths(value);
    (void)game::saved::Split(value);
    const std::string check = game::SaveLoadData::MaHoaVigenere(value, key);
    (void)game::SaveLoadData::GiaiMaVigenere(value, key);
    std::string inAlphabet;
    for (char c : value)
        if (game::SaveLoadData::IndexOf(c) >= 0) inAlphabet += c;
    // Only a value made wholly of the alphabet can match its check copy.
    if (inAlphabet.size() == value.size() && game::SaveLoadData::GiaiMaVigenere(check, key) != value)
        std::abort();
    return 0;
}
