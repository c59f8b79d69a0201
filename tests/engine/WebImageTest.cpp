// Untrusted image bytes (avatars): every input gives a picture or one of three reasons, and the
// picture's size is refused from its header before any pixel memory is taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/http/WebImage.h"

using engine::http::DecodedImage;
using engine::http::DecodeImage;

namespace {

// Receives the encoded file from stb, possibly in several pieces; `ctx` is the string that
// collects them.
void Append(void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<size_t>(size));
}

std::string Png(int w, int h, const std::vector<uint8_t>& rgbaTopFirst) {
    std::string out;
    stbi_write_png_to_func(Append, &out, w, h, 4, rgbaTopFirst.data(), w * 4);
    return out;
}

// Three bytes a pixel, without alpha, at quality 95. JPEG loses detail even so, which is why the
// decoding test compares its colours with thresholds and not exact values.
std::string Jpeg(int w, int h, const std::vector<uint8_t>& rgbTopFirst) {
    std::string out;
    stbi_write_jpg_to_func(Append, &out, w, h, 3, rgbTopFirst.data(), 95);
    return out;
}

// Each cast keeps the low eight bits of the shifted value: 10000 is 0x2710 and gives the bytes 00
// 00 27 10.
std::string BigEndian32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

/// A well-formed PNG whose header claims `w` x `h` pixels, with almost no pixel data behind it.
std::string PngClaiming(uint32_t w, uint32_t h) {
    // Builds one PNG chunk: length, type, data and checksum. The length counts the data alone,
    // while the checksum covers type and data, so a refusal cannot be put down to a wrong
    // checksum.
    auto chunk = [](const std::string& type, const std::string& data) {
        return BigEndian32(static_cast<uint32_t>(data.size())) + type + data +
               BigEndian32(engine::Crc32(type + data));
    };
    // The explicit length is needed because the bytes contain zeros; a string built from the
    // literal alone would end at the first one. The same holds for the other binary literals here.
    const std::string ihdr = BigEndian32(w) + BigEndian32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
           chunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", "");
}

/// A JPEG header (start of frame and of scan) claiming `w` x `h` pixels.
std::string JpegClaiming(uint16_t w, uint16_t h) {
    std::string s("\xff\xd8", 2);
    // JPEG puts the height before the width, each as two bytes with the high one first, so 10000
    // is written as 27 10.
    s += std::string("\xff\xc0\x00\x0b\x08", 5) + static_cast<char>(h >> 8) + static_cast<char>(h & 255) +
         static_cast<char>(w >> 8) + static_cast<char>(w & 255) + std::string("\x01\x01\x11\x00", 4);
    s += std::string("\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00", 10);
    return s + std::string(64, '\0') + std::string("\xff\xd9", 2);
}

TEST(WebImage, EveryKindOfBadImageIsRefusedWithItsReason) {
    // 8 x 8 is well within the limit of 64, so the halved copy can be refused only for its missing
    // data.
    const std::string photo = Jpeg(8, 8, std::vector<uint8_t>(8 * 8 * 3, 200));
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // A bare signature is enough to count as a PNG or JPEG, so what follows it is "damaged", not
    // "not a PNG or JPEG". The 17 MB entry also has nothing valid after its signature, yet its
    // reason is the size, so the length is judged before the content.
    const Case cases[] = {
        {"the Huffman table reproducer", std::string("\xff\xd8\xff\xc4\x14\x00\x01\xff\x10", 9),
         "damaged image"},
        {"a PNG claiming 100 megapixels", PngClaiming(10000, 10000), "image too large"},
        {"a PNG claiming 4 billion pixels a side", PngClaiming(0x7fffffff, 1), "damaged image"},
        {"a JPEG claiming 100 megapixels", JpegClaiming(10000, 10000), "image too large"},
        {"a PNG one pixel over the side", Png(65, 1, std::vector<uint8_t>(65 * 4, 7)), "image too large"},
        {"a JPEG cut in half", photo.substr(0, photo.size() / 2), "damaged image"},
        {"only a JPEG's signature", std::string("\xff\xd8\xff", 3), "damaged image"},
        {"only a PNG's signature", std::string("\x89PNG\r\n\x1a\n", 8), "damaged image"},
        {"a web page", "<html>not an image</html>", "not a PNG or JPEG image"},
        {"a GIF", "GIF89a\x01\x00\x01\x00", "not a PNG or JPEG image"},
        {"nothing", "", "not a PNG or JPEG image"},
        {"17 MB", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(17u << 20, 'x'), "image too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedImage out;
        std::string error;
        // The limit is 64 pixels a side. A refusal must also leave the output as it began, with no
        // width and no pixels.
        EXPECT_FALSE(DecodeImage(c.bytes, 64, out, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(out.width, 0);
        EXPECT_TRUE(out.rgba.empty());
    }
}

TEST(WebImage, PngAndJpegDecodeWithTheBottomRowFirst) {
    DecodedImage out;
    std::string error;
    // Red on top of a half-transparent blue. The expected bytes show the rows swapped and the
    // alpha of 128 kept as it was.
    ASSERT_TRUE(DecodeImage(Png(1, 2, {255, 0, 0, 255, 0, 0, 255, 128}), 64, out, error)) << error;
    EXPECT_EQ(out.width, 1);
    EXPECT_EQ(out.height, 2);
    EXPECT_EQ(out.rgba, (std::vector<uint8_t>{0, 0, 255, 128, 255, 0, 0, 255}));

    std::vector<uint8_t> rgb(16 * 16 * 3, 0);
    // The first 16 * 8 * 3 = 384 bytes are the upper eight rows; a step of 3 touches just the red
    // byte of each pixel.
    for (size_t i = 0; i < 16 * 8 * 3; i += 3) rgb[i] = 255; // top half red, bottom half black
    ASSERT_TRUE(DecodeImage(Jpeg(16, 16, rgb), 64, out, error)) << error;
    ASSERT_EQ(out.width, 16);
    ASSERT_EQ(out.height, 16);
    EXPECT_LT(out.rgba[0], 40) << "row 0 is the bottom (black)";
    // 16 * 16 * 4 = 1024 bytes, so index 1020 is the red byte of the last pixel.
    EXPECT_GT(out.rgba[out.rgba.size() - 4], 200) << "the last row is the top (red)";
    // JPEG carries no alpha, so the decoder must fill in full opacity.
    EXPECT_EQ(out.rgba[3], 255);
}

} // namespace
