// The player's two-letter country code, saved as "CodeCountry" for the leaderboards: at once from
// the device's language, then, where the player allows location access, from the device's
// position through a reverse-geocoding request. The language table here also drives the game's
// automatic language choice.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/platform/Device.h"
#include "game/online/LocationService.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class GetCountryPlayer : public engine::Behaviour<GetCountryPlayer> {
public:
    /// The saved value that holds the code (through the saved-data layer, with its check copy).
    std::string nameVarCodeCountry = "CodeCountry";
    /// Geocoding service base address and key; empty: the installation's settings
    /// (LANEDASH_GEOCODE_URL, LANEDASH_GEOCODE_KEY; see GeocodeSettings.h).
    std::string geocodeUrl;
    std::string geocodeKey;
    /// The location service; null: the device's (with the LANEDASH_LOCATION setting on desktops).
    std::shared_ptr<LocationService> locationService;
    /// Waits of one game second for the location service to become ready. = 20
    int locationWaits = 20;

    /// System language → the code the server stores for its players. The odd ones ("HK" for Czech,
    /// "JR" for Greek, "FU" for Faroese, "BJ" for Bulgarian, "US" for Basque) are what the server
    /// already holds for such players, so they stay.
    static const std::map<engine::SystemLanguage, std::string_view> COUTRY_CODES;
    /// The code for `language`; "Null" (the undetermined language) for one not in the table.
    static std::string ToCountryCode(engine::SystemLanguage language);

    /// The country code in a reverse-geocoding reply (Google's XML form): the "short_name" of the
    /// first "result"'s address component whose "type" is "country". Nothing when the reply is
    /// not XML, its "status" is not "OK", there is no country component, or its short name is
    /// not two Latin letters.
    static std::optional<std::string> ReadCountryCode(std::string_view xml);
    /// The request address: base + "/maps/api/geocode/xml?latlng=<lat>,<lon>&sensor=true", and
    /// "&key=..." when a key is set.
    static std::string GeocodeAddress(std::string_view baseUrl, std::string_view key, engine::GeoPosition at);

    void OnEnable() override;

private:
    engine::Routine LocationRoutine();
    bool started_ = false;
};

/// The lookup's scene object: "GetCountryPlayer" under `parent` (the loading scene's root when null).
engine::GameObject* CreateGetCountryPlayer(engine::Transform* parent = nullptr);

} // namespace game
