// The publisher's remote switch settings, as the ad tools' switch request returns them.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct HttpData {
    std::string show_blank, id, product_name;
    std::string switch_; ///< the reply's "switch" (a reserved word in C++)
    std::string time_switch;
    float rate = 0;
    std::string show_rate, show_limit, area;
    int32_t is_free = 0;
    std::string is_hide, interval, close_count, ad_switch, ad_area;
};

struct HttpRes {
    int32_t code = 0;
    HttpData data;
    std::string error;
};

} // namespace game
