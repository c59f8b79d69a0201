// Font loading with FreeType and HarfBuzz over one shared copy of the file's bytes.
#include "engine/text/Font.h"

#include <atomic>
#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "engine/text/FontNative.h"

namespace engine {

// One FreeType library for every font, released with the last of them.
struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary() {
        // A failed start leaves the handle null, which FromMemory checks before it opens a face
        // and the destructor checks before it releases.
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FreeTypeLibrary() {
        if (library) FT_Done_FreeType(library);
    }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
};

namespace {

std::atomic<uint64_t> g_nextUid{1};
constexpr size_t kMaxFontBytes = 64u << 20; // more than any font we ship by far

std::shared_ptr<FreeTypeLibrary> SharedLibrary() {
    // The weak pointer keeps nothing alive itself: each font's Native holds a share, so FreeType
    // closes with the last font and is started afresh by the next load.
    static std::weak_ptr<FreeTypeLibrary> shared;
    auto lib = shared.lock();
    if (!lib) {
        lib = std::make_shared<FreeTypeLibrary>();
        shared = lib;
    }
    return lib;
}

// Fonts opened by Load, keyed by path and face index. The entries are weak, so the map never keeps
// a font alive; an expired entry stays until the same key loads again and overwrites it.
std::map<std::string, std::weak_ptr<Font>, std::less<>>& LoadedFonts() {
    static std::map<std::string, std::weak_ptr<Font>, std::less<>> fonts;
    return fonts;
}

} // namespace

// Both handles read from `bytes`, and the face belongs to `library`. The members are destroyed
// only after this body has run, so releasing the handles here keeps that order. Either may be null
// when FromMemory gives up halfway.
Font::Native::~Native() {
    if (hbFont) hb_font_destroy(hbFont);
    if (face) FT_Done_Face(face);
}

hb_font_t* Font::Native::ShapingFont(int pixelSize) {
    if (shapingPixelSize != pixelSize) {
        // HarfBuzz gets 64 units per pixel: at 32 pixels the scale is 2048, and an advance of 640
        // means 10 pixels. The last size is remembered, so repeated calls with one size cost
        // nothing.
        hb_font_set_scale(hbFont, pixelSize * 64, pixelSize * 64);
        hb_font_set_ppem(hbFont, static_cast<unsigned>(pixelSize), static_cast<unsigned>(pixelSize));
        shapingPixelSize = pixelSize;
    }
    return hbFont;
}

FontRef Font::FromMemory(std::vector<uint8_t> bytes, std::string name, int faceIndex) {
    auto native = std::make_unique<Native>();
    native->library = SharedLibrary();
    native->bytes = std::move(bytes);
    if (!native->library->library || native->bytes.empty() || faceIndex < 0) return nullptr;
    // FreeType does not copy the buffer, so the bytes are moved into `native` first and must not
    // be changed or resized while the face exists.
    if (FT_New_Memory_Face(native->library->library, native->bytes.data(),
                           static_cast<FT_Long>(native->bytes.size()), faceIndex, &native->face) != 0) {
        native->face = nullptr;
        return nullptr;
    }
    // Fonts holding only fixed-size bitmaps are refused, since Metrics and shaping scale one
    // design to any pixel size.
    if (!FT_IS_SCALABLE(native->face)) return nullptr;
    FT_Select_Charmap(native->face, FT_ENCODING_UNICODE);
    // The blob points at the same bytes without copying them, and the null callback means HarfBuzz
    // will not free them. Each object holds a reference to the one it was made from, so the local
    // face and blob references can be dropped once the font exists.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(native->bytes.data()),
                                     static_cast<unsigned>(native->bytes.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(faceIndex));
    native->hbFont = hb_font_create(face);
    hb_face_destroy(face);
    hb_blob_destroy(blob);

    FontRef font(new Font());
    font->name_ = std::move(name);
    font->uid_ = g_nextUid++;
    font->native_ = std::move(native);
    return font;
}

FontRef Font::Load(std::string_view path, int faceIndex) {
    // The path goes into the key as written, so two spellings of one file load as two fonts. Face
    // 1 of "a.ttc" has the key "a.ttc#1".
    std::string key = std::string(path) + "#" + std::to_string(faceIndex);
    auto& loaded = LoadedFonts();
    if (auto it = loaded.find(key); it != loaded.end())
        if (FontRef existing = it->second.lock()) return existing;

    const std::filesystem::path file =
        std::filesystem::path(path).is_absolute() ? std::filesystem::path(path) : AssetPath(path);
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so the position is the file size; a file that did not open
    // gives -1 and fails the check below.
    const auto size = in ? static_cast<long long>(in.tellg()) : -1;
    if (size <= 0 || static_cast<size_t>(size) > kMaxFontBytes) {
        LOG_WARN("font %s: cannot read %s", std::string(path).c_str(), file.string().c_str());
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!in) {
        LOG_WARN("font %s: read failed", std::string(path).c_str());
        return nullptr;
    }
    FontRef font = FromMemory(std::move(bytes), file.stem().string(), faceIndex);
    if (!font) {
        LOG_WARN("font %s: not a font file FreeType can read", std::string(path).c_str());
        return nullptr;
    }
    // Only successes are recorded, so a font that failed is read from disk again on the next call.
    loaded[key] = font;
    return font;
}

Font::~Font() = default;

int Font::unitsPerEm() const {
    return native_->face->units_per_EM;
}

FontMetrics Font::Metrics(int pixelSize) const {
    const FT_Face face = native_->face;
    // Converts font units to pixels: at 32 pixels with 2048 units per em the scale is 1/64, so an
    // ascender of 1920 becomes 30. A face that reports zero units is treated as 1000 to avoid
    // dividing by zero.
    const float scale =
        static_cast<float>(pixelSize) / static_cast<float>(face->units_per_EM ? face->units_per_EM : 1000);
    FontMetrics m;
    m.ascender = static_cast<float>(face->ascender) * scale;
    m.descender = static_cast<float>(face->descender) * scale;
    m.lineHeight = static_cast<float>(face->height) * scale;
    // Lines never sit closer than the font's full vertical extent, even when the file gives a
    // smaller height.
    if (m.lineHeight < m.ascender - m.descender) m.lineHeight = m.ascender - m.descender;
    return m;
}

uint32_t Font::GlyphIndex(char32_t c) const {
    return FT_Get_Char_Index(native_->face, c);
}

const Font* Font::FontFor(char32_t c) const {
    return FontFor(c, 0);
}

const Font* Font::FontFor(char32_t c, int depth) const {
    if (HasGlyph(c)) return this;
    if (depth >= 4) return nullptr; // a fallback list that loops back on itself ends here
    for (const FontRef& f : fallbacks_)
        if (f)
            if (const Font* found = f->FontFor(c, depth + 1)) return found;
    return nullptr;
}

bool Font::RenderGlyph(uint32_t glyph, int pixelSize, GlyphBitmap& out) const {
    Native& n = *native_;
    if (pixelSize <= 0 || glyph >= static_cast<uint32_t>(n.face->num_glyphs)) return false;
    // The size is state of the shared face, so it is set again only when it differs from the last
    // one used. It is recorded after success, so a failed change is tried again.
    if (n.facePixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(n.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        n.facePixelSize = pixelSize;
    }
    // Light hinting only snaps vertically, so the outlines keep the advances HarfBuzz measured.
    if (FT_Load_Glyph(n.face, glyph, FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_GlyphSlot slot = n.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bm = slot->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    // Output rows are packed to exactly `width` bytes, while FreeType's rows are `pitch` bytes
    // apart. A blank glyph such as a space gives an empty bitmap and still returns true.
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        uint8_t* dst = out.pixels.data() + static_cast<size_t>(y) * out.width;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::copy(row, row + out.width, dst);
        } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            // Eight pixels share a byte, leftmost in the highest bit: x = 10 reads byte 1 with
            // mask 0x20.
            for (int x = 0; x < out.width; ++x) dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else {
            return false; // colour bitmaps (emoji) are not drawn through the alpha atlas
        }
    }
    return true;
}

} // namespace engine
