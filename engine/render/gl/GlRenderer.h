// The OpenGL ES 3.0 backend: draws a `RenderFrame` with the current GL context (the window's, or an
// off-screen picture for screenshots), keeping GPU copies of meshes and textures keyed by their
// uids and freeing them when the CPU side goes away. It runs unchanged on desktop Mesa, Android
// and WebGL 2 (no extension is used).
#pragma once

#include <memory>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class GlRenderer : public RenderBackend {
public:
    /// Needs a current OpenGL ES 3.0 context. Null, with the reason in `error`, when the context
    /// is too old or a shader does not build.
    static std::unique_ptr<GlRenderer> Create(std::string* error = nullptr);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Draw(const RenderFrame& frame) override;

    /// From now on, draws into an off-screen picture of `width` × `height` pixels with `samples`
    /// multisampling (0 or 1: none), whatever the window's size: screenshots come out at exactly
    /// that size. 0 × 0 draws to the window again. False when the GPU refuses the size.
    bool SetOffscreen(int width, int height, int samples = 4);
    /// What the last frame drew, top row first, opaque.
    Bitmap ReadPixels() const;

    /// "vendor renderer, version" of the context, for the log.
    std::string Describe() const;
    /// GPU copies held right now (tests check that they are freed).
    size_t meshCount() const;
    size_t textureCount() const;

private:
    struct State;
    explicit GlRenderer(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

} // namespace engine
