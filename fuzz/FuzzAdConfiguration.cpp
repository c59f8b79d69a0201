// A channel's ad configuration is a data file that can be edited by hand or damaged on disk: any
// bytes give a configuration of that channel with problem lines, or nothing, and every placement
// entry made from its records keeps to the ranges the ad manager relies on. The first byte picks
// the channel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/AdData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto channel = static_cast<game::TavoType::Channel>(data[0] % 8);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> problems;
    const std::optional<game::AdConfiguration> config = game::ParseAdConfiguration(text, channel, problems);
    if (!config) {
        if (problems.empty()) std::abort(); // a refused file always says why
        return 0;
    }
    if (config->settings.channel != channel || !(config->settings.setBannerIntervalTime >= 1)) std::abort();
    for (const game::AdData& r : config->records) {
        if (r.channel != channel || r.param <= 0 || r.interval < 0 || r.CDTime < 0 || r.delayTime < 0 ||
            r.refreshTime < 0 || (r.isRefresh && r.refreshTime < 1))
            std::abort();
        for (int type : {0, 1}) {
            const game::TavoShowAD entry = game::CreateTavoShowAD(r, type);
            const auto kind = static_cast<int32_t>(entry.showAdType);
            if (entry.param != r.param || entry.isClose != (type == 0) || kind < 0 ||
                kind > static_cast<int32_t>(game::TavoType::ShowAdType::closeFallsPatch))
                std::abort();
        }
    }
    return 0;
}
