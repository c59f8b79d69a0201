// Choosing the run's ad channel and making the ad manager.
#include "game/ads/TavoInit.h"

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "game/BuildSettings.h"
#include "game/ads/TavoAdManager.h"
#include "game/ads/TavoSimulator.h"
#include "game/ads/TavoTools.h"

namespace game {

// Start-up takes two steps: a setup is worked out from the build's channel and two environment
// variables, then turned into an ad manager or, failing that, the tools object alone. The overload
// taking a setup reads and parses the channel's configuration asset and passes a usable one to the
// overload taking a configuration, which builds the object. Both look for an existing manager
// first, so a repeated call returns it and ignores the new arguments.
AdSetup ChooseAdSetup() {
    AdSetup setup;
    const auto build = TavoType::ChannelFromName(build::kAdChannel);
    setup.channel = build.value_or(TavoType::Channel::NONE);
    const char* ads = std::getenv("LANEDASH_ADS");
    const std::string mode = ads ? ads : "";
    if (mode == "off") {
        setup.channel = TavoType::Channel::NONE;
    } else if (mode == "sim") {
        setup.simulator = true;
        const char* named = std::getenv("LANEDASH_ADS_CHANNEL");
        // An empty variable counts as unset. A build for VIVO in sim mode then stays on VIVO,
        // while a NONE build moves to OPPO, because on NONE no request would reach the simulator.
        if (named && *named) {
            const auto c = TavoType::ChannelFromName(named);
            if (!c) LOG_WARN("tavo:::LANEDASH_ADS_CHANNEL=%s is no channel; using OPPO", named);
            setup.channel = c.value_or(TavoType::Channel::OPPO);
        } else if (setup.channel == TavoType::Channel::NONE) {
            setup.channel = TavoType::Channel::OPPO;
        }
    } else if (!mode.empty()) {
        LOG_WARN("tavo:::LANEDASH_ADS=%s is not understood (sim or off)", mode.c_str());
    }
    return setup;
}

TavoAdManager* TavoInit::AdManageInit(engine::Engine& engine, AdConfiguration configuration) {
    if (auto* existing = engine.FindObjectOfType<TavoAdManager>(/*includeInactive=*/true)) return existing;
    engine.BeginBuild();
    auto* manager = engine.CreateObject(TavoAdManager::kObjectName)->AddComponent<TavoAdManager>();
    // Assigned before EndBuild, since the component starts with a default configuration.
    manager->configuration = std::move(configuration);
    engine.EndBuild();
    return manager;
}

TavoAdManager* TavoInit::AdManageInit(engine::Engine& engine, const AdSetup& setup) {
    if (auto* existing = engine.FindObjectOfType<TavoAdManager>(/*includeInactive=*/true)) return existing;
    // Keeps its defaults unless a read below succeeds, so the one test on its channel further down
    // covers both a NONE setup and a failed read.
    AdConfiguration config;
    if (setup.channel != TavoType::Channel::NONE) {
        const std::string path = AdConfigurationPath(setup.channel);
        std::vector<std::string> problems;
        std::optional<AdConfiguration> read;
        if (std::optional<std::string> text = engine::ReadAssetText(path))
            read = ParseAdConfiguration(*text, setup.channel, problems);
        else
            problems.push_back(path + ": missing");
        // Parsing can succeed and still list problems: each is then logged and the configuration
        // is used. When it fails, the warning names just the first problem.
        if (read) {
            config = std::move(*read);
            for (const std::string& p : problems) LOG_WARN("tavo:::%s", p.c_str());
        } else {
            LOG_WARN("tavo:::adverts are off: the ad configuration of %s cannot be used (%s)",
                     TavoType::ChannelName(setup.channel), problems.empty() ? "?" : problems.front().c_str());
        }
    }
    // Without a network there is no manager: every request completes at once through the facade,
    // as it does before the ad layer exists. The tools object still hosts the panels.
    if (config.settings.channel == TavoType::Channel::NONE) {
        CreateTavoTools(engine, config.settings.switchUrl);
        return nullptr;
    }
    // The simulator stands in for the host activity before the manager initialises its units.
    if (setup.simulator) CreateTavoSimulator(engine);
    return AdManageInit(engine, std::move(config));
}

} // namespace game
