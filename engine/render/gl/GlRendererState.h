// The GL backend's private state: GPU copies of meshes and textures, programs, buffers and the
// off-screen picture. Only the GL backend's sources include this.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

namespace gl {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint32_t color;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint32_t version = 0;
    bool valid = false;
};

struct GpuTexture {
    GLuint id = 0;
    uint32_t version = 0;
    int width = 0, height = 0;
    Texture::Format format = Texture::Format::rgba8;
    bool valid = false;
    GLuint fbo = 0, depth = 0; ///< a render target's frame buffer and depth
};

inline constexpr int kInstanceRing = 3;

} // namespace gl

struct GlRenderer::State {
    using GpuMesh = gl::GpuMesh;
    using GpuTexture = gl::GpuTexture;
    using MeshVertex = gl::MeshVertex;

    GLuint meshProgram = 0, skyProgram = 0, overlayProgram = 0;
    struct {
        GLint view, projection, bend, bendOn, vertexColors, color, texture, textureMode, lit, lightDirection,
            lightColor, ambientSky, ambientGround, fogMode, fogColor, fogRange;
    } mu{};
    struct {
        GLint forward, right, up, shift, zenith, horizon, texture, hasTexture, rotation;
    } su{};
    struct {
        GLint screen, texture, textureMode;
    } ou{};

    GLuint instanceBuffers[gl::kInstanceRing] = {};
    size_t instanceCapacity[gl::kInstanceRing] = {};
    int ring = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    size_t overlayVertexCapacity = 0, overlayIndexCapacity = 0;
    GLuint emptyVao = 0;

    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::vector<uint64_t> releasedMeshes, releasedTextures;
    std::vector<MeshVertex> staging;
    std::unordered_set<uint64_t> warned;

    int offWidth = 0, offHeight = 0, samples = 0;
    GLuint drawFbo = 0, resolveFbo = 0, drawColor = 0, drawDepth = 0, resolveColor = 0;
    int lastWidth = 0, lastHeight = 0;

    const GpuMesh* MeshFor(const Mesh& mesh);
    const GpuTexture* TextureFor(const Texture& texture);
    /// A render target's texture with its frame buffer, made on first use; null when the GPU
    /// refuses it.
    const GpuTexture* TargetFor(const Texture& texture);
    void DeleteTexture(GpuTexture& texture);
    void FreeReleased();
    void DeleteOffscreen();
    void WarnOnce(uint64_t uid, const char* what, const std::string& name) {
        if (warned.insert(uid).second) LOG_WARN("renderer: %s \"%s\" is not drawn", what, name.c_str());
    }
};

} // namespace engine
