// WAV files: what decodes, what is refused, and that no input of any shape can crash the reader.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// Builds interleaved samples, frames times channels of them. Neighbouring values are 977 apart, so
// a dropped, shifted or swapped sample shows up in a comparison. The values wrap around 16 bits,
// which covers both signs: sample 0 is -16000, sample 49 is 31873, and sample 50 would be 32850
// and becomes -32686.
AudioClip MakeClip(int channels, int frames, int rate = 22050) {
    AudioClip c;
    c.name = "tone";
    c.sampleRate = rate;
    c.channels = channels;
    for (int i = 0; i < frames * channels; ++i) c.samples.push_back(static_cast<int16_t>(i * 977 - 16000));
    return c;
}

// Overwrites two bytes in place, low byte first as WAV files store numbers. The buffer must
// already reach past at + 1, since nothing is grown here.
void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Low half first, so 1000 (0x3E8) is stored as the bytes E8 03 00 00.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    PutU16(b, at, static_cast<uint16_t>(v));
    PutU16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// Offsets in the canonical 44-byte header EncodeWav writes.
constexpr size_t kFormatTag = 20, kChannels = 22, kRate = 24, kBits = 34, kDataTag = 36, kDataSize = 40;

} // namespace

// Sends mono and stereo clips through the encoder and back through the parser.
TEST(AudioWav, EncodedClipsDecodeToTheSameSamples) {
    for (int channels : {1, 2}) {
        // The rate changes along with the channel count, so a reader that assumed either value
        // would fail one of the two rounds.
        AudioClip original = MakeClip(channels, 300, channels == 1 ? 22050 : 44100);
        std::vector<uint8_t> bytes = EncodeWav(original);
        // 300 mono frames take 44 + 600 = 644 bytes; 300 stereo frames hold 600 samples and take
        // 1244.
        ASSERT_EQ(bytes.size(), 44u + original.samples.size() * 2);
        AudioClipRef clip = ParseWav(bytes, "back");
        ASSERT_TRUE(clip) << channels;
        // The name comes from the argument to ParseWav, not from the encoded clip, which was
        // called "tone".
        EXPECT_EQ(clip->name, "back");
        EXPECT_EQ(clip->channels, channels);
        EXPECT_EQ(clip->sampleRate, original.sampleRate);
        EXPECT_EQ(clip->samples, original.samples);
        // Length counts frames, not samples: the stereo clip holds 600 samples but lasts 300 /
        // 44100 s.
        EXPECT_NEAR(clip->length(), 300.0f / original.sampleRate, 1e-6f);
    }
}

TEST(AudioWav, SkipsForeignChunksAndReadsTheExtensibleFormat) {
    AudioClip original = MakeClip(1, 50);
    std::vector<uint8_t> plain = EncodeWav(original);

    // A LIST chunk of odd size (padded to even) between the format and the data.
    std::vector<uint8_t> withList(plain.begin(), plain.begin() + kDataTag);
    // The size field says 3 although four bytes follow, because RIFF chunks are padded to an even
    // length and the padding is not counted. A reader that skipped only three bytes would look for
    // the next tag one byte too early.
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    withList.insert(withList.end(), std::begin(list), std::end(list));
    withList.insert(withList.end(), plain.begin() + kDataTag, plain.end());
    AudioClipRef clip = ParseWav(withList, "list");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples, original.samples);

    // WAVE_FORMAT_EXTENSIBLE: a 40-byte format chunk whose sub-format starts with the PCM code.
    std::vector<uint8_t> ext(plain.begin(), plain.begin() + 12);
    // The 40 bytes announced here are the 16 of the plain format plus the 24 of the tail built
    // below.
    const uint8_t fmt[] = {'f', 'm', 't', ' ', 40, 0, 0, 0};
    ext.insert(ext.end(), std::begin(fmt), std::end(fmt));
    ext.insert(ext.end(), plain.begin() + kFormatTag, plain.begin() + kDataTag); // the 16 plain bytes
    // The tail is laid out as extension size (2 bytes), valid bits (2), channel mask (4) and
    // sub-format (16), which puts the sub-format at index 8. The channel mask stays zero.
    std::vector<uint8_t> tail(24, 0);
    tail[0] = 22; // extension size
    tail[2] = 16; // valid bits
    tail[8] = 1;  // sub-format: PCM
    ext.insert(ext.end(), tail.begin(), tail.end());
    // The new chunk header is 8 bytes long like the one it replaces, so the format tag is still at
    // offset 20. The real sample format now has to be read from the sub-format.
    PutU16(ext, kFormatTag, 0xFFFE);
    ext.insert(ext.end(), plain.begin() + kDataTag, plain.end());
    clip = ParseWav(ext, "ext");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples, original.samples);
}

