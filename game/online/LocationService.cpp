// The desktop location service: a configured position, ready as soon as it is asked for.
#include "game/online/LocationService.h"

namespace game {

DeviceLocationService::DeviceLocationService(const engine::Device& device,
                                             std::optional<engine::GeoPosition> setting)
    : position_(device.LocationEnabled() ? device.Location() : setting) {}

} // namespace game
