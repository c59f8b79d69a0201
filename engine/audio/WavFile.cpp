// WAV decoding and encoding. Every read is bounds-checked against the buffer: a sound file is data
// from disk and may be cut short or be something else entirely.
#include "engine/audio/WavFile.h"

#include <fstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Larger than any sound the game ships; keeps a mistaken path from reading a huge file.
constexpr uintmax_t kMaxFileBytes = 64u << 20;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte, so neither the host's byte order nor alignment matters: 0x44 0xAC reads as
// 0xAC44, which is 44100.
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
    // Each byte is widened first; otherwise the top one would be shifted into the sign bit of an
    // int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// Compares exactly four bytes, so the caller must have checked that `p` has that many left.
bool Tag(const uint8_t* p, const char* tag) {
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    // The low half goes first, matching the order `ReadU32` expects.
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

AudioClipRef Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return nullptr;
}

} // namespace

// Walks the chunks in file order, keeps the values of the format chunk and returns at the first
// data chunk. Chunks with other tags are skipped.
AudioClipRef ParseWav(std::span<const uint8_t> bytes, std::string name, std::string* why) {
    if (bytes.size() < 12) return Fail(why, "too short for a RIFF header");
    if (!Tag(bytes.data(), "RIFF") || !Tag(bytes.data() + 8, "WAVE"))
        return Fail(why, "not a RIFF/WAVE file");

    bool haveFormat = false;
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t pos = 12;
    // A chunk header takes 8 bytes; a shorter tail ends the walk. A 5-byte chunk at 12 has its
    // body at 20 and the next chunk at 26.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        uint32_t size = ReadU32(chunk + 4);
        size_t body = pos + 8;
        // The size is compared with what remains instead of being added to `body`, so a huge value
        // cannot overflow. The loop condition keeps `body` within the buffer, so the subtraction
        // cannot wrap.
        if (size > bytes.size() - body) return Fail(why, "a chunk runs past the end of the file");
        if (Tag(chunk, "fmt ")) {
            if (size < 16) return Fail(why, "format chunk too short");
            const uint8_t* f = bytes.data() + body;
            uint16_t format = ReadU16(f);
            channels = ReadU16(f + 2);
            rate = ReadU32(f + 4);
            bits = ReadU16(f + 14);
            if (format == kFormatExtensible) {
                // The sub-format GUID starts with the plain format code.
                if (size < 40) return Fail(why, "extensible format chunk too short");
                // From here on an extensible file passes the same checks as a plain one; the 40
                // bytes required above cover this read.
                format = ReadU16(f + 24);
            }
            if (format != kFormatPcm) return Fail(why, "not PCM");
            if (bits != 16) return Fail(why, "not 16-bit samples");
            if (channels != 1 && channels != 2) return Fail(why, "not mono or stereo");
            if (rate < 1000 || rate > 192000) return Fail(why, "sample rate out of range");
            // Set only after every check has passed, so the data branch can rely on one or two
            // channels and never divides by zero.
            haveFormat = true;
        } else if (Tag(chunk, "data")) {
            if (!haveFormat) return Fail(why, "data before the format chunk");
            size_t frameBytes = 2u * channels;
            // Only whole frames are kept: 10 bytes of stereo at 4 bytes a frame give 2 frames, so
            // 4 samples, and the last 2 bytes are dropped.
            size_t count = (size / frameBytes) * channels;
            auto clip = std::make_shared<AudioClip>();
            clip->name = std::move(name);
            clip->sampleRate = static_cast<int>(rate);
            clip->channels = channels;
            clip->samples.resize(count);
            const uint8_t* s = bytes.data() + body;
            // The cast restores the sign: 0xFFFF becomes -1.
            for (size_t i = 0; i < count; ++i) clip->samples[i] = static_cast<int16_t>(ReadU16(s + 2 * i));
            return clip;
        }
        // Chunks are padded to an even size.
        pos = body + size + (size & 1u);
    }
    return Fail(why, haveFormat ? "no data chunk" : "no format chunk");
}

AudioClipRef LoadWav(const std::filesystem::path& path, std::string name) {
    if (name.empty()) name = path.stem().string();
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    // On an error `file_size` returns the largest value, so `ec` is what tells an unreadable file
    // from one that is too large.
    if (ec || size > kMaxFileBytes) {
        LOG_WARN("sound %s: %s", path.string().c_str(), ec ? "cannot be read" : "file too large");
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    // A read that comes up short fails as a whole, which also covers a file that shrank after it
    // was measured. An empty file is left for `ParseWav` to refuse.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        LOG_WARN("sound %s: cannot be read", path.string().c_str());
        return nullptr;
    }
    std::string why;
    AudioClipRef clip = ParseWav(bytes, std::move(name), &why);
    if (!clip) LOG_WARN("sound %s: %s", path.string().c_str(), why.c_str());
    return clip;
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
    // A channel count or rate of zero or less falls back to a usable one, so the header never
    // holds such a value.
    uint32_t channels = clip.channels > 0 ? static_cast<uint32_t>(clip.channels) : 1u;
    uint32_t rate = clip.sampleRate > 0 ? static_cast<uint32_t>(clip.sampleRate) : 22050u;
    uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::vector<uint8_t> out;
    // The header is 12 bytes of RIFF and WAVE, 24 of format chunk and 8 of data chunk header.
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 100 samples make 200 data bytes, 236
    // here and a file of 244.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, channels);
    PutU32(out, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(out, rate * channels * 2);
    PutU16(out, channels * 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    // Two bytes a sample keep the data size even, so no padding byte is needed.
    for (int16_t s : clip.samples) PutU16(out, static_cast<uint16_t>(s));
    return out;
}

} // namespace engine
