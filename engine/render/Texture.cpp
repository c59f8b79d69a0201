// CPU-side textures.
#include "engine/render/Texture.h"

#include <atomic>

#include "engine/render/GpuResources.h"

namespace engine {

namespace {
// Creates, copies and releases CPU textures, identifying them by uids drawn from this shared
// atomic counter. Construction takes a fresh uid, assignment keeps the target's own uid and raises
// its version instead, and destruction reports the uid to GpuResources.
std::atomic<uint64_t> g_nextUid{1};
}

Texture::Texture(int width, int height, Format format)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1), format_(format), uid_(g_nextUid++) {
    // Sizes below 1 were raised to 1, so a 0 by 5 rgba8 texture holds 1 * 5 * 4 = 20 zero bytes.
    pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
}

std::shared_ptr<Texture> Texture::RenderTarget(int width, int height) {
    // Built as 1 by 1 so that no full-size pixel array is allocated for a GPU-only picture.
    auto t = std::make_shared<Texture>(1, 1);
    t->width_ = width > 0 ? width : 1;
    t->height_ = height > 0 ? height : 1;
    t->pixels_.clear();
    t->renderTarget_ = true;
    return t;
}

Texture::~Texture() {
    GpuResources::NoteReleased(GpuResources::Kind::texture, uid_);
}

Texture::Texture(const Texture& o)
    : linearFilter(o.linearFilter), repeat(o.repeat), name(o.name), width_(o.width_), height_(o.height_),
      format_(o.format_), pixels_(o.pixels_), renderTarget_(o.renderTarget_), uid_(g_nextUid++) {}

Texture& Texture::operator=(const Texture& o) {
    if (this == &o) return *this;
    linearFilter = o.linearFilter;
    repeat = o.repeat;
    name = o.name;
    width_ = o.width_;
    height_ = o.height_;
    format_ = o.format_;
    pixels_ = o.pixels_;
    renderTarget_ = o.renderTarget_;
    MarkChanged();
    return *this;
}

std::shared_ptr<Sprite> Sprite::FromTexture(TextureRef texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    // The size is read before the pointer is moved away; `texture` must not be null.
    s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    s->name = std::move(name);
    return s;
}

} // namespace engine
