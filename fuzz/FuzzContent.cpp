// Content files (segments, scenes, characters) may come from another folder or a mod: any bytes
// give a catalogue with problem lines, in bounded time and memory. The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/runner/CharacterCatalogue.h"
#include "game/world/TrackContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    game::TrackCatalogue track;
    switch (data[0] % 3) {
    case 0:
        game::ParseSegmentsFile(text, "segments/fuzz.json", track);
        break;
    case 1:
        game::ParseScenesFile(text, "scenes/fuzz.json", track);
        break;
    default:
        (void)game::ParseCharacterCatalogue(text);
        break;
    }
    return 0;
}
