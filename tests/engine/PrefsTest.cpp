// The preference store: entries, the file format, corrupt files and crash safety.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"

using namespace engine;

namespace {

TEST(PrefsTest, EntriesRoundTripThroughTheFile) {
    testing_support::TempDir dir;
    auto file = dir.path() / "prefs.txt";
    {
        Prefs p(file);
        p.SetString("name", "Lane\nDash; with: odd bytes \x01");
        p.SetString("empty", "");
        p.SetInt("count", -42);
        p.SetInt("big", 2147483647);
        p.SetString("gone", "x");
        p.DeleteKey("gone");
        ASSERT_TRUE(p.Flush());
    }
    Prefs q(file);
    EXPECT_FALSE(q.openedCorrupt());
    EXPECT_EQ(q.GetString("name"), "Lane\nDash; with: odd bytes \x01");
    EXPECT_TRUE(q.HasKey("empty"));
    EXPECT_EQ(q.GetInt("count"), -42);
    EXPECT_EQ(q.GetInt("big"), 2147483647);
    EXPECT_FALSE(q.HasKey("gone"));
    // Kinds do not mix, as on the devices the game ships on.
    EXPECT_EQ(q.GetString("count", "dflt"), "dflt");
    EXPECT_EQ(q.GetInt("name", 7), 7);
    q.DeleteAll();
    EXPECT_EQ(q.size(), 0u);
}

TEST(PrefsTest, DamagedFilesAreSetAsideAndTheGameStartsFromDefaults) {
    std::string good = Prefs::Serialise({{"SaveCoin", std::string("120")}, {"n", 3}});
    const std::vector<std::string> damaged = {
        "",                                       // empty file
        good.substr(0, good.size() / 2),          // torn write
        good.substr(0, good.size() - 3) + "00\n", // wrong checksum
        "garbage\n",
        [&] {
            std::string s = good;
            s[good.find("120")] = '9';
            return s;
        }(), // flipped byte
    };
    for (const std::string& bytes : damaged) {
        testing_support::TempDir dir;
        auto file = dir.path() / "prefs.txt";
        std::ofstream(file, std::ios::binary) << bytes;
        int logged = 0;
        auto previous = SetLogSink([&](LogLevel, const std::string&) { ++logged; });
        Prefs p(file);
        SetLogSink(previous);
        EXPECT_TRUE(p.openedCorrupt());
        EXPECT_EQ(p.size(), 0u);
        EXPECT_EQ(logged, 1);
        EXPECT_FALSE(std::filesystem::exists(file));
        auto aside = file;
        aside += ".corrupt-1";
        ASSERT_TRUE(std::filesystem::exists(aside)) << "the damaged file is kept for inspection";
        std::ifstream in(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    }
    Prefs::Map parsed;
    EXPECT_TRUE(Prefs::Parse(good, parsed));
    EXPECT_EQ(parsed.size(), 2u);
}

TEST(PrefsTest, KillingTheProcessMidFlushNeverTearsTheStore) {
    testing_support::TempDir dir;
    auto file = dir.path() / "prefs.txt";
    std::mt19937 rng(12345);
    long lastSeen = -1;
    for (int round = 0; round < 40; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Writer: a counter and a large value derived from it, flushed as fast as possible.
            SetLogSink([](LogLevel, const std::string&) {});
            Prefs p(file);
            long n = std::atol(p.GetString("counter", "0").c_str());
            for (;;) {
                ++n;
                p.SetString("counter", std::to_string(n));
                p.SetString("pad", std::string(20000 + n % 5000, static_cast<char>('a' + n % 26)));
                p.Flush();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 15000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        Prefs p(file);
        ASSERT_FALSE(p.openedCorrupt()) << "round " << round;
        if (!p.HasKey("counter")) continue; // killed before the first flush ever finished
        long n = std::atol(p.GetString("counter").c_str());
        std::string pad = p.GetString("pad");
        EXPECT_EQ(pad, std::string(20000 + n % 5000, static_cast<char>('a' + n % 26)))
            << "one consistent state";
        EXPECT_GE(n, lastSeen) << "never goes back to an older store";
        lastSeen = n;
    }
    EXPECT_GT(lastSeen, 0);
}

TEST(DeviceTest, IdentifierIsMadeOnceAndKept) {
    testing_support::TempDir dir;
    std::string first = Device(dir.path()).UniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(Device(dir.path()).UniqueIdentifier(), first);
    testing_support::TempDir other;
    EXPECT_NE(Device(other.path()).UniqueIdentifier(), first);
}

TEST(DeviceTest, LocalesMapToSystemLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    const Case cases[] = {{"ja_JP.UTF-8", SystemLanguage::Japanese},
                          {"en_US", SystemLanguage::English},
                          {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
                          {"zh_CN", SystemLanguage::ChineseSimplified},
                          {"pt_BR", SystemLanguage::Portuguese},
                          {"nb_NO", SystemLanguage::Norwegian},
                          {"xx", SystemLanguage::Unknown},
                          {"", SystemLanguage::Unknown}};
    for (const Case& c : cases) EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.language) << c.locale;
    testing_support::TempDir dir;
    Device d(dir.path());
    d.OverrideLanguage(SystemLanguage::German);
    EXPECT_EQ(d.Language(), SystemLanguage::German);
    d.OverrideNow(DateTime{2024, 3, 7, 10, 20, 30});
    EXPECT_EQ(d.Now().day, 7);
}

TEST(DeviceTest, CalendarSecondsRoundTrip) {
    for (DateTime t :
         {DateTime{1970, 1, 1, 0, 0, 0}, DateTime{2024, 2, 29, 23, 59, 59}, DateTime{2000, 3, 1, 12, 0, 0}})
        EXPECT_EQ(DateTime::FromSeconds(t.ToSeconds()), t);
    EXPECT_EQ(DateTime::FromSeconds(DateTime{2024, 2, 28, 12, 0, 0}.ToSeconds() + 86400).day, 29);
}

} // namespace
