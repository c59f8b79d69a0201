// One start of the game: the platform (saved data, device, web client), the engine with its
// standard systems, and the game's scenes, wired in the one order every front end uses — the
// executable, its window mode, the browser's page and the test harness. What differs between them
// (a window and its renderer, a sound device, a driver for the virtual clock) is added by each on
// top of the session.
//
//     game::GameSession session({dataDir, seed});
//     if (session.platform().readOnly()) return 3;   // another instance holds the data folder
//     session.systems().render().SetBackend(gl.get());
//     session.Start();                                 // the loading scene, creation callbacks run
//
// A session is a fresh process as far as the game can tell: it starts from, and leaves behind,
// the process-wide state of a first start (the record's class defaults, the default cipher key,
// no language fonts or flags, the ad notice not yet given, an empty record of the headless sound
// device), and the engine keeps its own state (canvases, particle seeds, unit meshes) per
// instance, so two sessions in one process behave alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {
class Engine;
class Platform;
class StandardSystems;
class WebClient;
} // namespace engine

namespace game {

struct SessionConfig {
    std::filesystem::path dataDir; ///< the saved data's folder; empty: the platform's default
    uint64_t seed = 1;             ///< the engine's random seed
    /// Register the game's scenes (the demonstration registers its own instead). = true
    bool gameScenes = true;
    /// Install the build's web client; without one every request fails at once, as offline (the
    /// benchmarks, which must not wait on a network). = true
    bool web = true;
};

class GameSession {
public:
    explicit GameSession(const SessionConfig& config = {});
    /// The engine goes first (every object is destroyed), then the web client (requests still
    /// running end "cancelled"), then the platform; then the process-wide state is a first start's.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Platform& platform() { return *platform_; }
    /// The build's web backend (libcurl natively, fetch in the browser), installed on the
    /// platform; null when the configuration asked for none.
    engine::WebClient* web() { return web_.get(); }
    engine::Engine& engine() { return *engine_; }
    engine::StandardSystems& systems() { return *systems_; }

    /// Loads `scene` now (default: the loading scene): its creation callbacks have run, its first
    /// frame has not.
    void Start(std::string_view scene = {});

    /// Puts the process-wide state back to a first start's (also done by every session).
    static void ResetProcessState();

private:
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::WebClient> web_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::StandardSystems> systems_;
};

} // namespace game
