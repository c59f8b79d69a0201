// Names of the ad channels.
#include "game/ads/TavoType.h"

namespace game {

const char* TavoType::ChannelName(Channel channel) {
    switch (channel) {
    case Channel::NONE:
        return "NONE";
    case Channel::OPPO:
        return "OPPO";
    case Channel::VIVO:
        return "VIVO";
    case Channel::XIAOMI:
        return "XIAOMI";
    case Channel::HUAWEI:
        return "HUAWEI";
    case Channel::TOPON:
        return "TOPON";
    case Channel::P_233:
        return "P_233";
    case Channel::P_4399:
        return "P_4399";
    }
    return "";
}

} // namespace game
