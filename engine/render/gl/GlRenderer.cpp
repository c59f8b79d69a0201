// The OpenGL ES 3.0 backend: setting up and drawing a frame.
//
// [SECTION] Setup   [SECTION] Drawing
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/sdl/LeakCheckPause.h"
#include "engine/render/GpuResources.h"
#include "engine/render/gl/GlRendererState.h"
#include "engine/render/gl/GlShaders.h"

namespace engine {

using namespace gl;

//-----------------------------------------------------------------------------
// [SECTION] Setup
//-----------------------------------------------------------------------------

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    LeakCheckPause pause; // the driver's own shader compiler state
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString returns null when no context is current, so that case is tested before the
    // search. Any 3.x version passes the match.
    if (!version || !std::strstr(version, "OpenGL ES 3")) {
        if (error)
            *error = std::string("an OpenGL ES 3 context is needed, got ") + (version ? version : "none");
        return nullptr;
    }
    auto s = std::make_unique<State>();
    // Each program is built only if the one before it succeeded, so a non-zero overlayProgram
    // means that all three exist. On failure the cleanup may pass 0 to glDeleteProgram, which
    // ignores it.
    s->meshProgram = BuildProgram(kMeshVertex, kMeshFragment, error);
    s->skyProgram = s->meshProgram ? BuildProgram(kSkyVertex, kSkyFragment, error) : 0;
    s->overlayProgram = s->skyProgram ? BuildProgram(kOverlayVertex, kOverlayFragment, error) : 0;
    if (!s->overlayProgram) {
        glDeleteProgram(s->meshProgram);
        glDeleteProgram(s->skyProgram);
        return nullptr;
    }
    // Locations are looked up once here and reused every frame. A uniform that the linked program
    // does not use gives -1, and setting location -1 does nothing.
    auto& mu = s->mu;
    GLuint p = s->meshProgram;
    mu.view = glGetUniformLocation(p, "uView");
    mu.projection = glGetUniformLocation(p, "uProjection");
    mu.bend = glGetUniformLocation(p, "uBend");
    mu.bendOn = glGetUniformLocation(p, "uBendOn");
    mu.vertexColors = glGetUniformLocation(p, "uVertexColors");
    mu.color = glGetUniformLocation(p, "uColor");
    mu.texture = glGetUniformLocation(p, "uTexture");
    mu.textureMode = glGetUniformLocation(p, "uTextureMode");
    mu.lit = glGetUniformLocation(p, "uLit");
    mu.lightDirection = glGetUniformLocation(p, "uLightDirection");
    mu.lightColor = glGetUniformLocation(p, "uLightColor");
    mu.ambientSky = glGetUniformLocation(p, "uAmbientSky");
    mu.ambientGround = glGetUniformLocation(p, "uAmbientGround");
    mu.fogMode = glGetUniformLocation(p, "uFogMode");
    mu.fogColor = glGetUniformLocation(p, "uFogColor");
    mu.fogRange = glGetUniformLocation(p, "uFogRange");
    auto& su = s->su;
    p = s->skyProgram;
    su.forward = glGetUniformLocation(p, "uForward");
    su.right = glGetUniformLocation(p, "uRight");
    su.up = glGetUniformLocation(p, "uUp");
    su.shift = glGetUniformLocation(p, "uShift");
    su.zenith = glGetUniformLocation(p, "uZenith");
    su.horizon = glGetUniformLocation(p, "uHorizon");
    su.texture = glGetUniformLocation(p, "uTexture");
    su.hasTexture = glGetUniformLocation(p, "uHasTexture");
    su.rotation = glGetUniformLocation(p, "uRotation");
    auto& ou = s->ou;
    p = s->overlayProgram;
    ou.screen = glGetUniformLocation(p, "uScreen");
    ou.texture = glGetUniformLocation(p, "uTexture");
    ou.textureMode = glGetUniformLocation(p, "uTextureMode");

