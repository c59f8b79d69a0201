// The preference store's file: any bytes parse or are refused, salvage keeps only entries that
// verify, and what is kept writes back to a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Prefs::Map parsed, salvaged, again;
    if (engine::Prefs::Parse(text, parsed)) {
        if (!engine::Prefs::Parse(engine::Prefs::Serialise(parsed), again) || again != parsed) std::abort();
    }
    engine::Prefs::Salvage(text, salvaged);
    if (!engine::Prefs::Parse(engine::Prefs::Serialise(salvaged), again) || again != salvaged) std::abort();
    return 0;
}
