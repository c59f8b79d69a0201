// Where the player-country lookup asks for reverse geocoding, and with which key. These are
// settings of the installation, never part of the code:
//   LANEDASH_GEOCODE_URL   base address of a service answering "/maps/api/geocode/xml" in Google's
//                          XML form (default https://maps.googleapis.com)
//   LANEDASH_GEOCODE_KEY   the service key, sent as "key"; none by default; never logged
//   LANEDASH_LOCATION      "latitude,longitude" in degrees: a position for desktops, which have no
//                          location service of their own (off when unset)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Device.h"

namespace game {

struct GeocodeSettings {
    std::string baseUrl = "https://maps.googleapis.com";
    std::string key;
    std::optional<engine::GeoPosition> location;

    static GeocodeSettings FromEnvironment();
    /// "52.52,13.405" (spaces allowed around the numbers); nothing for anything else, or for a
    /// latitude outside ±90 or a longitude outside ±180.
    static std::optional<engine::GeoPosition> ParseLocation(std::string_view text);
};

} // namespace game