    // This only reserves buffer names. Draw allocates the storage once it knows how many bytes a
    // frame needs.
    glGenBuffers(kInstanceRing, s->instanceBuffers);
    glGenVertexArrays(1, &s->emptyVao);
    glGenVertexArrays(1, &s->overlayVao);
    glGenBuffers(1, &s->overlayVbo);
    glGenBuffers(1, &s->overlayIbo);
    // The vertex array remembers the index buffer and the attribute layout set while it is bound,
    // so Draw only has to bind it again. It does not remember the GL_ARRAY_BUFFER binding itself,
    // which Draw sets before uploading vertices.
    glBindVertexArray(s->overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->overlayIbo);
    glEnableVertexAttribArray(kOverlayPosition);
    glVertexAttribPointer(kOverlayPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(kOverlayUv);
    glVertexAttribPointer(kOverlayUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(kOverlayColor);
    // Colours are four bytes normalised to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kOverlayColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    // Unbound so that a later index buffer binding cannot alter the overlay's vertex array.
    glBindVertexArray(0);
    GpuResources::SetTracking(true);
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(s)));
}

GlRenderer::GlRenderer(std::unique_ptr<State> state) : s_(std::move(state)) {}

// Deletes the GL objects held in the state, so the context that Create used must still be current.
// Tracking, which Create turned on, is switched off first.
GlRenderer::~GlRenderer() {
    GpuResources::SetTracking(false);
    for (auto& [uid, m] : s_->meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [uid, t] : s_->textures) s_->DeleteTexture(t);
    s_->DeleteOffscreen();
    glDeleteBuffers(kInstanceRing, s_->instanceBuffers);
    glDeleteVertexArrays(1, &s_->emptyVao);
    glDeleteVertexArrays(1, &s_->overlayVao);
    glDeleteBuffers(1, &s_->overlayVbo);
    glDeleteBuffers(1, &s_->overlayIbo);
    glDeleteProgram(s_->meshProgram);
    glDeleteProgram(s_->skyProgram);
    glDeleteProgram(s_->overlayProgram);
}

std::string GlRenderer::Describe() const {
    auto str = [](GLenum e) {
        const char* v = reinterpret_cast<const char*>(glGetString(e));
        return std::string(v ? v : "?");
    };
    return str(GL_VENDOR) + " " + str(GL_RENDERER) + ", " + str(GL_VERSION);
}

size_t GlRenderer::meshCount() const {
    return s_->meshes.size();
}
size_t GlRenderer::textureCount() const {
    return s_->textures.size();
}

//-----------------------------------------------------------------------------
// [SECTION] Drawing
//-----------------------------------------------------------------------------

namespace {

void SetColor3(GLint location, Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}

// Sets blending and depth writing together. Opaque surfaces write depth; alpha and additive ones
// are still depth tested but write none, so they do not hide what is drawn after them. The depth
// mask therefore stays off after a blended draw, and must be turned on again before the next depth
// clear.
void ApplyBlend(BlendMode mode) {
    switch (mode) {
    case BlendMode::opaque:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    case BlendMode::alpha:
        glEnable(GL_BLEND);
        // Colour blends by alpha; the picture's own alpha stays opaque.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    case BlendMode::additive:
        glEnable(GL_BLEND);
        // Adds the source scaled by its alpha and keeps the target's alpha: 0.4 at alpha 0.5 over
        // 0.5 gives 0.7.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
}

// Rounds position and size to the nearest pixel, so 100.4 becomes 100 and 100.5 becomes 101. The
// scissor is set to match the viewport because glClear ignores the viewport, and without it one
// camera's clear would wipe the whole target.
void ScissorViewport(const Rect& r) {
    GLint x = static_cast<GLint>(r.x + 0.5f), y = static_cast<GLint>(r.y + 0.5f);
    GLsizei w = static_cast<GLsizei>(r.width + 0.5f), h = static_cast<GLsizei>(r.height + 0.5f);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
}

} // namespace

// Draws one frame in a fixed order: upload all instances, clear the whole picture, set the
// frame-wide uniforms, run the camera passes, lay the overlays on top, and resolve the samples if
// needed. Within a pass, opaque packets come first, then the sky, then blended packets.
// `frame.settings` must not be null, as it is dereferenced unchecked.
void GlRenderer::Draw(const RenderFrame& frame) {
    LeakCheckPause pause; // the driver compiles state on first use and keeps it
    State& s = *s_;
    s.FreeReleased();
    // A positive offWidth selects the offscreen framebuffer; otherwise 0 names the window's own.
    const GLuint screenFbo = s.offWidth > 0 ? s.drawFbo : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
    s.lastWidth = s.offWidth > 0 ? s.offWidth : frame.width;
    s.lastHeight = s.offWidth > 0 ? s.offHeight : frame.height;

    // This frame's instances, into the next buffer of a small ring so the GPU may still read the
    // previous frames' while we write.
    s.ring = (s.ring + 1) % kInstanceRing;
    const GLuint instances = s.instanceBuffers[s.ring];
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const size_t bytes = frame.instances.size() * sizeof(InstanceData);
    if (bytes > s.instanceCapacity[s.ring]) {
        // Grows by half as much again, with room for at least 64 instances, so a slowly rising
        // count does not reallocate every frame: 100 instances reserve space for 150, while 10
        // reserve 64.
        s.instanceCapacity[s.ring] = std::max<size_t>(bytes + bytes / 2, 64 * sizeof(InstanceData));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity[s.ring]), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frame.instances.data());

