// The synthesised sound set and its manifest: every clip the game names is there, the set is the
// same bytes on every run, clips start and end at rest, and music loops without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/platform/Assets.h"

using namespace engine;

namespace {

// Every clip the resource list registers, plus the coin (its rising pitch is keyed on the name
// "EatCoin"), the trains' horn and the characters' voices.
const char* const kGameClips[] = {
    "audioBackgrond",   "audioRoadBonus",   "audioButton",      "audioTapPlay",    "audioOpenBox",
    "audioSwipeMove",   "audioSwipeUp",     "audioSwipeDown",   "audioUpSkis",     "audioCollider",
    "audioColliderDie", "audioSurprise",    "audioShowMessage", "audioRocket",     "audioCable",
    "audioTrapoline",   "audioBrokenGlass", "audioParReborn",   "audioParColSkis", "audioBonusText",
    "audioEatBonusBox", "audioPoStart",     "audioPoNear",      "audioPoFar",      "EatCoin",
    "audioHorn",        "audioHero001",     "audioHero002",     "audioHero003",    "audioHero004",
    "audioHero005",     "audioHero006",     "audioHero007",
};

// An unreadable size gives an empty string, so a missing file and an empty one look alike here.
// Two missing files would even compare equal, so a caller has to check for empty before it
// compares.
std::string ReadBytes(const std::filesystem::path& p) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(p, ec);
    if (ec) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    std::ifstream(p, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Restores an environment variable when the test ends.
class EnvVar {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the variable changes. had_ tells a variable that was unset from
    // one that was set to an empty string.
    EnvVar(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    // A variable that did not exist before is removed again rather than left behind as an empty
    // one.
    ~EnvVar() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// Loads a bank while a counting sink stands in for the process-wide log sink, then puts the
// earlier sink back. Lines of any level are counted, and the count is added to *warnings without a
// reset, so the caller sets it to zero first.
SoundBank QuietBank(std::string_view text, const std::filesystem::path& folder, int* warnings) {
    LogSink previous = SetLogSink([&](LogLevel, const std::string&) { ++*warnings; });
    SoundBank bank = SoundBank::FromManifest(text, folder);
    // The counting sink refers to this function's own parameter, so it has to be replaced before
    // the function returns.
    SetLogSink(previous);
    return bank;
}

} // namespace

// Loads the bank by the route the game uses, with no manifest or folder given, and checks it
// against kGameClips in both directions: each name is found, and the entry count leaves no room
// for extras.
TEST(AudioSoundSet, TheBuildShipsEveryClipTheGameNames) {
    SoundBank bank = SoundBank::Load();
    size_t bytes = 0;
    for (const char* name : kGameClips) {
        const SoundBank::Entry* e = bank.Find(name);
        // These two stop the test on failure because the following lines read through both
        // pointers.
        ASSERT_TRUE(e) << name;
        ASSERT_TRUE(e->clip) << name;
        EXPECT_EQ(e->clip->name, name);
        EXPECT_EQ(e->clip->sampleRate, 22050) << name;
        EXPECT_EQ(e->clip->channels, 1) << name;
        // Samples are 16 bits wide, hence two bytes each; the sum is held against the limit at the
        // end.
        bytes += e->clip->samples.size() * 2;
        // The two music tracks are the only clips expected to loop, and they are exempt from the
        // length limits for short effects below.
        const bool music =
            std::string_view(name) == "audioBackgrond" || std::string_view(name) == "audioRoadBonus";
        EXPECT_EQ(e->loop, music) << name;
        // At 22050 samples a second the limits work out at 1103 samples for the shortest effect
        // and 44100 for the longest.
        if (!music) {
            EXPECT_GE(e->clip->length(), 0.05f) << name;
            EXPECT_LE(e->clip->length(), 2.0f) << name;
        }
    }
    // The loop above only proves that the listed names are present; this count catches a clip that
    // was added to the set but not to the list.
    EXPECT_EQ(bank.entries().size(), std::size(kGameClips));
    // Whole bars: sixteen of 4/4 at 128 and at 150 beats a minute.
    EXPECT_EQ(bank.Get("audioBackgrond")->samples.size(), 661500u);
    // Sixteen bars of four beats are 64 beats. At 150 a minute they last 25.6 s, and 25.6 times
    // 22050 is 564480; at 128 a minute they last 30 s, which gives 661500. A fraction of a beat
    // too many would shift the rhythm at each repeat.
    EXPECT_EQ(bank.Get("audioRoadBonus")->samples.size(), 564480u);
    // The limit is 4 MiB, or 4194304 bytes. The two music tracks take 2451960 of them, so about
    // 1.7 million are left for the other clips.
    EXPECT_LT(bytes, 4u << 20);
}

// Walks each clip once, collecting its loudest sample and the size of each step between
// neighbours. The steps then serve as the yardstick for the loop seam, while one-shot clips are
// held to a fixed limit at both ends.
TEST(AudioSoundSet, ClipsStartAndEndAtRestAndLoopsHaveNoSeam) {
    SoundBank bank = SoundBank::Load();
    // Without this an empty bank would pass, since the loop would have nothing to check.
    ASSERT_FALSE(bank.entries().empty());
    for (const SoundBank::Entry& e : bank.entries()) {
        ASSERT_TRUE(e.clip) << e.name;
        const std::vector<int16_t>& s = e.clip->samples;
        // More than 100 samples means at least 100 steps, so front, back and the percentile index
        // below are all valid.
        ASSERT_GT(s.size(), 100u) << e.name;
        int peak = 0;
        std::vector<int> steps;
        for (size_t i = 0; i < s.size(); ++i) {
            // As an int the lowest sample, -32768, has the magnitude 32768, which int16_t could
            // not hold.
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
            if (i + 1 < s.size()) steps.push_back(std::abs(s[i + 1] - s[i]));
        }
        // 8000 is about a quarter of the 16-bit full scale of 32768.
        EXPECT_GT(peak, 8000) << e.name << " is (nearly) silent";
        if (e.loop) {
            // The jump from the last sample back to the first is no bigger than the music's own.
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            // nth_element has put the value at this index where a full sort would, so about one
            // step in a hundred is at least as large. Taking the 99th percentile instead of the
            // maximum keeps a single sharp attack from excusing a click at the seam. For 661500
            // samples there are 661499 steps and the index is 654884.
            int typical = steps[steps.size() * 99 / 100];
            EXPECT_LE(std::abs(s.back() - s.front()), typical) << e.name;
        } else {
            // 64 is about 0.2 percent of full scale. A clip that began or ended far from zero
            // would make the speaker jump, which is heard as a click.
            EXPECT_LE(std::abs(static_cast<int>(s.front())), 64) << e.name;
            EXPECT_LE(std::abs(static_cast<int>(s.back())), 64) << e.name;
        }
    }
}

#ifdef LANEDASH_SOUND_TOOL
TEST(AudioSoundSet, TheSynthesiserWritesTheSameBytesEveryRun) {
    // The build ran it once already; a second run must match that copy byte for byte.
    testing_support::TempDir again;
    // Both paths are quoted so that spaces in them survive the shell, and the tool's normal output
    // is dropped to keep the test log short.
    std::string command =
        std::string("\"") + LANEDASH_SOUND_TOOL + "\" \"" + again.path().string() + "\" >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::filesystem::path built = GeneratedAssetsDir() / "sounds";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(again.path())) {
        const std::string name = entry.path().filename().string();
        const std::string bytes = ReadBytes(entry.path());
        // ReadBytes also returns an empty string on failure, so this must hold before the
        // comparison means anything.
        ASSERT_FALSE(bytes.empty()) << name;
        // The comparison is made inside EXPECT_TRUE because EXPECT_EQ would print both binary
        // files on a mismatch.
        EXPECT_TRUE(bytes == ReadBytes(built / name)) << name << " differs from the build's copy";
        ++files;
    }
    // The loop only visits what the second run wrote, so a clip it left out would go unnoticed
    // without this count: 33 clips and one manifest make 34.
    EXPECT_EQ(files, std::size(kGameClips) + 1); // and the manifest
}
#endif

// Feeds the manifest reader one broken input after another and counts the entries it keeps and the
// lines it logs. A good manifest and a filtered load follow, using the same two files.
TEST(AudioSoundSet, BadManifestsGiveMissingClipsNotFailures) {
    testing_support::TempDir dir;
    AudioClip tone;
    tone.samples.assign(100, 1000);
    std::vector<uint8_t> wav = EncodeWav(tone);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a bank tries to read it.
    std::ofstream(dir.path() / "tone.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::ofstream(dir.path() / "bad.wav") << "nope";

    // entries counts what stays in the bank, which is not the same as what can be played: an entry
    // whose file cannot be read is kept without a clip.
    struct Case {
        const char* manifest;
        size_t entries;
        int warnings;
    };
    // A text that is no usable manifest costs one warning and gives an empty bank. Items that are
    // not objects are skipped silently, while a numeric name or a path out of the folder drops the
    // entry with a warning. A loop value of the wrong type keeps the entry without a warning, and
    // a repeated name leaves one entry and one warning.
    const Case cases[] = {
        {"", 0, 1},
        {"not json", 0, 1},
        {"[1, 2]", 0, 1},
        {R"({"clips": 5})", 0, 1},
        {R"({"clips": [5, "x", null]})", 0, 0},
        {R"({"clips": [{"name": 3, "file": "tone.wav"}]})", 0, 1},
        {R"({"clips": [{"name": "a", "file": "../tone.wav"}]})", 0, 1},
        {R"({"clips": [{"name": "a", "file": "/etc/passwd"}]})", 0, 1},
        {R"({"clips": [{"name": "a", "file": "tone.wav", "loop": "yes"}]})", 1, 0},
        {R"({"clips": [{"name": "a", "file": "tone.wav"}, {"name": "a", "file": "tone.wav"}]})", 1, 1},
        {R"({"clips": [{"name": "a", "file": "bad.wav"}, {"name": "b", "file": "gone.wav"}]})", 2, 2},
    };
    for (const Case& c : cases) {
        // Starts from zero for each case, because QuietBank only adds to the count.
        int warnings = 0;
        SoundBank bank = QuietBank(c.manifest, dir.path(), &warnings);
        EXPECT_EQ(bank.entries().size(), c.entries) << c.manifest;
        EXPECT_EQ(warnings, c.warnings) << c.manifest;
    }
    int warnings = 0;
    SoundBank good = QuietBank(R"({"clips": [{"name": "a", "file": "tone.wav", "loop": true},
                                             {"name": "b", "file": "bad.wav"}]})",
                               dir.path(), &warnings);
    ASSERT_TRUE(good.Get("a"));
    EXPECT_TRUE(good.Find("a")->loop);
    // Get gives null both for a listed clip whose file is bad and for a name that is not listed,
    // so callers need only one check.
    EXPECT_FALSE(good.Get("b"));
    EXPECT_FALSE(good.Get("nothing"));

