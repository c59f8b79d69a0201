// The ad layer's shared enumerations. Values are fixed: they travel to the Android side and sit in
// the ad configuration files.
#pragma once

#include <cstdint>

namespace game {

struct TavoType {
    /// The Android store or ad network build the game is packaged for.
    enum class Channel : int32_t {
        NONE = 0, ///< no ad network: every request completes at once
        OPPO = 1,
        VIVO = 2,
        XIAOMI = 3,
        HUAWEI = 4,
        TOPON = 5,
        P_233 = 6,
        P_4399 = 7,
    };
    /// "NONE", "OPPO", ... (the folder names of the per-channel ad configuration); "" for a value
    /// outside the enumeration.
    static const char* ChannelName(Channel channel);
};

} // namespace game
