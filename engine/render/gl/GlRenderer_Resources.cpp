// The OpenGL ES 3.0 backend: GPU copies of meshes and textures, and off-screen pictures.
//
// [SECTION] Meshes and textures   [SECTION] Off-screen pictures
#include <algorithm>

#include "engine/render/GpuResources.h"
#include "engine/render/gl/GlRendererState.h"
#include "engine/render/gl/GlShaders.h"

namespace engine {

using namespace gl;

//-----------------------------------------------------------------------------
// [SECTION] Meshes and textures
//-----------------------------------------------------------------------------

const GpuMesh* GlRenderer::State::MeshFor(const Mesh& mesh) {
    GpuMesh& g = meshes[mesh.uid()];
    // Version 0 marks an entry that was just added. The outcome is kept with the version, so a
    // broken mesh returns null without another check or upload until its version changes.
    if (g.version != 0 && g.version == mesh.version()) return g.valid ? &g : nullptr;
    g.version = mesh.version();
    g.valid = mesh.IsValid() && !mesh.indices.empty();
    // GL objects from an earlier good version stay in the entry, ready for reuse if a later
    // version is valid again.
    if (!g.valid) {
        WarnOnce(mesh.uid(), "invalid mesh", mesh.name);
        return nullptr;
    }
    // The vertex array records the buffer bound at each glVertexAttribPointer call, so the vertex
    // buffer is bound first. The layout is set once and outlives later uploads. Offsets follow
    // MeshVertex: position at 0, normal at 12, uv at 24, colour at 32, with a stride of 36 bytes.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(32));
        // These five slots feed the mesh shader's four matrix columns and its tint, and divisor 1
        // moves them on once per instance. No pointer is set here, so instance data must be
        // attached to this vertex array before drawing.
        for (unsigned k = 0; k < 5; ++k) {
            glEnableVertexAttribArray(kModel0 + k);
            glVertexAttribDivisor(kModel0 + k, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        // The vertex array brings its index buffer back with it, but the GL_ARRAY_BUFFER binding
        // is not part of it and has to be set again.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    const size_t n = mesh.positions.size();
    // One staging vector serves every mesh, so its memory is reused between uploads.
    staging.resize(n);
    for (size_t i = 0; i < n; ++i) {
        MeshVertex& v = staging[i];
        const Vec3 p = mesh.positions[i];
        // Missing attributes get neutral values: a normal pointing up, uv zero and opaque white.
        const Vec3 nn = mesh.normals.empty() ? Vec3::Up() : mesh.normals[i];
        const Vec2 t = mesh.uvs.empty() ? Vec2{} : mesh.uvs[i];
        v = {{p.x, p.y, p.z},
             {nn.x, nn.y, nn.z},
             {t.x, t.y},
             mesh.colors.empty() ? 0xffffffffu : mesh.colors[i]};
    }
    // This allocates storage afresh, so the vertex count may differ between versions: 24 vertices
    // take 24 × 36 = 864 bytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(MeshVertex)), staging.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Unbinding keeps later index buffer bindings from changing this mesh's vertex array.
    glBindVertexArray(0);
    // Adding entries to an unordered_map does not move existing ones, so the pointer holds until
    // FreeReleased erases this mesh.
    return &g;
}

const GpuTexture* GlRenderer::State::TargetFor(const Texture& tex) {
    GpuTexture& g = textures[tex.uid()];
    // A target is built once. A nonzero version means an earlier call settled the outcome, and a
    // refused target is not tried again.
    if (g.version != 0) return g.valid ? &g : nullptr;
    g.version = tex.version();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (tex.width() > maxSize || tex.height() > maxSize) {
        WarnOnce(tex.uid(), "render target larger than the GPU allows", tex.name);
        return nullptr;
    }
    glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Null data reserves the storage with undefined contents, which is why a clear follows below.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.width(), tex.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // No mipmaps are made, so the minifying filter must be set: GL's default expects them and
    // would leave the texture incomplete.
    const GLint filter = tex.linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.width = tex.width();
    g.height = tex.height();
    g.format = Texture::Format::rgba8;
    glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, tex.width(), tex.height());
    glGenFramebuffers(1, &g.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    g.valid = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The scissor test also limits glClear, so it is switched off to reach the whole picture and
    // then on again. The target's frame buffer stays bound and the viewport stays at its size, so
    // the caller must set its own before drawing elsewhere.
    if (g.valid) {
        // Transparent until a camera draws: an entry shown before its picture is made shows nothing.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, g.width, g.height);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
    } else {
        WarnOnce(tex.uid(), "render target the GPU refuses", tex.name);
    }
    return g.valid ? &g : nullptr;
}

// Serves plain textures and render targets alike, since unused names are 0. Version and valid are
// left as they were, so the entry should be erased afterwards, as FreeReleased does.
void GlRenderer::State::DeleteTexture(GpuTexture& g) {
    if (g.fbo) glDeleteFramebuffers(1, &g.fbo);
    if (g.depth) glDeleteRenderbuffers(1, &g.depth);
    if (g.id) glDeleteTextures(1, &g.id);
    g.fbo = g.depth = g.id = 0;
}

const GpuTexture* GlRenderer::State::TextureFor(const Texture& tex) {
    if (tex.isRenderTarget()) {
        // A plain lookup, so sampling a target never creates an entry; TargetFor does that.
        auto it = textures.find(tex.uid());
        // Drawn into by a camera of this or an earlier frame; never drawn: nothing to show.
        return it != textures.end() && it->second.valid ? &it->second : nullptr;
    }
    GpuTexture& g = textures[tex.uid()];
    if (g.version != 0 && g.version == tex.version()) return g.valid ? &g : nullptr;
    const bool alpha = tex.format() == Texture::Format::alpha8;
    // The cast comes first so that the product is computed in size_t. A 64 × 32 picture at 4 bytes
    // per pixel must hold exactly 8192 bytes, or glTexImage2D could read past the end.
    g.valid = tex.pixels().size() == static_cast<size_t>(tex.width()) * tex.height() * tex.bytesPerPixel();
    g.version = tex.version();
    if (!g.id) glGenTextures(1, &g.id);
    if (!g.valid) {
        WarnOnce(tex.uid(), "texture with the wrong number of pixels", tex.name);
        return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, g.id);
    // With GL's default alignment of 4, a one-byte-per-pixel row 5 wide would be read as 8 bytes
    // and the picture would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Coverage goes into the red channel, which is where the shaders' texture mode 2 reads it.
    const GLenum internal = alpha ? GL_R8 : GL_RGBA8, format = alpha ? GL_RED : GL_RGBA;
    // An unchanged size and format overwrites the existing storage. A new entry has size 0 × 0, so
    // the first upload of a real picture allocates.
    if (g.width == tex.width() && g.height == tex.height() && g.format == tex.format())
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex.width(), tex.height(), format, GL_UNSIGNED_BYTE,
                        tex.pixels().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), tex.width(), tex.height(), 0, format,
                     GL_UNSIGNED_BYTE, tex.pixels().data());
    g.width = tex.width();
    g.height = tex.height();
    g.format = tex.format();
    // Filter and wrap are read only during an upload, so changing them on the texture shows once
    // its version changes too.
    const GLint filter = tex.linearFilter ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = tex.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return &g;
}

void GlRenderer::State::FreeReleased() {
    releasedMeshes.clear();
    releasedTextures.clear();
    // Needs the GL context current, and no pointer from MeshFor, TextureFor or TargetFor may be
    // used afterwards for a released uid. Uids that never got a GPU copy are skipped.
    GpuResources::TakeReleased(releasedMeshes, releasedTextures);
    for (uint64_t uid : releasedMeshes)
        if (auto it = meshes.find(uid); it != meshes.end()) {
            // A mesh that was never valid still has zero names here, which GL's delete calls
            // ignore.
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            meshes.erase(it);
        }
    for (uint64_t uid : releasedTextures)
        if (auto it = textures.find(uid); it != textures.end()) {
            DeleteTexture(it->second);
            textures.erase(it);
        }
}

//-----------------------------------------------------------------------------
// [SECTION] Off-screen pictures
//-----------------------------------------------------------------------------

void GlRenderer::State::DeleteOffscreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Without multisampling both names are the same frame buffer, which must be deleted just once.
    if (drawFbo && drawFbo != resolveFbo) glDeleteFramebuffers(1, &drawFbo);
    if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
    GLuint rbs[] = {drawColor, drawDepth, resolveColor};
    for (GLuint rb : rbs)
        if (rb) glDeleteRenderbuffers(1, &rb);
    drawFbo = resolveFbo = drawColor = drawDepth = resolveColor = 0;
    offWidth = offHeight = samples = 0;
}

