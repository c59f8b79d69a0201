// The reverse-geocoding reply comes from a public service: any bytes give a two-letter country
// code or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/online/GetCountryPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    if (std::optional<std::string> code = game::GetCountryPlayer::ReadCountryCode(xml))
        if (code->size() != 2 || (*code)[0] < 'A' || (*code)[0] > 'Z' || (*code)[1] < 'A' || (*code)[1] > 'Z')
            std::abort();
    return 0;
}