// Starts from one valid file and spoils a single thing per case, so that a refusal can be traced
// to that one change.
TEST(AudioWav, RefusesWhatItCannotPlay) {
    const std::vector<uint8_t> good = EncodeWav(MakeClip(1, 100));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each call edits its own copy, so the changes do not add up from case to case.
    auto edited = [&](auto edit) {
        std::vector<uint8_t> b = good;
        edit(b);
        return b;
    };
    // The valid file holds 200 bytes of sample data, so a claimed size of 1000 runs past its end.
    // The size 0xFFFFFFFF would wrap round to a small number if it were added to an offset in 32
    // bits. Renaming the format chunk to "junk" makes the data chunk arrive while no format is
    // known.
    const Case cases[] = {
        {"empty", {}},
        {"RIFF only", {'R', 'I', 'F', 'F'}},
        {"not WAVE", edited([](auto& b) { b[8] = 'A'; })},
        {"float samples", edited([](auto& b) { PutU16(b, kFormatTag, 3); })},
        {"8-bit", edited([](auto& b) { PutU16(b, kBits, 8); })},
        {"three channels", edited([](auto& b) { PutU16(b, kChannels, 3); })},
        {"no channels", edited([](auto& b) { PutU16(b, kChannels, 0); })},
        {"rate 0", edited([](auto& b) { PutU32(b, kRate, 0); })},
        {"data longer than the file", edited([](auto& b) { PutU32(b, kDataSize, 1000); })},
        {"data size 0xFFFFFFFF", edited([](auto& b) { PutU32(b, kDataSize, 0xFFFFFFFFu); })},
        {"no data chunk", edited([](auto& b) { b.resize(kDataTag); })},
        {"data before format", edited([](auto& b) { std::memcpy(b.data() + 12, "junk", 4); })},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a text found in it was written by this call.
        std::string why;
        EXPECT_FALSE(ParseWav(c.bytes, "x", &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // Cut anywhere, a file is refused rather than half-read.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(ParseWav(std::span(good.data(), n), "cut")) << "cut at " << n;
}

// Throws 3000 damaged versions of a valid 300-byte stereo file at the parser. Either outcome is
// accepted, a clip or a refusal; what counts is that the parser returns and does not claim more
// samples than the input could hold.
TEST(AudioWav, MangledBytesNeverCrash) {
    const std::vector<uint8_t> good = EncodeWav(MakeClip(2, 64));
    // The fixed seed makes the rounds the same on each run, so a failure can be repeated.
    Random random(7);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> b = good;
        int edits = random.Range(1, 9);
        for (int i = 0; i < edits; ++i) {
            // The result is used directly as an index, which relies on the upper bound of Range
            // being exclusive.
            size_t at = static_cast<size_t>(random.Range(0, static_cast<int>(b.size())));
            b[at] = static_cast<uint8_t>(random.Range(0, 256));
        }
        // One round in three is also cut to a random length, which may be zero, so damaged fields
        // and missing bytes occur together.
        if (round % 3 == 0) b.resize(static_cast<size_t>(random.Range(0, static_cast<int>(b.size()))));
        AudioClipRef clip = ParseWav(b, "fuzz");
        if (clip) {
            // Two bytes per sample: a larger count would mean the parser read beyond its input.
            EXPECT_LE(clip->samples.size() * 2, b.size());
        }
    }
}

TEST(AudioWav, LoadWavNamesTheClipAndWarnsOnceForBadFiles) {
    testing_support::TempDir dir;
    std::vector<uint8_t> bytes = EncodeWav(MakeClip(1, 10));
    std::ofstream(dir.path() / "jump.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(dir.path() / "garbage.wav") << "this is not a sound";

    std::vector<std::string> lines;
    LogSink previous = SetLogSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
    // With no name given the clip takes the file name without its extension; the next call
    // replaces that with a name of its own.
    AudioClipRef named = LoadWav(dir.path() / "jump.wav");
    AudioClipRef renamed = LoadWav(dir.path() / "jump.wav", "audioSwipeUp");
    AudioClipRef garbage = LoadWav(dir.path() / "garbage.wav");
    AudioClipRef missing = LoadWav(dir.path() / "missing.wav");
    // The sink writes to a local vector, so it is removed before an ASSERT can leave the function.
    SetLogSink(previous);

    ASSERT_TRUE(named);
    EXPECT_EQ(named->name, "jump");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name, "audioSwipeUp");
    EXPECT_FALSE(garbage);
    EXPECT_FALSE(missing);
    // One line for each of the two bad files and none for the two good loads. The lines come in
    // load order, which the index checks below rely on.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("garbage.wav"), std::string::npos);
    EXPECT_NE(lines[1].find("missing.wav"), std::string::npos);
}
