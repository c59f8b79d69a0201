// The player's country: the language-based code at start-up, then the geocoded one.
//
// [SECTION] Language table   [SECTION] Geocoding reply   [SECTION] Start-up and location routine
#include "game/online/GetCountryPlayer.h"

#include <pugixml.hpp>

#include "engine/core/Engine.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Platform.h"
#include "engine/platform/http/WebClient.h"
#include "game/online/GeocodeSettings.h"
#include "game/state/SaveLoadData.h"

namespace game {

//-----------------------------------------------------------------------------
// [SECTION] Language table
//-----------------------------------------------------------------------------

const std::map<engine::SystemLanguage, std::string_view> GetCountryPlayer::COUTRY_CODES = [] {
    using L = engine::SystemLanguage;
    // The views point at string literals, which live as long as the program; an entry made from a
    // temporary string would dangle. The code for Unknown is the same "Null" that ToCountryCode
    // gives for a language without an entry.
    return std::map<L, std::string_view>{
        {L::Afrikaans, "ZA"},
        {L::Arabic, "SA"},
        {L::Basque, "US"},
        {L::Belarusian, "BY"},
        {L::Bulgarian, "BJ"},
        {L::Catalan, "ES"},
        {L::Chinese, "CN"},
        {L::Czech, "HK"},
        {L::Danish, "DK"},
        {L::Dutch, "BE"},
        {L::English, "US"},
        {L::Estonian, "EE"},
        {L::Faroese, "FU"},
        {L::Finnish, "FI"},
        {L::French, "FR"},
        {L::German, "DE"},
        {L::Greek, "JR"},
        {L::Hebrew, "IL"},
        {L::Hungarian, "HU"},
        {L::Icelandic, "IS"},
        {L::Indonesian, "ID"},
        {L::Italian, "IT"},
        {L::Japanese, "JP"},
        {L::Korean, "KR"},
        {L::Latvian, "LV"},
        {L::Lithuanian, "LT"},
        {L::Norwegian, "NO"},
        {L::Polish, "PL"},
        {L::Portuguese, "PT"},
        {L::Romanian, "RO"},
        {L::Russian, "RU"},
        {L::SerboCroatian, "SP"},
        {L::Slovak, "SK"},
        {L::Slovenian, "SI"},
        {L::Spanish, "ES"},
        {L::Swedish, "SE"},
        {L::Thai, "TH"},
        {L::Turkish, "TR"},
        {L::Ukrainian, "UA"},
        {L::Vietnamese, "VN"},
        {L::ChineseSimplified, "CN"},
        {L::ChineseTraditional, "CN"},
        {L::Unknown, "Null"},
    };
}();

std::string GetCountryPlayer::ToCountryCode(engine::SystemLanguage language) {
    auto it = COUTRY_CODES.find(language);
    return std::string(it == COUTRY_CODES.end() ? "Null" : it->second);
}

//-----------------------------------------------------------------------------
// [SECTION] Geocoding reply
//-----------------------------------------------------------------------------

namespace {

// Searches the whole tree below `root`, not just its children, and gives the first match. With no
// match the node is null, and pugixml reads a null node as having no children and empty text, so
// callers may go on using it.
pugi::xml_node FirstElementNamed(const pugi::xml_node& root, const char* name) {
    return root.find_node([name](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && std::string_view(n.name()) == name;
    });
}

// Compares against plain ASCII ranges, so the outcome does not depend on the locale.
bool IsCountryCode(std::string_view s) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return s.size() == 2 && letter(s[0]) && letter(s[1]);
}

std::string Number(double value) {
    return engine::ShortestNumberText(value);
}

} // namespace

// Checks the status, then walks the address components of the first result until one is marked as
// the country.
std::optional<std::string> GetCountryPlayer::ReadCountryCode(std::string_view xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
    pugi::xml_node status = FirstElementNamed(doc, "status");
    // In pugixml an element's text is held by a child node, and the element's own value is empty,
    // hence first_child() here and below.
    if (!status || std::string_view(status.first_child().value()) != "OK") return std::nullopt;
    pugi::xml_node result = FirstElementNamed(doc, "result");
    for (pugi::xml_node component : result.children("address_component")) {
        // The short name is taken per component: a country component without one must not
        // inherit the town's short name from the component before it.
        std::string candidate;
        // The fields are read to the end before the component is judged, because "type" may come
        // before or after "short_name" and may occur several times; one "country" among them is
        // enough.
        bool country = false;
        for (pugi::xml_node field : component.children()) {
            const std::string_view name = field.name();
            if (name == "short_name")
                candidate = field.first_child().value();
            else if (name == "type" && std::string_view(field.first_child().value()) == "country")
                country = true;
        }
        if (!country) continue;
        // The first country component decides: if its short name is missing or not two letters,
        // later components are not tried.
        if (!IsCountryCode(candidate)) return std::nullopt;
        // IsCountryCode has let through letters alone, so anything from 'a' upwards is lower case:
        // "de" becomes "DE".
        for (char& c : candidate) c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
        return candidate;
    }
    return std::nullopt;
}

