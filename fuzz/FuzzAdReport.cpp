// Ad reports come from the host activity's ad library as JSON text: any bytes give a record whose
// type and param are short texts, or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/ads/TavoBridge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    const std::optional<game::CallBackInfo> info = game::CallBackInfo::Parse(json);
    if (!info) return 0;
    // A record is only ever read from a bounded report, and its two keys stay short.
    if (size > game::TavoBridge::kMaxReportBytes || info->type.size() > 64 || info->param.size() > 64 ||
        info->msg.size() > size)
        std::abort();
    return 0;
}
