// The scenario harness.
#include "GameHarness.h"

#include <gtest/gtest.h>

#include <cassert>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/systems/StandardSystems.h"
#include "game/GameSession.h"
#include "game/state/SaveLoadData.h"

namespace game_testing {

namespace {
// Runs the whole game inside a test: Boot creates a session and a driver over one temporary data
// folder, the input and frame methods pass through the driver, and Shutdown drops both while the
// folder stays. Clock and language live in the options and are applied again at each boot. Log
// output is captured for the harness's whole life, and unexpected warnings become test failures.
// The saved data methods all go through WithStore, which works with or without a running session;
// this constant sets how much of the device identifier it takes as the key.
constexpr size_t kKeyLength = 5;
} // namespace

GameHarness::GameHarness(HarnessOptions options) : options_(options) {
    previousSink_ = engine::SetLogSink([this](engine::LogLevel level, const std::string& line) {
        // Indexed by the level's numeric value, so the order has to match the LogLevel enum.
        static const char* names[] = {"debug", "info", "warning", "error"};
        std::fprintf(stderr, "[lanedash %s] %s\n", names[static_cast<int>(level)], line.c_str());
        if (level < engine::LogLevel::warning) return;
        // Recorded before the expected texts are checked, so `logLines` holds expected lines as
        // well.
        logLines_.push_back(line);
        for (const std::string& text : expectedLog_)
            if (line.find(text) != std::string::npos) return;
        ADD_FAILURE() << "unexpected log line: " << line;
    });
    // A name nothing answers to is an error line (and so a failure), not an abort: the test goes on
    // to say where it happened.
    previousNames_ = engine::SetUnknownNameHandler(
        [](const std::string& line) { engine::Log(engine::LogLevel::error, "%s", line.c_str()); });
}

// Shutdown comes first so that lines logged while the game is torn down are still checked. The
// sink captures `this`, so it must be replaced before the members go.
GameHarness::~GameHarness() {
    Shutdown();
    engine::SetUnknownNameHandler(std::move(previousNames_));
    engine::SetLogSink(std::move(previousSink_));
}

// Texts match as substrings and are not used up: one entry covers every later matching line,
// across restarts too. It has to be added before the line is logged.
void GameHarness::ExpectLog(std::string text) {
    expectedLog_.push_back(std::move(text));
}

void GameHarness::Boot(std::string_view scene) {
    assert(!booted() && "Shutdown or Restart before booting again");
    // The game's requests really go out (to loopback servers in tests), as in the shipped game.
    session_ = std::make_unique<game::GameSession>(game::SessionConfig{dir_.path(), options_.seed});
    // Clock and language must be in place before Start, because the first scene's creation
    // callbacks already run inside it.
    ApplyDeviceOverrides();
    driver_ = std::make_unique<engine::HeadlessDriver>(engine(), options_.frameSeconds);
    // Registered before Start, so that the scene to start may itself be an extra one.
    for (const auto& [name, builder] : extraScenes_) engine().RegisterScene(name, builder);
    ++boots_;
    session_->Start(scene);
}

// The driver works on the session's engine, so it goes first. Calling this with nothing booted
// does nothing, which lets Restart and the destructor call it freely.
void GameHarness::Shutdown() {
    driver_.reset();
    session_.reset();
}

void GameHarness::Restart(std::string_view scene) {
    Shutdown();
    Boot(scene);
}

void GameHarness::AddScene(std::string name, engine::Engine::SceneBuilder builder) {
    // Registers with the running engine first, since the next line moves the name and builder away
    // into the list for later boots.
    if (session_) engine().RegisterScene(name, builder);
    extraScenes_.emplace_back(std::move(name), std::move(builder));
}

void GameHarness::ApplyDeviceOverrides() {
    // Before a boot the new values just stay in the options, and Boot applies them.
    if (!session_) return;
    platform().device().OverrideNow(options_.now);
    platform().device().OverrideLanguage(options_.language);
}

void GameHarness::SetNow(engine::DateTime now) {
    options_.now = now;
    ApplyDeviceOverrides();
}

// Goes through plain seconds so that day and month ends carry over: 86400 from 7 March 12:00 gives
// 8 March 12:00.
void GameHarness::AdvanceClock(int64_t seconds) {
    SetNow(engine::DateTime::FromSeconds(options_.now.ToSeconds() + seconds));
}

void GameHarness::SetLanguage(engine::SystemLanguage language) {
    options_.language = language;
    ApplyDeviceOverrides();
}

// Needs a booted game, as do the other frame and input methods: the driver exists only between
// Boot and Shutdown.
void GameHarness::StepFrames(int frames) {
    driver_->Step(frames);
}
void GameHarness::RunSeconds(float seconds) {
    driver_->RunSeconds(seconds);
}
bool GameHarness::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    return driver_->RunUntil(done, maxSeconds);
}