bool GlRenderer::SetOffscreen(int width, int height, int samples) {
    State& s = *s_;
    // The old picture goes first, so every failure below leaves the renderer drawing to the
    // window.
    s.DeleteOffscreen();
    if (width <= 0 || height <= 0) return true;
    GLint maxSize = 0, maxSamples = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (width > maxSize || height > maxSize) return false;
    // Too many samples are lowered rather than refused: 16 on a GPU that allows 4 gives 4.
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    auto storage = [](GLuint& rb, int n, GLenum format, int w, int h) {
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (n > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, w, h);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    };
    // The resolve frame buffer always has one sample per pixel, because glReadPixels cannot read a
    // multisampled one.
    glGenFramebuffers(1, &s.resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.resolveFbo);
    storage(s.resolveColor, 0, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.resolveColor);
    if (samples > 1) {
        glGenFramebuffers(1, &s.drawFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, s.drawFbo);
        storage(s.drawColor, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.drawColor);
    } else {
        s.drawFbo = s.resolveFbo;
    }
    // The draw frame buffer is bound on both paths, so depth attaches to it. Its sample count must
    // match the colour buffer's for the frame buffer to be complete.
    storage(s.drawDepth, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.drawDepth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, s.resolveFbo);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // DeleteOffscreen checks each name, so it also cleans up a half-built picture.
    if (!ok) {
        s.DeleteOffscreen();
        return false;
    }
    // The size is stored only after both checks pass, so a positive offWidth means complete frame
    // buffers; ReadPixels relies on that.
    s.offWidth = width;
    s.offHeight = height;
    s.samples = samples;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

Bitmap GlRenderer::ReadPixels() const {
    const State& s = *s_;
    Bitmap img(s.lastWidth, s.lastHeight);
    // Before anything has set the last size it is 0 × 0, and the result is an empty bitmap.
    if (img.width == 0 || img.height == 0) return img;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.offWidth > 0 ? s.resolveFbo : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL returns the bottom row first.
    img.FlipRows();
    // Alpha is every fourth byte from index 3 (3, 7, 11 and so on); blending may have left other
    // values there.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

} // namespace engine
