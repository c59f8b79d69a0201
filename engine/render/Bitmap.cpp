// Pictures and PNG files (stb_image / stb_image_write).
#include "engine/render/Bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace engine {

// Pixel lookup, row reversal and PNG conversion for pictures stored as four bytes per pixel, with
// pixel (x, y) at byte (y × width + x) × 4. The size fields and the buffer are public and can
// disagree, so lookup, reversal and writing compare them before touching a byte. The first two
// accept a buffer that is too long, while writing demands the exact size.
Rgba8 Bitmap::At(int x, int y) const {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return {};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::FlipRows() {
    const size_t row = static_cast<size_t>(width) * 4;
    if (rgba.size() < row * height) return;
    std::vector<uint8_t> tmp(row);
    // Stopping at half the height leaves the middle row of an odd count alone: with 5 rows, 0
    // swaps with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &rgba[y * row];
        uint8_t* b = &rgba[(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

bool WritePng(const std::filesystem::path& path, const Bitmap& image, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        return fail("the picture is empty");
    std::error_code ec;
    // With `ec` a failure here does not throw; it surfaces as a failed write just below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4))
        return fail("the file could not be written");
    return true;
}

std::optional<Bitmap> ReadPng(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver four channels whatever the file holds, so the copy of w
    // × h × 4 bytes matches the decoded data.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!data) return std::nullopt;
    Bitmap img(w, h);
    std::memcpy(img.rgba.data(), data, img.rgba.size());
    stbi_image_free(data);
    return img;
}

} // namespace engine
