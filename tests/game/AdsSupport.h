// Shared pieces of the ad layer's tests: a host activity that records every Java call, and a
// fixture that makes the ad manager from a configuration written in the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"
#include "game/ads/AdData.h"
#include "game/ads/TavoAdManager.h"
#include "game/ads/TavoBridge.h"
#include "game/ads/TavoGlobal.h"
#include "game/ads/TavoInit.h"

namespace ads_testing {

/// The host activity: records calls; answers nothing by itself.
class RecordingActivity : public engine::JavaActivity {
public:
    std::vector<std::string> calls; ///< "method(arg,arg)"
    // Writes the call as one line that tests can compare whole: integers stand bare and text is
    // quoted, so a text "u" and a number 1 give method("u",1). Quotes inside a text are not
    // escaped.
    void Call(std::string_view method, const std::vector<engine::JavaArg>& args) override {
        std::string line(method);
        line += "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) line += ",";
            line += args[i].kind == engine::JavaArg::Kind::integer ? std::to_string(args[i].integer)
                                                                   : "\"" + args[i].text + "\"";
        }
        calls.push_back(line + ")");
    }
    // Recorded like any other call, so it shows up in Count too; the answer is the same fixed text
    // whatever is asked.
    std::optional<std::string> CallText(std::string_view method,
                                        const std::vector<engine::JavaArg>& args) override {
        Call(method, args);
        return std::string("text");
    }
    // Matches the start of the line, so "showBanner" counts all units while "showBanner(10)"
    // counts one. Keep the closing bracket when a single unit is meant: "showBanner(1" would also
    // match 10.
    int Count(std::string_view prefix) const {
        int n = 0;
        for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

// The unit name follows from param, 20 giving "unit-20", so records with different params are
// separate units unless a test overwrites adId. The channel is the one Make sets.
inline game::AdData Record(game::TavoType::InitAdType type, std::string showKey, int param) {
    game::AdData r;
    r.channel = game::TavoType::Channel::OPPO;
    r.adType = type;
    r.showKey = std::move(showKey);
    r.adId = "unit-" + std::to_string(param);
    r.param = param;
    return r;
}

class AdsFixture : public testing_support::EngineFixture {
protected:
    // Notices are static and would otherwise carry over from an earlier test.
    AdsFixture() {
        game::TavoGlobal::ResetNotices();
        platform->SetJavaActivity(&activity);
        previous =
            engine::SetLogSink([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
    }
    // The sink captures this fixture and the platform holds a pointer to its activity, so both are
    // detached before those members are destroyed.
    ~AdsFixture() override {
        engine::SetLogSink(previous);
        if (platform) platform->SetJavaActivity(nullptr);
    }
    // Logging is switched on because Logged depends on it. A further call just repoints manager;
    // the caller has to destroy the earlier set.
    game::TavoAdManager& Make(std::vector<game::AdData> records, bool isRefresh = true) {
        game::AdConfiguration c;
        c.settings.channel = game::TavoType::Channel::OPPO;
        c.settings.isLog = true;
        c.settings.isRefresh = isRefresh;
        c.records = std::move(records);
        manager = game::TavoInit::AdManageInit(*engine, c);
        return *manager;
    }
    // Valid only after Make, as manager is null until then.
    game::TavoBridge& bridge() { return *manager->tavoBridge.Get(); }
    /// A report from the Java side, delivered with the next frame.
    void Report(const std::string& name, const std::string& type, int param) {
        platform->javaMessages().Post(
            "SDKManager", name, R"({"type":")" + type + R"(","param":")" + std::to_string(param) + R"("})");
        driver.Step();
    }
    // Counts 60 frames to the second and rounds to the nearest: 5.1 s becomes 306 frames.
    void RunSeconds(float seconds) { driver.Step(static_cast<int>(seconds * 60 + 0.5f)); }
    // Searches all lines since the start of the test or the last log.clear().
    bool Logged(std::string_view part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    RecordingActivity activity;
    game::TavoAdManager* manager = nullptr;
    engine::LogSink previous;
    std::vector<std::string> log;
};

} // namespace ads_testing
