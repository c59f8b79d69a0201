// Start-up of the ad layer: which channel this run uses, its configuration, and the one ad manager.
//
// The channel is the build's (`LANEDASH_AD_CHANNEL`, NONE by default). The environment can change
// it for a run: `LANEDASH_ADS=sim` plays the Android ad library with the desktop simulator on the
// channel `LANEDASH_ADS_CHANNEL` (OPPO when unset, or the build's when it has one);
// `LANEDASH_ADS=off` runs without adverts.
#pragma once

#include <optional>
#include <string>

#include "game/ads/AdData.h"

namespace engine {
class Engine;
}

namespace game {

class TavoAdManager;

struct AdSetup {
    TavoType::Channel channel = TavoType::Channel::NONE;
    bool simulator = false;
};

/// The setup the environment and the build ask for.
AdSetup ChooseAdSetup();

struct TavoInit {
    /// Makes the ad manager (with its bridge and tools object) unless one exists; with a simulator
    /// setup, also the desktop ad simulator. The channel NONE, and a channel whose configuration is
    /// missing or damaged (said once, as a warning), make only the tools object and no manager:
    /// the facade then completes every request at once.
    static TavoAdManager* AdManageInit(engine::Engine& engine, const AdSetup& setup);
    /// The same with a configuration given (tests).
    static TavoAdManager* AdManageInit(engine::Engine& engine, AdConfiguration configuration);
};

} // namespace game