    // With the scissor off the clear reaches the whole picture, including parts that no camera's
    // viewport covers.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, s.lastWidth, s.lastHeight);
    // glClear respects the depth mask, and the previous frame's overlays left it off.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Triangles that are clockwise on screen count as front faces, the reverse of GL's default. A
    // mesh wound the other way is culled unless its material is double sided.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    const RenderSettings& rs = *frame.settings;
    // Uniform values belong to the program, so these survive the switches to the sky program and
    // back and are set once per frame. The view and projection change with every pass and are set
    // there.
    glUseProgram(s.meshProgram);
    glUniform1i(s.mu.texture, 0);
    glUniform3f(s.mu.lightDirection, frame.lightDirection.x, frame.lightDirection.y, frame.lightDirection.z);
    SetColor3(s.mu.lightColor, frame.lightColor);
    SetColor3(s.mu.ambientSky, rs.ambientLight);
    SetColor3(s.mu.ambientGround, rs.ambientGroundLight);
    SetColor3(s.mu.fogColor, rs.fogColor);
    glUniform2f(s.mu.fogRange, rs.fogStartDistance, rs.fogEndDistance);
    // Packed into one vector: the bend amounts in xy, the distances where they begin in zw.
    glUniform4f(s.mu.bend, frame.bend.bend.x, frame.bend.bend.y, frame.bend.bias.x, frame.bend.bias.y);
    glUniform1f(s.mu.bendOn, frame.bend.enabled ? 1.0f : 0.0f);

    GLuint boundFbo = screenFbo;
    for (const CameraPass& pass : frame.passes) {
        GLuint fbo = screenFbo;
        if (pass.target) {
            const GpuTexture* gt = s.TargetFor(*pass.target);
            // When no GPU target is available the pass is skipped, rather than drawn over the
            // screen.
            if (!gt) continue;
            fbo = gt->fbo;
        }
        if (fbo != boundFbo) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            boundFbo = fbo;
        }
        ScissorViewport(pass.viewport);
        GLbitfield clear = 0;
        if (pass.clear == CameraClear::skybox || pass.clear == CameraClear::solidColor) {
            // A texture keeps the clear colour's alpha: its picture is laid over other things.
            glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b,
                         pass.target ? pass.clearColor.a : 1);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        // Every clear mode except `nothing` clears depth, so a camera can draw over an earlier
        // picture without being hidden by its depth.
        if (pass.clear != CameraClear::nothing) clear |= GL_DEPTH_BUFFER_BIT;
        // Blended packets of an earlier pass may have left depth writing off, which would make the
        // depth clear do nothing.
        glDepthMask(GL_TRUE);
        if (clear) glClear(clear);

