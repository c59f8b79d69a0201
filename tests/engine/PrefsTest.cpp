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
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Device.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"

using namespace engine;

namespace {

// Drives Prefs, Platform and Device through real files in temporary folders. The usual pattern is
// to write a store, either through Prefs or as raw bytes, then open another Prefs on the same path
// and compare. Loading happens in the constructor, so damage is detected, logged and set aside
// there, and tests that look at the log swap the sink around that call. Forked children stand in
// for other instances: one that has died, one killed while saving and one holding the folder. The
// last tests cover the device identifier, language and calendar arithmetic.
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

// A store of the first format, which carried only the file's checksum: once that fails nothing in
// it can be trusted, so a damaged one starts from defaults.
const std::string kFirstFormatStore = "lanedash-prefs 1\ni 1:n 3\ns 8:SaveCoin 3:120\nend d52913e2\n";

// Each sample must give an empty store, a single log line and the original bytes under a new name,
// with nothing left at the old path.
TEST(PrefsTest, DamagedFilesAreSetAsideAndTheGameStartsFromDefaults) {
    std::string good = kFirstFormatStore;
    const std::vector<std::string> damaged = {
        "",                                       // empty file
        good.substr(0, good.size() / 2),          // torn write
        good.substr(0, good.size() - 3) + "00\n", // wrong checksum
        "garbage\n",
        [&] {
            // Turns the value 120 into 920. The lengths still fit, so only the checksum can tell.
            std::string s = good;
            s[good.find("120")] = '9';
            return s;
        }(), // flipped byte
    };
    for (const std::string& bytes : damaged) {
        testing_support::TempDir dir;
        auto file = dir.path() / "prefs.txt";
        // The unnamed stream closes at the end of the statement, so the bytes are on disk before
        // Prefs opens the file.
        std::ofstream(file, std::ios::binary) << bytes;
        int logged = 0;
        auto previous = SetLogSink([&](LogLevel, const std::string&) { ++logged; });
        Prefs p(file);
        // Put back at once, because the sink refers to the local counter and must not outlive this
        // round.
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
    // The undamaged text parses into its two entries, so the failures above come from the damage
    // and not from the sample.
    EXPECT_TRUE(Prefs::Parse(good, parsed));
    EXPECT_EQ(parsed.size(), 2u);
}

TEST(PrefsTest, FirstFormatStoresStillLoadAndAreRewrittenInTheCheckedFormat) {
    testing_support::TempDir dir;
    auto file = dir.path() / "prefs.txt";
    std::ofstream(file, std::ios::binary) << kFirstFormatStore;
    {
        Prefs p(file);
        EXPECT_FALSE(p.openedCorrupt());
        EXPECT_EQ(p.GetString("SaveCoin"), "120");
        EXPECT_EQ(p.GetInt("n"), 3);
        // No value was changed since loading, yet this flush must still write the file out in the
        // second format.
        ASSERT_TRUE(p.Flush());
    }
    std::ifstream in(file, std::ios::binary);
    const std::string now(std::istreambuf_iterator<char>(in), {});
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test of the file's first line.
    EXPECT_EQ(now.rfind("lanedash-prefs 2\n", 0), 0u);
    Prefs q(file);
    EXPECT_EQ(q.GetString("SaveCoin"), "120");
    EXPECT_EQ(q.GetInt("n"), 3);
}

// Unlike the first format, each entry here can be verified by itself, so a fault costs the entries
// it touches and the others are kept. The store still counts as opened corrupt, even when nothing
// was lost.
TEST(PrefsTest, ADamagedStoreKeepsEveryEntryThatVerifies) {
    const Prefs::Map all = {{"SaveCoin", std::string("4120")},
                            {"SaveCoinmh", std::string("k9Rz")},
                            {"SaveScore", std::string("159")},
                            {"SaveTotalUseGame", 230},
                            {"SaveName", std::string("two\nlines 7:like an entry")}};
    const std::string good = Prefs::Serialise(all);
    auto at = [&](std::string_view s) { return good.find(s); };
    // Flipping one bit always changes the byte: in "4120" the '1' (0x31) becomes '!' (0x21).
    auto flipped = [&](size_t pos) {
        std::string s = good;
        s[pos] ^= 0x10;
        return s;
    };
    // Imitates a block that never reached the disk: the length stays the same and the content is
    // zero. The loop stops at the end of the text if `n` reaches past it.
    auto zeroed = [&](size_t pos, size_t n) {
        std::string s = good;
        for (size_t i = pos; i < pos + n && i < s.size(); ++i) s[i] = '\0';
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lost; // every other entry must be kept with its value
    };
    // Entries are stored in key order, so a cut before SaveScore also loses SaveTotalUseGame, and
    // a cut inside SaveCoin loses all five. SaveName's value contains "s 7:like an", which has the
    // shape of an entry with a 7-letter key; reading on after damage there must not take it for
    // one.
    const Case cases[] = {
        {"a bit flipped in a value", flipped(at("4120") + 1), {"SaveCoin"}},
        {"a bit flipped in a key", flipped(at("SaveScore") + 5), {"SaveScore"}},
        {"a bit flipped in an integer", flipped(at(" 230 ") + 2), {"SaveTotalUseGame"}},
        {"a bit flipped in the header", flipped(3), {}},
        {"a bit flipped in the file's checksum", flipped(good.size() - 3), {}},
        {"torn after three entries", good.substr(0, at("s 9:SaveScore")), {"SaveScore", "SaveTotalUseGame"}},
        {"torn inside an entry",
         good.substr(0, at("4120") + 2),
         {"SaveCoin", "SaveCoinmh", "SaveName", "SaveScore", "SaveTotalUseGame"}},
        {"a block zeroed across two entries", zeroed(at("k9Rz"), 30), {"SaveCoinmh", "SaveName"}},
        {"a bit flipped in a value holding a newline", flipped(at("like an")), {"SaveName"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        auto file = dir.path() / "prefs.txt";
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::vector<std::string> lines;
        auto previous = SetLogSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
        Prefs p(file);
        SetLogSink(previous);
        EXPECT_TRUE(p.openedCorrupt());
        EXPECT_EQ(lines.size(), 1u);
        // Starts from the full set and removes the lost keys, so an extra or altered entry fails
        // the comparison as well as a missing one.
        Prefs::Map expected = all;
        for (const std::string& k : c.lost) expected.erase(k);
        EXPECT_EQ(p.entries(), expected);
        EXPECT_EQ(p.salvagedEntries(), expected.size());
        // The damaged bytes are kept for inspection; the store itself now holds what verified.
        auto aside = file;
        aside += ".corrupt-1";
        std::ifstream in(aside, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);
        // Opening alone has already rewritten the store, as no Flush was called. When nothing
        // survived, the state of the file is not checked.
        if (!expected.empty()) {
            Prefs again(file);
            EXPECT_FALSE(again.openedCorrupt());
            EXPECT_EQ(again.entries(), expected);
        }
    }
}

TEST(PrefsTest, FailedFlushesAreReportedOnceAndTheNextOneWritesEverything) {
    testing_support::TempDir dir;
    auto file = dir.path() / "sub" / "prefs.txt";
    std::filesystem::create_directories(dir.path() / "sub");
    // A folder in place of the temporary file: every write fails until it goes.
    Prefs p(file);
    // Made only after the store was opened. A folder at this path cannot be opened for writing, so
    // each flush fails before it reaches the real file.
    std::filesystem::create_directories(engine::TemporaryFileFor(file));
    int logged = 0;
    auto previous = SetLogSink([&](LogLevel, const std::string&) { ++logged; });
    p.SetString("SaveScore", "159");
    EXPECT_FALSE(p.Flush());
    p.SetString("SaveCoin", "70");
    EXPECT_FALSE(p.Flush());
    EXPECT_TRUE(p.lastFlushFailed());
    EXPECT_EQ(p.failedFlushes(), 2);
    // Two failures but one log line: a run of failed flushes is reported the first time only,
    // while the counter goes on.
    EXPECT_EQ(logged, 1);
    std::filesystem::remove(engine::TemporaryFileFor(file));
    // Both values were set before failed flushes and must still be in memory for this one to
    // write.
    EXPECT_TRUE(p.Flush());
    SetLogSink(previous);
    EXPECT_FALSE(p.lastFlushFailed());
    Prefs q(file);
    EXPECT_EQ(q.GetString("SaveScore"), "159");
    EXPECT_EQ(q.GetString("SaveCoin"), "70");
}

TEST(PrefsTest, OnlyTheOwnerOfATemporaryFileRemovesIt) {
    testing_support::TempDir dir;
    auto file = dir.path() / "prefs.txt";
    pid_t dead = fork();
    // Leaves at once without running the test program's exit handlers in the child.
    if (dead == 0) _exit(0);
    // Until it is waited for, an ended child still occupies its process id; after this the id
    // belongs to no running process.
    waitpid(dead, nullptr, 0);
    auto tmp = [&](pid_t pid) {
        auto t = file;
        t += ".tmp" + std::to_string(pid);
        std::ofstream(t) << "half a save";
        return t;
    };
    // The parent of the test process is alive and is not this process, so its file stands for a
    // save in progress elsewhere.
    const auto live = tmp(getppid()), left = tmp(dead);
    Prefs p(file);
    EXPECT_TRUE(std::filesystem::exists(live)) << "another instance is in the middle of a save";
    EXPECT_FALSE(std::filesystem::exists(left)) << "left by a process that is gone";
    Prefs reader(file, Prefs::Access::readOnly);
    reader.SetString("x", "y");
    // A read-only store accepts the new value in memory but refuses to write, and must not create
    // the file either.
    EXPECT_FALSE(reader.Flush());
    EXPECT_FALSE(std::filesystem::exists(file));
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
            // Never leaves the loop; the child ends only when it is killed. Both keys are set
            // before each flush, so every complete store holds a matching pair.
            for (;;) {
                ++n;
                p.SetString("counter", std::to_string(n));
                p.SetString("pad", std::string(20000 + n % 5000, static_cast<char>('a' + n % 26)));
                p.Flush();
            }
        }
        // Waits between 2000 and 16999 microseconds, so the kill falls at different points of the
        // child's start, load and save.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 15000));
        kill(pid, SIGKILL);
        int status = 0;
        // The writer must be completely gone before the store is opened, or it could still be
        // changing the files.
        waitpid(pid, &status, 0);

        Prefs p(file);
        ASSERT_FALSE(p.openedCorrupt()) << "round " << round;
        if (!p.HasKey("counter")) continue; // killed before the first flush ever finished
        long n = std::atol(p.GetString("counter").c_str());
        std::string pad = p.GetString("pad");
        // Rebuilds the padding from the counter. For n = 27 it is 20027 times 'b', so a counter
        // from one flush beside padding from another would show.
        EXPECT_EQ(pad, std::string(20000 + n % 5000, static_cast<char>('a' + n % 26)))
            << "one consistent state";
        // Equality is allowed: a child killed before its first flush finishes leaves the store of
        // the round before.
        EXPECT_GE(n, lastSeen) << "never goes back to an older store";
        lastSeen = n;
    }
    // Guards against a run in which no flush ever finished and the checks above were skipped each
    // time.
    EXPECT_GT(lastSeen, 0);
}

// The two processes take turns through a pair of pipes: the child reports once it has saved, and
// the parent tells it to quit only after the second instance has been checked.
TEST(PlatformTest, ASecondInstanceOnTheSameFolderOnlyReads) {
    testing_support::TempDir dir;
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        // The first instance: holds the folder, saves, and stays until told to quit.
        SetLogSink([](LogLevel, const std::string&) {});
        Platform platform(PlatformConfig{dir.path()});
        platform.prefs().SetInt("SaveTotalUseGame", 40);
        // Reports 'y' only if this instance may write and its save succeeded.
        char c = platform.readOnly() || !platform.prefs().Flush() ? 'n' : 'y';
        // The read blocks until the parent writes its byte, which keeps `platform` alive and the
        // folder held meanwhile.
        if (write(toParent[1], &c, 1) != 1 || read(toChild[0], &c, 1) != 1) _exit(2);
        _exit(0);
    }
    char ready = 0;
    // Without this wait the second Platform could open first and become the one that writes.
    ASSERT_EQ(read(toParent[0], &ready, 1), 1);
    ASSERT_EQ(ready, 'y');
    {
        std::vector<std::string> lines;
        auto previous = SetLogSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
        Platform second(PlatformConfig{dir.path()});
        SetLogSink(previous);
        EXPECT_TRUE(second.readOnly());
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].find("another instance"), std::string::npos) << lines[0];
        EXPECT_EQ(second.prefs().GetInt("SaveTotalUseGame"), 40) << "it still reads the saved data";
        // The new value lives only in this instance's memory; the final check finds 40 on disk,
        // not 1.
        second.prefs().SetInt("SaveTotalUseGame", 1);
        EXPECT_FALSE(second.prefs().Flush()) << "and never writes it";
    }
    char quit = 'q';
    ASSERT_EQ(write(toChild[1], &quit, 1), 1);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
    // Opened after the child has been waited for, so the folder is free again. This instance gets
    // write access.
    Platform after(PlatformConfig{dir.path()});
    EXPECT_FALSE(after.readOnly()) << "the folder is free once the first instance has gone";
    EXPECT_EQ(after.prefs().GetInt("SaveTotalUseGame"), 40);
}

// Each Device is a temporary that is gone before the next is made, so the identifier can only
// agree through what was kept in the folder. Another folder gives another one.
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
    // Chinese needs the region to choose between the two scripts, and a suffix such as ".UTF-8"
    // must not disturb the match. Unrecognised and empty locales both give Unknown.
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
    // Covers the start of Unix time, the last second of a leap day and the day after one in 2000,
    // a century year that does have a 29 February.
    for (DateTime t :
         {DateTime{1970, 1, 1, 0, 0, 0}, DateTime{2024, 2, 29, 23, 59, 59}, DateTime{2000, 3, 1, 12, 0, 0}})
        EXPECT_EQ(DateTime::FromSeconds(t.ToSeconds()), t);
    // 86400 seconds are one day. As 2024 is a leap year, noon on 28 February moves to the 29th and
    // not to 1 March.
    EXPECT_EQ(DateTime::FromSeconds(DateTime{2024, 2, 28, 12, 0, 0}.ToSeconds() + 86400).day, 29);
}

} // namespace