std::string GetCountryPlayer::GeocodeAddress(std::string_view baseUrl, std::string_view key,
                                             engine::GeoPosition at) {
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.remove_suffix(1);
    std::string url(baseUrl);
    url +=
        "/maps/api/geocode/xml?latlng=" + Number(at.latitude) + "," + Number(at.longitude) + "&sensor=true";
    // The key is encoded because a character such as '&' in it would otherwise start a new query
    // parameter.
    if (!key.empty()) url += "&key=" + engine::WebClient::UrlEncode(key);
    return url;
}

//-----------------------------------------------------------------------------
// [SECTION] Start-up and location routine
//-----------------------------------------------------------------------------

void GetCountryPlayer::OnEnable() {
    // Guards against a second run when the component is enabled again, which would send another
    // location request.
    if (started_) return;
    started_ = true;
    engine::Platform* platform = engine::Platform::TryCurrent();
    if (!platform) return;

    // The language code is written when nothing usable is saved. "Null" counts as nothing, so an
    // undetermined language is tried again at the next start, while a code geocoded in an earlier
    // session is not overwritten by the coarser language one.
    const std::string saved = SaveLoadData::LoadData(nameVarCodeCountry, true);
    if (saved.empty() || saved == "Null")
        SaveLoadData::SaveData(nameVarCodeCountry, ToCountryCode(platform->device().Language()), true);

    const GeocodeSettings settings = GeocodeSettings::FromEnvironment();
    // Values already set on the component win over the environment; the same holds for the
    // location service below.
    if (geocodeUrl.empty()) geocodeUrl = settings.baseUrl;
    if (geocodeKey.empty()) geocodeKey = settings.key;
    if (!locationService)
        locationService = std::make_shared<DeviceLocationService>(platform->device(), settings.location);
    if (locationService->isEnabledByUser()) StartRoutine(LocationRoutine());
}

// Waits for the location service, takes one position, asks for its country and saves the answer.
// Whichever step fails, the routine ends quietly and the code saved before stays.
engine::Routine GetCountryPlayer::LocationRoutine() {
    // A local reference keeps the service alive across the waits, even if the component's field is
    // replaced meanwhile.
    std::shared_ptr<LocationService> location = locationService;

    location->Start();
    // With the default of 20, the loop waits up to twenty game seconds, one at a time, and ends
    // sooner when the service leaves its initializing state.
    int maxWait = locationWaits;
    while (location->status() == LocationService::Status::initializing && maxWait >= 1) {
        co_await engine::WaitSeconds{1.0f};
        --maxWait;
    }
    // A service that became ready during the last wait is still given up: the budget decides.
    if (maxWait < 1 || location->status() == LocationService::Status::failed) {
        location->Stop();
        co_return;
    }
    // The position is copied out before the service is stopped, and the service does not run on
    // during the web request.
    const engine::GeoPosition at = location->lastData();
    location->Stop();

    engine::Platform* platform = engine::Platform::TryCurrent();
    engine::WebClient* web = platform ? platform->web() : nullptr;
    if (!web) co_return; // no web backend: the same as a failed request
    engine::WebRequestRef reply = web->Get(GeocodeAddress(geocodeUrl, geocodeKey, at));
    co_await engine::WaitForReply(reply);
    // The HTTP status is not looked at here; ReadCountryCode turns down a body whose own status is
    // not "OK".
    if (!reply->error().empty()) co_return;
    if (std::optional<std::string> code = ReadCountryCode(reply->text()))
        SaveLoadData::SaveData(nameVarCodeCountry, *code, true);
}

// The component starts with its default fields, so address, key and service are filled in by
// OnEnable.
engine::GameObject* CreateGetCountryPlayer(engine::Transform* parent) {
    engine::GameObject* object = engine::Engine::Current().CreateObject("GetCountryPlayer", parent);
    object->AddComponent<GetCountryPlayer>();
    return object;
}

} // namespace game
