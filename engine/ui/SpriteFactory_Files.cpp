// The sprite atlas saved and loaded: painting it takes most of a start-up's CPU, so the build
// paints it once and the game reads the picture and its index.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/render/Bitmap.h"
#include "engine/ui/SpriteFactory.h"

namespace engine {

namespace {

// Load compares this with the whole first line, so changing it together with the layout of the
// index makes Load refuse indexes in the old layout.
constexpr const char* kHeader = "lanedash-sprites 1";

} // namespace

bool SpriteFactory::Save(const std::filesystem::path& folder, std::string* error) const {
    std::error_code ec;
    // The result is not looked at here; if the folder cannot be made, writing the picture into it
    // fails and reports that.
    std::filesystem::create_directories(folder, ec);
    const Texture& t = *texture_;
    Bitmap picture(t.width(), t.height());
    for (int y = 0; y < t.height(); ++y) // the texture's row 0 is the bottom one, a PNG's the top
        std::copy_n(t.pixels().begin() + static_cast<std::ptrdiff_t>(y) * t.width() * 4, t.width() * 4,
                    picture.rgba.begin() + static_cast<std::ptrdiff_t>(t.height() - 1 - y) * t.width() * 4);
    if (!WritePng(folder / "sprites.png", picture, error)) return false;
    std::ostringstream index;
    // Nine significant digits are enough to read any float back exactly.
    index.precision(9);
    // The shelf position is stored too, so that Add can go on packing after a Load without
    // painting over sprites.
    index << kHeader << "\n"
          << "atlas " << t.width() << ' ' << t.height() << ' ' << shelfX_ << ' ' << shelfY_ << ' '
          << shelfHeight_ << "\n";
    // The order of the fields must match the reads in Load. Fields are split at spaces, so a name
    // with a space in it would break the index.
    for (const auto& [name, s] : sprites_)
        index << name << ' ' << s->rect.x << ' ' << s->rect.y << ' ' << s->rect.width << ' ' << s->rect.height
              << ' ' << s->pivot.x << ' ' << s->pivot.y << ' ' << s->border.x << ' ' << s->border.y << ' '
              << s->border.z << ' ' << s->border.w << "\n";
    // Beside the target, then renamed: a build stopped half-way leaves no torn index.
    const std::filesystem::path temp = folder / "sprites.txt.tmp";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(temp, std::ios::trunc);
        out << index.str();
        if (!out) {
            if (error) *error = "cannot write " + temp.string();
            return false;
        }
    }
    // Sets ec anew, so an earlier error from creating the folder does not count here.
    std::filesystem::rename(temp, folder / "sprites.txt", ec);
    if (ec && error) *error = ec.message();
    return !ec;
}

// Any mismatch gives nullopt and no partly filled atlas ever reaches the caller.
std::optional<SpriteFactory> SpriteFactory::Load(const std::filesystem::path& folder) {
    std::ifstream in(folder / "sprites.txt");
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return std::nullopt;
    std::string word;
    int width = 0, height = 0, shelfX = 0, shelfY = 0, shelfHeight = 0;
    if (!(in >> word >> width >> height >> shelfX >> shelfY >> shelfHeight) || word != "atlas")
        return std::nullopt;
    std::optional<Bitmap> picture = ReadPng(folder / "sprites.png");
    // Rectangles are in pixels of this picture, so its size has to match the index exactly.
    if (!picture || picture->width != width || picture->height != height) return std::nullopt;
    auto texture = std::make_shared<Texture>(width, height);
    texture->name = "sprites";
    // Turns the rows back over: with a height of 4, texture row 0 comes from picture row 3.
    for (int y = 0; y < height; ++y)
        std::copy_n(picture->rgba.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width * 4,
                    width * 4, texture->pixels().begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
    // The Blank constructor only takes the texture and skips the painting that the public one
    // does.
    SpriteFactory atlas(Blank{}, texture);
    atlas.shelfX_ = shelfX;
    atlas.shelfY_ = shelfY;
    atlas.shelfHeight_ = shelfHeight;
    // Requires a rectangle of some size that lies wholly within the atlas; touching the far edge
    // is allowed.
    auto inside = [&](const Rect& r) {
        return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 &&
               r.x + r.width <= static_cast<float>(width) && r.y + r.height <= static_cast<float>(height);
    };
    // Ends when no further name can be read. A line cut short after its name fails the inner read
    // and rejects the whole index.
    while (in >> word) {
        auto sprite = std::make_shared<Sprite>();
        Sprite& s = *sprite;
        if (!(in >> s.rect.x >> s.rect.y >> s.rect.width >> s.rect.height >> s.pivot.x >> s.pivot.y >>
              s.border.x >> s.border.y >> s.border.z >> s.border.w) ||
            !inside(s.rect))
            return std::nullopt;
        s.texture = texture;
        s.name = word;
        // When a name occurs twice, the later line wins.
        atlas.sprites_[word] = std::move(sprite);
    }
    // The loop must have stopped at the end of the file and not on a read error, and an index
    // without sprites counts as unusable.
    if (!in.eof() || atlas.sprites_.empty()) return std::nullopt;
    return atlas;
}

} // namespace engine
