// Decoding of image replies (PNG and JPEG only), on the web worker's thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::http {

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; ///< 4 bytes a pixel, row 0 at the bottom (the texture convention)
};

/// Decodes `bytes` (untrusted: any bytes give a defined result); false with a reason in `error`
/// ("not a PNG or JPEG image", "image too large", "damaged image") for anything that is not a
/// whole PNG or JPEG of at most `maxSide` pixels a side. The picture's size is read from its
/// header and checked before any pixel memory is taken.
bool DecodeImage(std::string_view bytes, int maxSide, DecodedImage& out, std::string& error);

} // namespace engine::http
