// Textures and sprites as the CPU sees them: pixels the engine or the game made (generated icons,
// the glyph atlas, decoded avatars). The renderer uploads a texture when its version changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture {
public:
    enum class Format : uint8_t { rgba8, alpha8 };

    Texture(int width, int height, Format format = Format::rgba8);
    /// A texture that cameras draw into (`Camera::targetTexture`): its pixels live on the GPU
    /// only, so `pixels()` stays empty. RGBA; its alpha is what the cameras leave there.
    static std::shared_ptr<Texture> RenderTarget(int width, int height);
    ~Texture();
    /// A copy is a new texture to the GPU (its own uid).
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    int bytesPerPixel() const { return format_ == Format::rgba8 ? 4 : 1; }
    bool isRenderTarget() const { return renderTarget_; }
    /// Row 0 is the bottom row (OpenGL's convention).
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Call after changing pixels; the renderer re-uploads on the next frame.
    void MarkChanged() { ++version_; }
    uint32_t version() const { return version_; }
    /// Unique per texture in this process (the renderer keys its GPU copies on it).
    uint64_t uid() const { return uid_; }

    bool linearFilter = true;
    bool repeat = false;
    std::string name;

private:
    int width_, height_;
    Format format_;
    std::vector<uint8_t> pixels_;
    bool renderTarget_ = false;
    uint32_t version_ = 1;
    uint64_t uid_;
};
using TextureRef = std::shared_ptr<Texture>;

/// A rectangle of a texture with a pivot and nine-slice borders, as images and icons use.
struct Sprite {
    TextureRef texture;
    Rect rect;              ///< in texture pixels, origin bottom left
    Vec2 pivot{0.5f, 0.5f}; ///< 0..1 within rect
    Vec4 border;            ///< nine-slice insets in pixels: left, bottom, right, top
    std::string name;
    /// A sprite covering a whole texture.
    static std::shared_ptr<Sprite> FromTexture(TextureRef texture, std::string name = {});
};
using SpriteRef = std::shared_ptr<const Sprite>;

} // namespace engine
