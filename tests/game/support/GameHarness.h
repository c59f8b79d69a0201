// The scenario harness: boots the whole game headless on a virtual clock in a temporary data
// folder, steps frames and seconds, injects taps, swipes and keys, reads the state, and restarts
// the application on the same data folder (a second start of the same install).
//
//     game_testing::GameHarness game;          // nothing runs yet
//     game.EditSavedData([](engine::Prefs& p) { p.SetInt("SaveTotalUseGame", 999); });
//     game.Boot();                             // "Loading", first frame not yet run
//     game.RunSeconds(3);
//     EXPECT_EQ(game::Modules.totalUseGame, 1000);
//     game.AdvanceClock(24 * 3600);            // tomorrow
//     game.Restart();                          // same install, a fresh process
//
// The harness fails the test on any warning or error line it was not told to expect
// (`ExpectLog`), and a call by a name nothing answers to (a timed call, message, animation event or
// trigger) is such a line: a misspelt name fails the scenario that reaches it.
//
// Every boot is a fresh process as far as the game can tell: a new `game::GameSession` (platform,
// web client, engine seeded with `seed`, systems, the game's scenes), which starts from a first
// start's process-wide state. The clock and the
// device language are overrides of the harness, so they hold across restarts until changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TempDir.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"

#include "game/GameSession.h"

namespace engine {
class StandardSystems;
} // namespace engine

namespace game_testing {

struct HarnessOptions {
    uint64_t seed = 1;                 ///< the engine's random seed at every boot
    float frameSeconds = 1.0f / 60.0f; ///< virtual frame length
    /// The device clock (local time). Fixed so that day checks and cool-downs repeat.
    engine::DateTime now{2024, 3, 7, 12, 0, 0};
    /// The device language. English never picks a language automatically, so the game starts in
    /// its default language (index 9) unless a test asks otherwise.
    engine::SystemLanguage language = engine::SystemLanguage::English;
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Application lifetime ----------------------------------------------------
    /// Starts the application: registers the game's scenes and loads `scene` at once (its
    /// creation callbacks have run; its first frame has not).
    void Boot(std::string_view scene = "Loading");
    /// Quits: the engine goes (every object is destroyed), then the platform. The data folder stays.
    void Shutdown();
    /// Quits and starts again on the same data folder.
    void Restart(std::string_view scene = "Loading");
    bool booted() const { return session_ != nullptr; }
    /// Number of boots so far.
    int bootCount() const { return boots_; }
    /// Registers an extra scene for this and every later boot (scenes a test builds itself).
    void AddScene(std::string name, engine::Engine::SceneBuilder builder);

    // Device ------------------------------------------------------------------
    void SetNow(engine::DateTime now);
    engine::DateTime now() const { return options_.now; }
    /// Moves the device clock on (negative moves it back).
    void AdvanceClock(int64_t seconds);
    void SetLanguage(engine::SystemLanguage language);

    // Frames ------------------------------------------------------------------
    void StepFrames(int frames = 1);
    /// Whole frames covering `seconds` of virtual time.
    void RunSeconds(float seconds);
    /// Steps until `done` holds (checked after each frame) or `maxSeconds` pass; true if it held.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);

    // Input (each takes effect in the next frame; positions in screen pixels, origin bottom left) --
    void Tap(engine::Vec2 position);
    /// A tap in the middle of the screen.
    void TapCenter();
    /// Press, move over `frames` frames, release.
    void Swipe(engine::Vec2 from, engine::Vec2 to, int frames = 5);
    /// A quarter-screen swipe from the middle of the screen.
    void SwipeLeft();
    void SwipeRight();
    void SwipeUp();
    void SwipeDown();
    void PressKey(engine::Key key);
    /// The device's back key.
    void PressBack() { PressKey(engine::Key::escape); }
    /// Calls the named operation on every component of the active object of that name (how a
    /// scene's buttons and animation events reach the game). Returns how many handled it; 0 when
    /// no such object is active.
    int SendMessageTo(std::string_view objectName, std::string_view op, const engine::Value& arg = {});

    // State -------------------------------------------------------------------
    engine::Engine& engine() const { return session_->engine(); }
    /// Rendering, interface, physics and animation, as the executable installs them.
    engine::StandardSystems& systems() { return session_->systems(); }
    engine::Platform& platform() const { return session_->platform(); }
    engine::Prefs& prefs() { return platform().prefs(); }
    engine::HeadlessDriver& driver() { return *driver_; }
    const std::filesystem::path& dataDir() const { return dir_.path(); }
    /// An active object by name (persistent scene first), or null.
    engine::GameObject* Find(std::string_view name) const;
    /// An object by name, active or not, in the persistent or the active scene, or null.
    engine::GameObject* FindAny(std::string_view name) const;
    template <class T>
    T* FindComponent(bool includeInactive = true) const {
        return session_ ? engine().FindObjectOfType<T>(includeInactive) : nullptr;
    }
    /// Every sound the headless device played since this boot, in order.
    const std::vector<engine::PlayedSound>& playedSounds() const;
    void ClearPlayedSounds();

    // Log ---------------------------------------------------------------------
    /// Warning and error lines containing `text` are expected: they do not fail the test.
    void ExpectLog(std::string text);
    /// Every warning and error line logged since the harness was made, expected or not.
    const std::vector<std::string>& logLines() const { return logLines_; }

    // Saved data --------------------------------------------------------------
    /// Runs `edit` on this install's preference store and flushes it. Before a boot (or between
    /// boots) the store is opened on its own, with the cipher key of this install's device, so a
    /// test can write entries the next start will read; while booted it is the live store.
    void EditSavedData(const std::function<void(engine::Prefs&)>& edit);
    /// Writes a text entry with its check copy, as the game does, under this device's key.
    void SaveVerified(std::string_view name, std::string_view value);
    /// The text entry as the game would read it: "" unless its check copy verifies.
    std::string LoadVerified(std::string_view name);
    /// The raw entry (text, or an integer as decimal text), or nothing when absent.
    std::optional<std::string> RawEntry(std::string_view name);

private:
    void ApplyDeviceOverrides();
    void WithStore(const std::function<void(engine::Prefs&)>& body);

    HarnessOptions options_;
    testing_support::TempDir dir_;
    /// The application: platform, web client, engine, systems and the game's scenes.
    std::unique_ptr<game::GameSession> session_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    std::vector<std::pair<std::string, engine::Engine::SceneBuilder>> extraScenes_;
    int boots_ = 0;
    std::vector<std::string> expectedLog_, logLines_;
    engine::LogSink previousSink_;
    engine::UnknownNameHandler previousNames_;
};

} // namespace game_testing
