// The device's location service as the player-country lookup sees it: started, initialising for a
// while, then running with a last known position or failed. The desktop one reads the device's
// configured position (or the LANEDASH_LOCATION setting) and is ready at once.
#pragma once

#include <optional>

#include "engine/platform/Device.h"

namespace game {

class LocationService {
public:
    enum class Status { stopped, initializing, running, failed };

    virtual ~LocationService() = default;
    /// Whether the player lets the game use the location at all.
    virtual bool isEnabledByUser() const = 0;
    virtual void Start() = 0;
    virtual Status status() const = 0;
    /// The last known position; meaningful while `running`.
    virtual engine::GeoPosition lastData() const = 0;
    virtual void Stop() = 0;
};

/// The platform's service: enabled when the device has a position or `setting` gives one.
class DeviceLocationService final : public LocationService {
public:
    DeviceLocationService(const engine::Device& device, std::optional<engine::GeoPosition> setting);
    bool isEnabledByUser() const override { return position_.has_value(); }
    void Start() override { status_ = position_ ? Status::running : Status::failed; }
    Status status() const override { return status_; }
    engine::GeoPosition lastData() const override { return position_.value_or(engine::GeoPosition{}); }
    void Stop() override { status_ = Status::stopped; }

private:
    std::optional<engine::GeoPosition> position_;
    Status status_ = Status::stopped;
};

} // namespace game
