// Image replies (avatars: any player can post an address) through the system's libpng and
// libjpeg-turbo, which are fuzzed and patched upstream and by the distribution. The bytes are
// checked first: a size cap, then the format's signature, then the picture's size from its header,
// all before a single pixel is decoded, so a tiny file claiming a giant picture costs nothing.
// stb_image stays for the game's own shipped files only.
#include "engine/platform/http/WebImage.h"

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace engine::http {

namespace {

constexpr size_t kMaxImageBytes = 16u << 20;
// Progressive JPEGs may hold any number of scans, each a pass over the whole picture.
constexpr int kMaxJpegScans = 64;
constexpr long kMaxJpegWorkMemory = 64l << 20;

constexpr const char* kNotAnImage = "not a PNG or JPEG image";
constexpr const char* kTooLarge = "image too large";
constexpr const char* kDamaged = "damaged image";

bool IsPng(std::string_view b) {
    return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}
bool IsJpeg(std::string_view b) {
    return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xff &&
           static_cast<unsigned char>(b[1]) == 0xd8 && static_cast<unsigned char>(b[2]) == 0xff;
}

bool DecodePng(std::string_view bytes, int maxSide, DecodedImage& out, const char*& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = kDamaged;
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
        image.height > static_cast<png_uint_32>(maxSide)) {
        png_image_free(&image);
        error = kTooLarge;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    const size_t stride = PNG_IMAGE_ROW_STRIDE(image);
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    // A negative stride makes libpng store the last row first: the texture convention.
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), -static_cast<png_int_32>(stride), nullptr)) {
        png_image_free(&image);
        error = kDamaged;
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return true;
}

struct JpegErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
    const char* error;
    bool truncated;
};

[[noreturn]] void OnJpegError(j_common_ptr c) {
    longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1);
}
// Warnings about odd but readable files say nothing; a file that ends early would be padded with
// grey by the decoder, and counts as damaged.
void OnJpegMessage(j_common_ptr c, int level) {
    if (level < 0 && c->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegErrors*>(c->err)->truncated = true;
}

void OnJpegProgress(j_common_ptr c) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    if (d->input_scan_number > kMaxJpegScans) {
        reinterpret_cast<JpegErrors*>(c->err)->error = kTooLarge;
        longjmp(reinterpret_cast<JpegErrors*>(c->err)->jump, 1);
    }
}

// No C++ object is made between setjmp and a possible longjmp: the output lives in the caller.
bool DecodeJpeg(std::string_view bytes, int maxSide, DecodedImage& out, const char*& error) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    std::memset(&progress, 0, sizeof progress);
    progress.progress_monitor = OnJpegProgress;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.emit_message = OnJpegMessage;
    errors.error = kDamaged;
    errors.truncated = false;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        error = errors.error;
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxJpegWorkMemory;
    info.progress = &progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) longjmp(errors.jump, 1);
    if (info.image_width == 0 || info.image_height == 0 ||
        info.image_width > static_cast<JDIMENSION>(maxSide) ||
        info.image_height > static_cast<JDIMENSION>(maxSide)) {
        errors.error = kTooLarge;
        longjmp(errors.jump, 1);
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t w = info.output_width, h = info.output_height, row = w * 4;
    out.rgba.resize(row * h);
    while (info.output_scanline < info.output_height) {
        JSAMPROW target = out.rgba.data() + row * (h - 1 - info.output_scanline);
        if (jpeg_read_scanlines(&info, &target, 1) != 1) longjmp(errors.jump, 1);
    }
    if (errors.truncated) longjmp(errors.jump, 1);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    return true;
}

} // namespace

bool DecodeImage(std::string_view bytes, int maxSide, DecodedImage& out, std::string& error) {
    out = {};
    if (bytes.size() > kMaxImageBytes) {
        error = kTooLarge;
        return false;
    }
    const char* failure = kNotAnImage;
    bool ok = false;
    if (IsPng(bytes))
        ok = DecodePng(bytes, maxSide, out, failure);
    else if (IsJpeg(bytes))
        ok = DecodeJpeg(bytes, maxSide, out, failure);
    if (!ok) {
        out = {};
        error = failure;
    }
    return ok;
}

} // namespace engine::http