        glUseProgram(s.meshProgram);
        glUniformMatrix4fv(s.mu.view, 1, GL_FALSE, pass.view.m);
        glUniformMatrix4fv(s.mu.projection, 1, GL_FALSE, pass.projection.m);
        // The material whose state is currently set. Consecutive packets that share it skip the
        // state changes, so anything that alters blending, culling or the texture outside
        // drawPacket must reset it to null.
        const Material* current = nullptr;
        auto drawPacket = [&](const DrawPacket& p) {
            const GpuMesh* gm = s.MeshFor(*p.mesh);
            if (!gm || p.firstIndex + p.indexCount > p.mesh->indices.size()) return;
            const Material& m = *p.material;
            if (&m != current) {
                current = &m;
                ApplyBlend(m.blend);
                if (m.doubleSided)
                    glDisable(GL_CULL_FACE);
                else
                    glEnable(GL_CULL_FACE);
                glUniform4f(s.mu.color, m.color.r, m.color.g, m.color.b, m.color.a);
                glUniform1i(s.mu.lit, m.shader == ShaderKind::lit ? 1 : 0);
                glUniform1f(s.mu.vertexColors, m.vertexColors ? 1.0f : 0.0f);
                // Fog needs both the material's flag and the scene's. Mode 0 is none, 1 is for
                // opaque and alpha surfaces, and 2 is for additive ones.
                glUniform1i(s.mu.fogMode, !(m.fog && rs.fog) ? 0 : (m.blend == BlendMode::additive ? 2 : 1));
                const GpuTexture* gt = m.texture ? s.TextureFor(*m.texture) : nullptr;
                // Mode 0 means no texture, 1 means rgba8 and 2 means alpha8; the overlay shader is
                // given the same numbering.
                glUniform1i(s.mu.textureMode, !gt ? 0 : (gt->format == Texture::Format::alpha8 ? 2 : 1));
                if (gt) {
                    glActiveTexture(GL_TEXTURE0);
                    glBindTexture(GL_TEXTURE_2D, gt->id);
                }
            }
            glBindVertexArray(gm->vao);
            // glVertexAttribPointer stores whichever array buffer is bound, so the instance buffer
            // must be bound first. The pointers are set again for each packet because ES 3.0 has
            // no base instance argument: a firstInstance of 3 is reached by starting them three
            // InstanceData further on.
            glBindBuffer(GL_ARRAY_BUFFER, instances);
            const size_t base = static_cast<size_t>(p.firstInstance) * sizeof(InstanceData);
            // The model matrix takes four attributes of four floats, at byte offsets 0, 16, 32 and
            // 48, and so must sit at the start of InstanceData.
            for (unsigned k = 0; k < 4; ++k)
                glVertexAttribPointer(kModel0 + k, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      reinterpret_cast<void*>(base + k * 16));
            glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(base + offsetof(InstanceData, tint)));
            // The index offset is given in bytes at 4 per index, so firstIndex 36 becomes 144.
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(p.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<void*>(static_cast<size_t>(p.firstIndex) * 4),
                                    static_cast<GLsizei>(p.instanceCount));
        };
        for (uint32_t i = 0; i < pass.opaqueCount; ++i) drawPacket(frame.packets[pass.firstPacket + i]);

        // The sky goes in before the blended packets because those mix with the colour already
        // there and write no depth that could hold back a sky drawn later.
        if (pass.clear == CameraClear::skybox && rs.skybox) {
            const Material& sky = *rs.skybox;
            glUseProgram(s.skyProgram);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            const Mat4& v = pass.view;
            // The inverse projection scales turn the camera's side and up axes into the reach of
            // the view at depth 1. With m[5] = 2, ty is 0.5 and the up vector is halved.
            float tx = 1.0f / pass.projection.m[0], ty = 1.0f / pass.projection.m[5];
            // The rows of the view matrix's rotation are the camera's axes in world space: row 2
            // forward, row 0 right, row 1 up.
            glUniform3f(s.su.forward, v(2, 0), v(2, 1), v(2, 2));
            glUniform3f(s.su.right, v(0, 0) * tx, v(0, 1) * tx, v(0, 2) * tx);
            glUniform3f(s.su.up, v(1, 0) * ty, v(1, 1) * ty, v(1, 2) * ty);
            // These projection entries are the off-centre terms, zero for a symmetric view.
            glUniform2f(s.su.shift, pass.projection.m[8], pass.projection.m[9]);
            SetColor3(s.su.zenith, sky.color);
            // With fog on, the horizon takes the fog colour, so distant geometry fades into the
            // sky without a visible edge.
            SetColor3(s.su.horizon, rs.fog ? rs.fogColor : sky.GetColor("_HorizonColor", rs.fogColor));
            // Degrees become turns: 90 gives 0.25.
            glUniform1f(s.su.rotation, sky.GetFloat("_Rotation") / 360.0f);
            glUniform1i(s.su.texture, 0);
            const GpuTexture* gt = sky.texture ? s.TextureFor(*sky.texture) : nullptr;
            glUniform1i(s.su.hasTexture, gt && gt->format == Texture::Format::rgba8 ? 1 : 0);
            if (gt) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, gt->id);
            }
            // The single triangle takes no vertex data from buffers, but a vertex array with no
            // attributes enabled is bound so that a mesh's arrays are not read.
            glBindVertexArray(s.emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glUseProgram(s.meshProgram);
            // The sky changed blending, culling, depth writing and perhaps the texture, so the
            // next packet must set its material again even if it is the same one.
            current = nullptr;
        }
        // Blended packets directly follow the opaque ones: with firstPacket 10 and opaqueCount 5
        // they start at 15.
        for (uint32_t i = 0; i < pass.blendedCount; ++i)
            drawPacket(frame.packets[pass.firstPacket + pass.opaqueCount + i]);
    }

    if (boundFbo != screenFbo) glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);

    // The overlays: screen pixels over everything, clipped by their commands.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glViewport(0, 0, s.lastWidth, s.lastHeight);
    glUseProgram(s.overlayProgram);
    glUniform2f(s.ou.screen, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniform1i(s.ou.texture, 0);
    glBindVertexArray(s.overlayVao);
    for (const DrawList2D* list : frame.overlays) {
        const size_t vb = list->vertices.size() * sizeof(Vertex2D), ib = list->indices.size() * 4;
        // All lists share one vertex and one index buffer, each list overwriting the last. GL runs
        // commands in order, so draws already issued still use the earlier contents.
        glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
        if (vb > s.overlayVertexCapacity) {
            s.overlayVertexCapacity = vb + vb / 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.overlayVertexCapacity), nullptr,
                         GL_DYNAMIC_DRAW);
        }
        if (ib > s.overlayIndexCapacity) {
            s.overlayIndexCapacity = ib + ib / 2;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.overlayIndexCapacity), nullptr,
                         GL_DYNAMIC_DRAW);
        }
        if (vb) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), list->vertices.data());
        if (ib)
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), list->indices.data());
        for (const DrawCommand2D& c : list->commands) {
            if (c.indexCount == 0 || static_cast<size_t>(c.firstIndex) + c.indexCount > list->indices.size())
                continue;
            // A clip without positive width means no clipping, so the whole frame is used. A
            // negative height is raised to 0 below, because glScissor rejects negative sizes; such
            // a command then draws nothing.
            Rect clip = c.clip.width > 0
                            ? c.clip
                            : Rect{0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height)};
            glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(clip.y),
                      static_cast<GLsizei>(std::max(clip.width, 0.0f)),
                      static_cast<GLsizei>(std::max(clip.height, 0.0f)));
            const GpuTexture* gt = c.texture ? s.TextureFor(*c.texture) : nullptr;
            glUniform1i(s.ou.textureMode, !gt ? 0 : (gt->format == Texture::Format::alpha8 ? 2 : 1));
            if (gt) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, gt->id);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(c.firstIndex) * 4));
        }
    }
    glBindVertexArray(0);
    // The resolve below also obeys the scissor test, and would otherwise copy only the last
    // command's clip rectangle.
    glDisable(GL_SCISSOR_TEST);

    // A multisampled picture cannot be used directly as an ordinary image, so its colour is
    // resolved into resolveFbo. Both rectangles are the same because ES 3.0 does not allow scaling
    // or shifting while resolving.
    if (s.offWidth > 0 && s.samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.drawFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.resolveFbo);
        glBlitFramebuffer(0, 0, s.offWidth, s.offHeight, 0, 0, s.offWidth, s.offHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

} // namespace engine
