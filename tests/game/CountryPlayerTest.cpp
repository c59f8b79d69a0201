// The player's country: the language-based code at start-up, the location routine and its wait
// budget, and reverse-geocoding replies served by a real HTTP server on loopback.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <random>
#include <thread>

#include "GameScenarioTest.h"
#include "engine/platform/http/CurlWebClient.h"
#include "game/online/GeocodeSettings.h"
#include "game/online/GetCountryPlayer.h"
#include "game/state/LoadDataGame.h"

using engine::GeoPosition;
using engine::SystemLanguage;
using game::GetCountryPlayer;
using game::LocationService;
using game_testing::GameHarness;

namespace {

// The country sits in the second component, behind a locality and ahead of a postal code, and a
// second result names FR. A reader that took the first short name would return Berlin, and one
// that took the last country would return FR. Only pairing a short name with the country type of
// its own component, in the first result, gives DE.
const char* kReplyLocalityFirst = R"(<?xml version="1.0" encoding="UTF-8"?>
<GeocodeResponse>
 <status>OK</status>
 <result>
  <type>locality</type>
  <formatted_address>Berlin, Germany</formatted_address>
  <address_component><long_name>Berlin</long_name><short_name>Berlin</short_name><type>locality</type><type>political</type></address_component>
  <address_component><long_name>Germany</long_name><short_name>DE</short_name><type>country</type><type>political</type></address_component>
  <address_component><long_name>10117</long_name><short_name>10117</short_name><type>postal_code</type></address_component>
 </result>
 <result><address_component><short_name>FR</short_name><type>country</type></address_component></result>
</GeocodeResponse>)";