void GameHarness::Tap(engine::Vec2 position) {
    driver_->Tap(position);
}

void GameHarness::TapCenter() {
    const engine::Screen& s = engine().screen();
    Tap({s.width * 0.5f, s.height * 0.5f});
}

void GameHarness::Swipe(engine::Vec2 from, engine::Vec2 to, int frames) {
    driver_->Drag(from, to, frames);
}

namespace {
engine::Vec2 Centre(const engine::Screen& s) {
    return {s.width * 0.5f, s.height * 0.5f};
}
// Based on the width for vertical swipes too, so all four have the same length in pixels. On a
// 1080 by 1920 screen the reach is 270, and an upward swipe goes from (540, 960) to (540, 1230).
float Reach(const engine::Screen& s) {
    return s.width * 0.25f;
}
} // namespace

void GameHarness::SwipeLeft() {
    const auto& s = engine().screen();
    Swipe(Centre(s), Centre(s) + engine::Vec2{-Reach(s), 0});
}
void GameHarness::SwipeRight() {
    const auto& s = engine().screen();
    Swipe(Centre(s), Centre(s) + engine::Vec2{Reach(s), 0});
}
void GameHarness::SwipeUp() {
    const auto& s = engine().screen();
    Swipe(Centre(s), Centre(s) + engine::Vec2{0, Reach(s)});
}
void GameHarness::SwipeDown() {
    const auto& s = engine().screen();
    Swipe(Centre(s), Centre(s) + engine::Vec2{0, -Reach(s)});
}

void GameHarness::PressKey(engine::Key key) {
    driver_->PressKey(key);
}

int GameHarness::SendMessageTo(std::string_view objectName, std::string_view op, const engine::Value& arg) {
    engine::GameObject* go = Find(objectName);
    // A result of 0 can mean that no active object has the name or that none of its components
    // handled the operation.
    return go ? go->SendMessage(op, arg) : 0;
}

engine::GameObject* GameHarness::Find(std::string_view name) const {
    return session_ ? engine().Find(name) : nullptr;
}

engine::GameObject* GameHarness::FindAny(std::string_view name) const {
    if (!session_) return nullptr;
    engine::Engine& e = session_->engine();
    // The persistent scene wins when both scenes hold an object of this name.
    if (engine::GameObject* go = e.persistentScene().FindAny(name)) return go;
    return e.activeScene().FindAny(name);
}

const std::vector<engine::PlayedSound>& GameHarness::playedSounds() const {
    return engine::HeadlessAudioDevice::Instance().played;
}

void GameHarness::ClearPlayedSounds() {
    engine::HeadlessAudioDevice::Instance().played.clear();
}

// While booted, the body gets the live store. Otherwise a temporary platform is opened on the same
// folder for the length of the call.
void GameHarness::WithStore(const std::function<void(engine::Prefs&)>& body) {
    if (session_) {
        body(platform().prefs());
        return;
    }
    // Between boots: the install's own store and device key, as the next start will see them.
    engine::Platform offline(engine::PlatformConfig{dir_.path()});
    const std::string keep = game::SaveLoadData::khoaBiMat;
    // The key is process-wide state, so it is replaced just for the body and put back afterwards.
    game::SaveLoadData::khoaBiMat = offline.device().UniqueIdentifier().substr(0, kKeyLength);
    body(offline.prefs());
    game::SaveLoadData::khoaBiMat = keep;
}

void GameHarness::EditSavedData(const std::function<void(engine::Prefs&)>& edit) {
    WithStore([&](engine::Prefs& prefs) {
        edit(prefs);
        // Flushed at once, so that the next boot on this folder finds the edit.
        prefs.Flush();
    });
}

void GameHarness::SaveVerified(std::string_view name, std::string_view value) {
    WithStore([&](engine::Prefs&) { game::SaveLoadData::SaveData(name, value, true); });
}

std::string GameHarness::LoadVerified(std::string_view name) {
    std::string value;
    WithStore([&](engine::Prefs&) { value = game::SaveLoadData::LoadData(name, true); });
    return value;
}

std::optional<std::string> GameHarness::RawEntry(std::string_view name) {
    std::optional<std::string> value;
    WithStore([&](engine::Prefs& prefs) {
        // An absent entry leaves the result empty, which keeps it distinct from a stored empty
        // text.
        if (!prefs.HasKey(name)) return;
        // An integer entry reads as the text fallback: tell the two kinds apart by probing.
        const std::string text = prefs.GetString(name, "\x01");
        // Text comes back unchanged; when the probe value returns instead, the entry is read as an
        // integer, so a stored 999 gives "999".
        value = text != "\x01" ? text : std::to_string(prefs.GetInt(name));
    });
    return value;
}

} // namespace game_testing
