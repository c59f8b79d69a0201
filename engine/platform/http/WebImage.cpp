// Image replies through stb_image, limited to the two formats avatars come in. The decoder is
// compiled here, file-local, so it cannot clash with another copy elsewhere in the program.
#include "engine/platform/http/WebImage.h"

#include <climits>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace engine::http {

bool DecodeImage(std::string_view bytes, int maxSide, DecodedImage& out, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "not a PNG or JPEG image";
        return false;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Look at the header first: a tiny file can claim a huge picture.
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        error = "not a PNG or JPEG image";
        return false;
    }
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        error = "image too large";
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        error = "damaged image";
        return false;
    }
    out.width = w;
    out.height = h;
    const size_t row = static_cast<size_t>(w) * 4;
    out.rgba.resize(row * static_cast<size_t>(h));
    // Files list rows top first; textures keep the bottom row first.
    for (int y = 0; y < h; ++y)
        std::memcpy(out.rgba.data() + row * static_cast<size_t>(h - 1 - y),
                    pixels + row * static_cast<size_t>(y), row);
    stbi_image_free(pixels);
    return true;
}

} // namespace engine::http