    // A page that wants a few clips reads only those (the bad file is never opened, so no warning).
    warnings = 0;
    // The sink is swapped by hand here because QuietBank has no parameter for the name filter.
    LogSink previous = SetLogSink([&](LogLevel, const std::string&) { ++warnings; });
    SoundBank voices = SoundBank::FromManifest(R"({"clips": [{"name": "voiceA", "file": "tone.wav"},
                                                            {"name": "a", "file": "tone.wav"},
                                                            {"name": "voic", "file": "tone.wav"},
                                                            {"name": "b", "file": "bad.wav"},
                                                            {"name": "voiceB", "file": "tone.wav"}]})",
                                               dir.path(), "voice");
    // Restored before the assertions: a failing ASSERT returns at once and would leave a sink that
    // refers to a dead local variable.
    SetLogSink(previous);
    // Of the five names only voiceA and voiceB begin with "voice"; "voic" is one letter short and
    // checks that the match is not made the other way round.
    ASSERT_EQ(voices.entries().size(), 2u);
    EXPECT_TRUE(voices.Get("voiceA"));
    EXPECT_TRUE(voices.Get("voiceB"));
    EXPECT_EQ(warnings, 0);
}

// Builds two asset roots in which one file exists in both and another only in the generated one,
// then points the engine at them through the environment.
TEST(AudioSoundSet, AssetLookupFallsBackToTheGeneratedRoot) {
    testing_support::TempDir assets, generated;
    std::filesystem::create_directories(assets.path() / "sounds");
    std::filesystem::create_directories(generated.path() / "sounds");
    std::ofstream(assets.path() / "sounds" / "both.txt") << "assets";
    std::ofstream(generated.path() / "sounds" / "both.txt") << "generated";
    std::ofstream(generated.path() / "sounds" / "made.txt") << "made";
    // Declared after the directories and so destroyed before them: the variables are back to their
    // old values by the time the folders go away.
    EnvVar a("LANEDASH_ASSETS", assets.path().string());
    EnvVar g("LANEDASH_GENERATED_ASSETS", generated.path().string());

    EXPECT_EQ(GeneratedAssetsDir(), generated.path());
    EXPECT_EQ(ReadAssetText("sounds/both.txt").value_or(""), "assets");
    EXPECT_EQ(ReadAssetText("sounds/made.txt").value_or(""), "made");
    EXPECT_FALSE(ReadAssetText("sounds/none.txt"));
    // A file found in neither root resolves to its place under the main assets root.
    EXPECT_EQ(AssetPath("sounds/none.txt"), assets.path() / "sounds" / "none.txt");

    // With no manifest anywhere the game simply has no sounds.
    int warnings = 0;
    LogSink previous = SetLogSink([&](LogLevel, const std::string&) { ++warnings; });
    // Neither root holds a manifest, so this load ends with an empty bank and a single warning.
    SoundBank bank = SoundBank::Load();
    SetLogSink(previous);
    EXPECT_TRUE(bank.entries().empty());
    EXPECT_EQ(warnings, 1);
}