// A stand-in for the geocoding service: answers its one path with whatever the test sets.
class GeocodeServer {
public:
    // The order matters: the handler is registered first, the port is bound before the thread
    // exists so that Url() is valid, and the loop holds the constructor until the server runs.
    // Without that wait a test could ask too early, or the destructor could call stop() before
    // there was a loop to stop.
    GeocodeServer() {
        server.Get("/maps/api/geocode/xml", [this](const httplib::Request& q, httplib::Response& r) {
            // The handler runs on the server's own threads while the test thread steps frames, so
            // the counter, the recorded parameters and the reply are handled under the lock.
            std::lock_guard<std::mutex> lock(mutex);
            ++hits;
            // get_param_value returns the decoded text, so tests compare with the plain value and
            // not with its percent-encoded form.
            latlng = q.get_param_value("latlng");
            sensor = q.get_param_value("sensor");
            key = q.get_param_value("key");
            r.status = status;
            r.set_content(reply, "application/xml");
        });
        // The system picks a free port, so test runs side by side do not compete for a fixed one.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind return, which lets join() finish. Destroying the thread
    // object while it is still joinable would terminate the program.
    ~GeocodeServer() {
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    int Hits() {
        std::lock_guard<std::mutex> lock(mutex);
        return hits;
    }

    httplib::Server server;
    std::mutex mutex;
    // A test that does not set a reply gets the DE document with status 200.
    std::string reply = kReplyLocalityFirst, latlng, sensor, key;
    int status = 200, hits = 0, port = 0;
    std::thread thread;
};

// A location service that takes its time: ready or failed after a number of game seconds.
class SlowLocation : public LocationService {
public:
    float readyAfter = -1, failAfter = -1; // game seconds after Start; negative: never
    GeoPosition at{52.52, 13.405};
    bool stopped = false;
    bool isEnabledByUser() const override { return true; }
    // Time is taken from the game clock, so the frames stepped by the test decide when the service
    // becomes ready, however long they really take.
    void Start() override { startedAt = engine::GetTime().time; }
    Status status() const override {
        if (startedAt < 0) return Status::stopped;
        const float t = engine::GetTime().time - startedAt;
        // Failure is tested first, so it wins if both times have passed.
        if (failAfter >= 0 && t >= failAfter) return Status::failed;
        if (readyAfter >= 0 && t >= readyAfter) return Status::running;
        return Status::initializing;
    }
    GeoPosition lastData() const override { return at; }
    // Only records the call; status() does not look at it. The test uses the flag to see that the
    // lookup released the service.
    void Stop() override { stopped = true; }
    float startedAt = -1;
};

// Boots an install whose scene holds only the saved-data load, so the country lookup is the only
// routine that can run.
class CountryTest : public ::testing::Test {
protected:
    // The harness is a local of the test while the web client is a fixture member, so the client
    // outlives the harness that holds its pointer. The client is set after booting, which is early
    // enough because the scene has no lookup; Start() adds it later.
    void Boot(GameHarness& install) {
        install.AddScene("CountryOnly", [](engine::Scene&) {
            engine::Engine::Current().CreateObject("LoadDataGame")->AddComponent<game::LoadDataGame>();
        });
        install.Boot("CountryOnly");
        install.platform().SetWebClient(&web);
    }
    // Creates the lookup; `setup` sees its fields before it is first enabled.
    GetCountryPlayer* Start(const std::function<void(GetCountryPlayer&)>& setup = {}) {
        engine::GameObject* object = engine::Engine::Current().CreateObject("GetCountryPlayer");
        // The object is inactive while the component is added, so enabling it waits for
        // SetActive(true) below. The server's address is set before `setup` runs, so `setup` may
        // replace it along with the other fields.
        object->SetActive(false);
        auto* c = object->AddComponent<GetCountryPlayer>();
        c->geocodeUrl = geo.Url();
        if (setup) setup(*c);
        object->SetActive(true);
        return c;
    }
    // Frames in real time until the lookup's routine is over (the web transfer runs on a clock
    // of its own).
    static bool RunUntilIdle(GameHarness& install, double realSeconds = 5) {
        // A limit in real time turns a lookup that never ends into a failed assertion instead of
        // an endless loop.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        for (int frame = 1;
             install.engine().runningRoutineCount() > 0 && std::chrono::steady_clock::now() < until;
             ++frame) {
            install.StepFrames(1);
            // Frames run as fast as they can, so twenty game seconds pass quickly. The short sleep
            // after every tenth frame leaves the transfer and the server some real time to
            // progress.
            if (frame % 10 == 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        // The count is read again instead of asking which condition ended the loop, so a routine
        // that finishes right at the deadline still counts as done.
        return install.engine().runningRoutineCount() == 0;
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    // The server lives for the whole test and its hit count adds up over the cases.
    GeocodeServer geo;
    engine::CurlWebClient web;
};

// The table pins the codes exactly as they are, also where they differ from ISO country codes,
// such as HK for Czech or JR for Greek. Changing an entry in the game to the ISO code makes this
// test fail.
TEST(CountryCodes, TheLanguageTableIsTheServersOddCodesIncluded) {
    using L = SystemLanguage;
    const std::pair<L, const char*> table[] = {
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
    for (const auto& [language, code] : table)
        EXPECT_EQ(GetCountryPlayer::ToCountryCode(language), code) << engine::SystemLanguageName(language);
    // A value cast from a bare number gets the same "Null" as Unknown, so the conversion needs a
    // fallback for input that it does not list.
    EXPECT_EQ(GetCountryPlayer::ToCountryCode(static_cast<L>(200)), "Null");
}

// A saved "Null" or empty string counts as no code and is replaced, while a real one such as "FR"
// wins over a German device.
TEST_F(CountryTest, StartUpSavesTheLanguagesCodeUnlessACodeIsKnown) {
    struct Case {
        SystemLanguage device;
        const char* saved; // nullptr: nothing saved
        const char* expected;
    };
    const Case cases[] = {
        {SystemLanguage::German, nullptr, "DE"}, {SystemLanguage::English, nullptr, "US"},
        {SystemLanguage::Czech, nullptr, "HK"},  {SystemLanguage::Unknown, nullptr, "Null"},
        {SystemLanguage::German, "Null", "DE"},  {SystemLanguage::German, "FR", "FR"},
        {SystemLanguage::Japanese, "", "JP"},
    };
    for (const Case& c : cases) {
        // Each case needs its own install: the first one saves "DE", and the English case after it
        // must start with nothing saved to arrive at "US".
        GameHarness install;
        install.SetLanguage(c.device);
        if (c.saved) install.SaveVerified("CodeCountry", c.saved);
        Boot(install);
        Start();
        // No frame has been stepped since Start(), so the language's code must already be saved
        // when the component has been enabled, before any routine gets to wait.
        EXPECT_EQ(install.LoadVerified("CodeCountry"), c.expected) << engine::SystemLanguageName(c.device);
        // A desktop without a configured position has no location service: nothing is asked.
        EXPECT_EQ(install.engine().runningRoutineCount(), 0u);
    }
    EXPECT_EQ(geo.Hits(), 0);
}

TEST_F(CountryTest, AGeocodedCountryReplacesTheLanguagesCodeAndSurvivesRestarts) {
    GameHarness install; // English: "US" until the reply arrives
    Boot(install);
    // The position has to be set before Start(), because the lookup decides on enabling whether
    // there is a location service to ask.
    install.platform().device().SetLocation(GeoPosition{52.52, 13.405});
    // The space and the ampersand test the encoding: left raw, the ampersand would end the
    // parameter and the server would see a key without "&more".
    Start([](GetCountryPlayer& c) { c.geocodeKey = "my key&more"; });
    ASSERT_TRUE(RunUntilIdle(install));
    EXPECT_EQ(install.LoadVerified("CodeCountry"), "DE"); // the country, not the locality before it
    EXPECT_EQ(geo.latlng, "52.52,13.405");
    EXPECT_EQ(geo.sensor, "true");
    EXPECT_EQ(geo.key, "my key&more");

    install.Restart("CountryOnly"); // no position now: the saved code stays
    install.platform().SetWebClient(&web);
    // The language alone would give "US" here, so reading "DE" afterwards proves that the saved
    // code was kept.
    Start();
    EXPECT_EQ(install.LoadVerified("CodeCountry"), "DE");
}

TEST_F(CountryTest, AFailedOrUnusableReplyKeepsTheLanguagesCode) {
    auto component = [](const std::string& shortName, const std::string& type) {
        return "<address_component><short_name>" + shortName + "</short_name><type>" + type +
               "</type></address_component>";
    };
    auto reply = [](const std::string& status, const std::string& components) {
        return "<GeocodeResponse><status>" + status + "</status><result>" + components +
               "</result></GeocodeResponse>";
    };
    struct Case {
        std::string body;
        int status;
        const char* expected;
    };
    // Several cases carry a usable country and fail for one other reason: ZERO_RESULTS has DE but
    // the wrong status element, and the 500 reply has a perfect body. "Deutschland" is refused
    // because it is not a two-letter code, "jp" is raised to capitals, and the last case shows
    // that the root element's name does not matter.
    const Case cases[] = {
        {reply("ZERO_RESULTS", component("DE", "country")), 200, "US"},
        {reply("REQUEST_DENIED", ""), 200, "US"},
        {"<GeocodeResponse><status>OK</status><result><address_component>", 200, "US"}, // not XML
        {"definitely not xml", 200, "US"},
        {reply("OK", component("Berlin", "locality") + component("10117", "postal_code")), 200, "US"},
        // The country component has no short name: the town's must not stand in for it.
        {reply("OK",
               component("BE", "locality") + "<address_component><type>country</type></address_component>"),
         200, "US"},
        {reply("OK", component("Deutschland", "country")), 200, "US"},
        {reply("OK", component("DE", "country")), 500, "US"},
        {reply("OK", component("jp", "country")), 200, "JP"},
        {"<r><status>OK</status><result>" + component("VN", "country") + "</result></r>", 200, "VN"},
    };
    for (const Case& c : cases) {
        geo.reply = c.body;
        geo.status = c.status;
        GameHarness install;
        Boot(install);
        install.platform().device().SetLocation(GeoPosition{-33.8688, 151.2093});
        // The server is shared by the cases, so only the difference counts. Exactly one more hit
        // also means that a bad reply is not asked for again.
        const int hitsBefore = geo.Hits();
        Start();
        ASSERT_TRUE(RunUntilIdle(install)) << c.body;
        EXPECT_EQ(geo.Hits(), hitsBefore + 1);
        EXPECT_EQ(install.LoadVerified("CodeCountry"), c.expected) << c.body;
    }
    EXPECT_EQ(geo.latlng, "-33.8688,151.2093");
}

// The routine waits in one-second steps and gives up when the twentieth is used. A service ready
// at 18.5 is seen after the nineteenth wait and asked. One ready at 19.5 is running at second 20,
// but no waits are left by then, so it is treated like one that never became ready.
TEST_F(CountryTest, TheLocationServiceGetsTwentyOneSecondWaitsToBecomeReady) {
    struct Case {
        float readyAfter, failAfter;
        bool asks;
    };
    const Case cases[] = {
        {0, -1, true},                         // ready at once (the desktop's service)
        {3.5f, -1, true},   {18.5f, -1, true}, // ready before the last wait
        {19.5f, -1, false},                    // ready during the last wait: the budget is spent all the same
        {-1, -1, false},                       // never ready
        {-1, 2.5f, false},                     // failed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ready " << c.readyAfter << " failed " << c.failAfter);
        GameHarness install;
        Boot(install);
        // Ownership is shared, so the test can still read `stopped` after the lookup has finished
        // with the service.
        auto location = std::make_shared<SlowLocation>();
        location->readyAfter = c.readyAfter;
        location->failAfter = c.failAfter;
        const int hitsBefore = geo.Hits();
        Start([&](GetCountryPlayer& g) { g.locationService = location; });
        // No frame runs between Start() and this reading, so the difference taken below covers the
        // routine's whole wait.
        const float started = engine::GetTime().time;
        ASSERT_TRUE(RunUntilIdle(install, 10));
        // Expected in every case: the service is stopped after success, after a failure and after
        // the waits run out.
        EXPECT_TRUE(location->stopped);
        EXPECT_EQ(geo.Hits(), hitsBefore + (c.asks ? 1 : 0));
        EXPECT_EQ(install.LoadVerified("CodeCountry"), c.asks ? "DE" : "US");
        if (c.readyAfter < 0 && c.failAfter < 0) {
            // The tolerance leaves room for waits that end on whole frames and not exactly on the
            // second.
            EXPECT_NEAR(engine::GetTime().time - started, 20.0f, 0.1f);
        }
    }
}

TEST(CountryGeocodeReply, AnyBytesGiveACodeOrNothing) {
    EXPECT_EQ(GetCountryPlayer::ReadCountryCode(kReplyLocalityFirst), "DE");
    const std::string valid = kReplyLocalityFirst;
    // Cuts the document at every seventh byte, starting with the empty string. A truncated reply
    // may give nothing or DE, but never FR from the second result or a fragment of another name.
    for (size_t cut = 0; cut < valid.size(); cut += 7) {
        auto code = GetCountryPlayer::ReadCountryCode(valid.substr(0, cut));
        EXPECT_TRUE(!code || *code == "DE");
    }
    // The fixed seed gives the same damaged documents on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
        std::string bytes = valid;
        for (int k = 0; k < 8; ++k) bytes[rng() % bytes.size()] = static_cast<char>(rng());
        auto code = GetCountryPlayer::ReadCountryCode(bytes);
        // The damage may hit the code itself and turn DE into other letters, so only its shape is
        // checked. The cast is needed because isupper is undefined for negative char values.
        EXPECT_TRUE(!code || (code->size() == 2 && std::isupper(static_cast<unsigned char>((*code)[0]))));
    }
    std::string deep = "<status>OK</status>";
    // Twenty thousand open elements, none closed: a parser that recursed without a depth limit
    // could exhaust the stack here. The reply must be refused, although its status reads OK.
    for (int i = 0; i < 20000; ++i) deep += "<a>";
    EXPECT_FALSE(GetCountryPlayer::ReadCountryCode(deep));
}

TEST(CountrySettings, TheAddressAndThePositionSettingAreRead) {
    // The slash at the end of the base address is not doubled, and an empty key leaves the
    // parameter out altogether.
    EXPECT_EQ(GetCountryPlayer::GeocodeAddress("http://geo.example/", "", {52.52, 13.405}),
              "http://geo.example/maps/api/geocode/xml?latlng=52.52,13.405&sensor=true");
    EXPECT_EQ(GetCountryPlayer::GeocodeAddress("https://g", "k y", {-1.5, -0.25}),
              "https://g/maps/api/geocode/xml?latlng=-1.5,-0.25&sensor=true&key=k%20y");
    struct Case {
        const char* text;
        bool valid;
        double lat, lon;
    };
    // Blanks around the numbers and a leading plus are accepted, and the limits 90 and -180 are
    // themselves valid. 1e400 is too large for a double and is refused, not clamped. The zeros of
    // the invalid cases are never compared.
    const Case cases[] = {{"52.52,13.405", true, 52.52, 13.405},
                          {" -33.9 , +151.2 ", true, -33.9, 151.2},
                          {"90,-180", true, 90, -180},
                          {"91,0", false, 0, 0},
                          {"0,181", false, 0, 0},
                          {"52.52", false, 0, 0},
                          {"north,east", false, 0, 0},
                          {"1e400,0", false, 0, 0},
                          {"", false, 0, 0}};
    for (const Case& c : cases) {
        auto p = game::GeocodeSettings::ParseLocation(c.text);
        ASSERT_EQ(p.has_value(), c.valid) << c.text;
        if (p) {
            EXPECT_DOUBLE_EQ(p->latitude, c.lat);
            EXPECT_DOUBLE_EQ(p->longitude, c.lon);
        }
    }
}

} // namespace
