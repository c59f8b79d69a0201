// Avatars: any bytes decode to a picture of at most the allowed size, or to one of the reasons.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/http/WebImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kMaxSide = 256;
    engine::http::DecodedImage image;
    std::string error;
    const bool ok = engine::http::DecodeImage(std::string_view(reinterpret_cast<const char*>(data), size),
                                              kMaxSide, image, error);
    if (ok) {
        if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide ||
            image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
            std::abort();
    } else if (error != "not a PNG or JPEG image" && error != "image too large" && error != "damaged image") {
        std::abort();
    }
    return 0;
}
