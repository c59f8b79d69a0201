// The minimal GL loop: set-up uploads everything the frame uses; a frame is only its GL calls.
#include "MinimalLoop.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlShaders.h"

using namespace engine;
using namespace engine::gl;

namespace {

// The interleaved layout VaoOf uploads: position at byte 0, normal at 12, uv at 24, color at 32,
// 36 bytes in all. VaoOf writes these offsets as plain numbers, so a change of fields here must be
// made there too.
struct Vertex {
    float position[3], normal[3], uv[2];
    uint32_t color;
};

// A packet with its GL names resolved once.
struct PacketDraw {
    GLuint vao;
    // Not owned, and read again in each Draw, so the material must outlive this packet.
    const Material* material;
    GLuint texture;    // 0: none
    GLint textureMode; // 0 none, 1 rgba, 2 alpha
    // Counts of elements, not bytes: Draw multiplies firstIndex by 4 and firstInstance by the size
    // of InstanceData.
    uint32_t firstIndex, indexCount, firstInstance, instanceCount;
};

struct OverlayDraw {
    Rect clip;
    GLuint texture;
    GLint textureMode;
    uint32_t firstIndex, indexCount;
};

// Ends the process when a program does not build, so callers can use the result without checking
// it for 0.
GLuint Program(const char* vertex, const char* fragment) {
    std::string error;
    const GLuint p = BuildProgram(vertex, fragment, &error);
    if (!p) {
        std::fprintf(stderr, "minimal loop: %s\n", error.c_str());
        std::exit(1);
    }
    return p;
}

} // namespace

// Holds the GL names and the copied frame data. Names made for meshes and textures are also
// gathered in plain vectors, from which the destructor deletes them.
struct MinimalLoop::State {
    int width = 0, height = 0;
    GLuint meshProgram = 0, skyProgram = 0, overlayProgram = 0;
    GLint uView = 0, uProjection = 0, uColor = 0, uLit = 0, uVertexColors = 0, uFogMode = 0, uTextureMode = 0,
          uTexture = 0, uLight = 0, uLightColor = 0, uBend = 0, uBendOn = 0;
    GLint sForward = 0, sRight = 0, sUp = 0, sShift = 0, sZenith = 0, sHorizon = 0, sRotation = 0,
          sHasTexture = 0;
    GLint oScreen = 0, oTextureMode = 0;
    std::vector<GLuint> buffers, vaos, textures;
    GLuint instanceBuffer = 0, emptyVao = 0, overlayVao = 0, overlayVbo = 0, overlayIbo = 0;
    size_t instanceCapacity = 0, overlayVertexCapacity = 0, overlayIndexCapacity = 0; // bytes
    std::vector<InstanceData> instances;
    // One camera's draws, split so that Draw can put the sky between the opaque and the blended
    // ones.
    struct Pass {
        CameraPass pass;
        std::vector<PacketDraw> opaque, blended;
        bool sky = false;
        Color zenith, horizon;
        float rotation = 0;
        GLuint skyTexture = 0;
    };
    std::vector<Pass> passes;
    Vec3 light;
    Color lightColor;
    WorldBendState bend;
    std::vector<DrawList2D> overlays;
    std::vector<std::vector<OverlayDraw>> overlayDraws;
    // Both caches go by address and keep their entries as long as the State, so meshes and
    // textures must stay alive and unchanged while the loop is in use.
    std::unordered_map<const Mesh*, GLuint> meshVaos;
    std::unordered_map<const Texture*, GLuint> textureIds;

    // Uploads a texture the first time it is asked for and returns the cached name afterwards;
    // null gives 0, which the draws take as nothing to bind.
    GLuint TextureOf(const Texture* t) {
        if (!t) return 0;
        auto [it, fresh] = textureIds.try_emplace(t, 0);
        if (!fresh) return it->second;
        glGenTextures(1, &it->second);
        textures.push_back(it->second);
        glBindTexture(GL_TEXTURE_2D, it->second);
        // Rows are tightly packed: an alpha8 row 5 pixels wide takes 5 bytes, where GL's default
        // alignment of 4 would step 8 and shear the picture.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool alpha = t->format() == Texture::Format::alpha8;
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t->width(), t->height(), 0,
                     alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
        // GL's default minifying filter needs mipmaps. Only level 0 is uploaded, so without this
        // the texture would be incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return it->second;
    }
    static GLint ModeOf(const Texture* t) { return !t ? 0 : t->format() == Texture::Format::alpha8 ? 2 : 1; }

    // Interleaves the mesh's separate arrays into one static buffer on first use and caches the
    // vertex array. Normals, uvs and colors may each be empty, but one that is present needs an
    // entry for every position.
    GLuint VaoOf(const Mesh& mesh) {
        auto [it, fresh] = meshVaos.try_emplace(&mesh, 0);
        if (!fresh) return it->second;
        std::vector<Vertex> vertices(mesh.positions.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Vec3 p = mesh.positions[i];
            const Vec3 n = mesh.normals.empty() ? Vec3::Up() : mesh.normals[i];
            const Vec2 t = mesh.uvs.empty() ? Vec2{} : mesh.uvs[i];
            // Without colors a vertex gets ~0u, four bytes of 255, which the normalized attribute
            // turns into 1.0 each: white, leaving a multiplied color as it is.
            vertices[i] = {
                {p.x, p.y, p.z}, {n.x, n.y, n.z}, {t.x, t.y}, mesh.colors.empty() ? ~0u : mesh.colors[i]};
        }
        GLuint vao = 0, vbo[2] = {};
        glGenVertexArrays(1, &vao);
        glGenBuffers(2, vbo);
        vaos.push_back(vao);
        buffers.insert(buffers.end(), {vbo[0], vbo[1]});
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        const auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(0));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(12));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(24));
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(32));
        // The five per-instance attributes, four matrix columns and the tint, advance once per
        // instance. Their pointers are left to Draw, since they depend on the packet's first
        // instance. The loop counts on kTint coming right after the four model slots.
        for (unsigned k = 0; k < 5; ++k) {
            glEnableVertexAttribArray(kModel0 + k);
            glVertexAttribDivisor(kModel0 + k, 1);
        }
        // The index buffer binding is recorded in the vertex array, so it must be made while vao
        // is bound; Draw then binds the vertex array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vbo[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4),
                     mesh.indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        it->second = vao;
        return vao;
    }

    // Resolves a packet to GL names, uploading its mesh and texture if they are new. The packet's
    // mesh and material must not be null; the texture may be.
    PacketDraw DrawOf(const DrawPacket& p) {
        const Texture* t = p.material->texture.get();
        return {VaoOf(*p.mesh), p.material,   TextureOf(t),    ModeOf(t),
                p.firstIndex,   p.indexCount, p.firstInstance, p.instanceCount};
    }
};

// Needs a current GL context. Prepare comes last because it sizes the instance and overlay buffers
// created here.
MinimalLoop::MinimalLoop(const RenderFrame& frame) : s_(std::make_unique<State>()) {
    State& s = *s_;
    s.meshProgram = Program(kMeshVertex, kMeshFragment);
    s.skyProgram = Program(kSkyVertex, kSkyFragment);
    s.overlayProgram = Program(kOverlayVertex, kOverlayFragment);
    // A uniform the program does not use gives location -1, which the glUniform calls ignore, so
    // no lookup needs checking.
    const auto mu = [&](const char* name) { return glGetUniformLocation(s.meshProgram, name); };
    s.uView = mu("uView"), s.uProjection = mu("uProjection"), s.uColor = mu("uColor"), s.uLit = mu("uLit");
    s.uVertexColors = mu("uVertexColors"), s.uFogMode = mu("uFogMode"), s.uTextureMode = mu("uTextureMode");
    s.uTexture = mu("uTexture"), s.uLight = mu("uLightDirection"), s.uLightColor = mu("uLightColor");
    s.uBend = mu("uBend"), s.uBendOn = mu("uBendOn");
    const auto su = [&](const char* name) { return glGetUniformLocation(s.skyProgram, name); };
    s.sForward = su("uForward"), s.sRight = su("uRight"), s.sUp = su("uUp"), s.sShift = su("uShift");
    s.sZenith = su("uZenith"), s.sHorizon = su("uHorizon"), s.sRotation = su("uRotation");
    s.sHasTexture = su("uHasTexture");
    s.oScreen = glGetUniformLocation(s.overlayProgram, "uScreen");
    s.oTextureMode = glGetUniformLocation(s.overlayProgram, "uTextureMode");

    glGenBuffers(1, &s.instanceBuffer);
    // For the sky, whose triangle is drawn with no vertex attributes at all.
    glGenVertexArrays(1, &s.emptyVao);
    glGenVertexArrays(1, &s.overlayVao);
    glGenBuffers(1, &s.overlayVbo);
    glGenBuffers(1, &s.overlayIbo);
    // The overlay layout is recorded once, before the buffers have any storage. Prepare later
    // grows them under the same names, so the layout stays valid.
    glBindVertexArray(s.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.overlayIbo);
    glEnableVertexAttribArray(kOverlayPosition);
    glVertexAttribPointer(kOverlayPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(kOverlayUv);
    glVertexAttribPointer(kOverlayUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(kOverlayColor);
    glVertexAttribPointer(kOverlayColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
    Prepare(frame);
}

// Replaces the prepared frame with a copy of the given one and uploads meshes and textures not met
// before. Instances and overlay lists are copied, while materials are still reached by pointer.
void MinimalLoop::Prepare(const RenderFrame& frame) {
    State& s = *s_;
    s.width = frame.width;
    s.height = frame.height;
    s.instances.assign(frame.instances.begin(), frame.instances.end());
    s.light = frame.lightDirection;
    s.lightColor = frame.lightColor;
    s.bend = frame.bend;
    s.passes.clear();
    s.overlays.clear();
    s.overlayDraws.clear();
    const RenderSettings& rs = *frame.settings;
    for (const CameraPass& pass : frame.passes) {
        State::Pass& out = s.passes.emplace_back();
        out.pass = pass;
        // A pass's packets lie in one run, opaque first: with firstPacket 10 and opaqueCount 4,
        // packets 10 to 13 are opaque and the blended ones start at 14.
        for (uint32_t i = 0; i < pass.opaqueCount; ++i)
            out.opaque.push_back(s.DrawOf(frame.packets[pass.firstPacket + i]));
        for (uint32_t i = 0; i < pass.blendedCount; ++i)
            out.blended.push_back(s.DrawOf(frame.packets[pass.firstPacket + pass.opaqueCount + i]));
        if (pass.clear == CameraClear::skybox && rs.skybox) {
            const Material& sky = *rs.skybox;
            out.sky = true;
            out.zenith = sky.color;
            // With fog on, the horizon takes the fog color, so that the sky and distant fogged
            // geometry meet in one color. Otherwise the material decides, with the fog color as
            // its fallback.
            out.horizon = rs.fog ? rs.fogColor : sky.GetColor("_HorizonColor", rs.fogColor);
            // Degrees to a fraction of a turn: 90 becomes 0.25.
            out.rotation = sky.GetFloat("_Rotation") / 360.0f;
            out.skyTexture = s.TextureOf(sky.texture.get());
        }
    }
    for (const DrawList2D* list : frame.overlays) {
        s.overlays.push_back(*list);
        auto& draws = s.overlayDraws.emplace_back();
        // A clip without a positive width means no clipping, and becomes the whole frame here so
        // that Draw can set the scissor without a test.
        for (const DrawCommand2D& c : list->commands)
            draws.push_back({c.clip.width > 0 ? c.clip : Rect{0, 0, float(frame.width), float(frame.height)},
                             s.TextureOf(c.texture), State::ModeOf(c.texture), c.firstIndex, c.indexCount});
    }
    // Room for this frame: the buffers grow, never shrink, so a steady run allocates nothing.
    const size_t instanceBytes = s.instances.size() * sizeof(InstanceData);
    // Twice the need is reserved: a frame of 100 instances makes room for 200, and the storage is
    // replaced only when a later frame has more. The old contents are lost, which does no harm as
    // Draw uploads the instances again.
    if (instanceBytes > s.instanceCapacity) {
        s.instanceCapacity = instanceBytes * 2;
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    // The overlay lists take turns in one pair of buffers, so the largest list sets the size, not
    // the sum: lists of 300 and 500 vertices need room for 500.
    size_t vb = 0, ib = 0;
    for (const DrawList2D& l : s.overlays)
        vb = std::max(vb, l.vertices.size() * sizeof(Vertex2D)), ib = std::max(ib, l.indices.size() * 4);
    // Binding the vertex array also brings back its index buffer, which the index glBufferData
    // below relies on, having no glBindBuffer of its own.
    glBindVertexArray(s.overlayVao);
    if (vb > s.overlayVertexCapacity) {
        s.overlayVertexCapacity = vb * 2;
        glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.overlayVertexCapacity), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (ib > s.overlayIndexCapacity) {
        s.overlayIndexCapacity = ib * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.overlayIndexCapacity), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBindVertexArray(0);
}

// The GL context must still be current, as these names can only be deleted in it.
MinimalLoop::~MinimalLoop() {
    State& s = *s_;
    glDeleteVertexArrays(static_cast<GLsizei>(s.vaos.size()), s.vaos.data());
    glDeleteBuffers(static_cast<GLsizei>(s.buffers.size()), s.buffers.data());
    glDeleteTextures(static_cast<GLsizei>(s.textures.size()), s.textures.data());
    const GLuint vaos[] = {s.emptyVao, s.overlayVao},
                 buffers[] = {s.instanceBuffer, s.overlayVbo, s.overlayIbo};
    glDeleteVertexArrays(2, vaos);
    glDeleteBuffers(3, buffers);
    glDeleteProgram(s.meshProgram);
    glDeleteProgram(s.skyProgram);
    glDeleteProgram(s.overlayProgram);
}

// Counts the draws one Draw issues. An instanced packet is one call however many instances it has:
// 12 opaque and 3 blended packets, a sky and 5 overlay commands make 21.
int MinimalLoop::drawCalls() const {
    int n = 0;
    for (const auto& p : s_->passes)
        n += static_cast<int>(p.opaque.size() + p.blended.size()) + (p.sky ? 1 : 0);
    for (const auto& d : s_->overlayDraws) n += static_cast<int>(d.size());
    return n;
}

// Replays the prepared frame without touching the caches: instance upload, clear, each pass as
// opaque, sky, blended, then the overlays on top. It can be called repeatedly after one Prepare.
void MinimalLoop::Draw() {
    State& s = *s_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Stays bound through all the passes, because glVertexAttribPointer in the draw lambda takes
    // whichever array buffer is bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(s.instances.size() * sizeof(InstanceData)),
                    s.instances.data());
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, s.width, s.height);
    // glClear obeys the depth mask, and the overlays of the previous Draw left it off; without
    // this the depth buffer would keep its old values.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Clockwise triangles face front here, the opposite of GL's default.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glUseProgram(s.meshProgram);
    glUniform1i(s.uTexture, 0);
    glUniform3f(s.uLight, s.light.x, s.light.y, s.light.z);
    glUniform3f(s.uLightColor, s.lightColor.r, s.lightColor.g, s.lightColor.b);
    glUniform4f(s.uBend, s.bend.bend.x, s.bend.bend.y, s.bend.bias.x, s.bend.bias.y);
    glUniform1f(s.uBendOn, s.bend.enabled ? 1.0f : 0.0f);
    // The material whose state is set now. Null makes the first packet set everything.
    const Material* current = nullptr;
    const auto draw = [&](const PacketDraw& d) {
        // Texture and texture mode come from the material, so they too need setting only when it
        // changes. Neighboring packets that share a material skip all of this.
        if (d.material != current) {
            current = d.material;
            const Material& m = *d.material;
            if (m.blend == BlendMode::opaque) {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            } else {
                glEnable(GL_BLEND);
                // The last two factors leave the target's alpha untouched. For color, a source
                // alpha of 0.25 gives a quarter of the source plus three quarters of the target,
                // or plus the whole target when additive.
                glBlendFuncSeparate(GL_SRC_ALPHA,
                                    m.blend == BlendMode::additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO,
                                    GL_ONE);
                // Blended surfaces are still tested against depth but do not write it, so they
                // cannot hide one another.
                glDepthMask(GL_FALSE);
            }
            if (m.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            glUniform4f(s.uColor, m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform1i(s.uLit, m.shader == ShaderKind::lit ? 1 : 0);
            glUniform1f(s.uVertexColors, m.vertexColors ? 1.0f : 0.0f);
            glUniform1i(s.uFogMode, m.fog ? 1 : 0);
            glUniform1i(s.uTextureMode, d.textureMode);
            if (d.texture) glBindTexture(GL_TEXTURE_2D, d.texture);
        }
        glBindVertexArray(d.vao);
        // GLES 3.0 has no draw call with a base instance, so the attribute pointers are moved
        // instead: firstInstance 3 starts three InstanceData into the buffer. Each matrix column
        // is four floats, hence the steps of 16 bytes.
        const size_t base = static_cast<size_t>(d.firstInstance) * sizeof(InstanceData);
        for (unsigned k = 0; k < 4; ++k)
            glVertexAttribPointer(kModel0 + k, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(base + k * 16));
        glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + offsetof(InstanceData, tint)));
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(d.firstIndex) * 4),
                                static_cast<GLsizei>(d.instanceCount));
    };
    // The passes share the one clear above, so depth carries over from one pass to the next.
    for (const State::Pass& p : s.passes) {
        glUniformMatrix4fv(s.uView, 1, GL_FALSE, p.pass.view.m);
        glUniformMatrix4fv(s.uProjection, 1, GL_FALSE, p.pass.projection.m);
        for (const PacketDraw& d : p.opaque) draw(d);
        // The sky follows the opaque packets and precedes the blended ones, which need it already
        // in the target to mix with.
        if (p.sky) {
            glUseProgram(s.skyProgram);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glDepthMask(GL_FALSE);
            const Mat4& v = p.pass.view;
            // Inverting the projection's scales gives the half width and half height of the view
            // at distance one: an m[5] of 2 gives 0.5. The rows of the view matrix are the
            // camera's axes, so these scaled axes span the view rays, and m[8] and m[9] carry an
            // off-center projection.
            const float tx = 1.0f / p.pass.projection.m[0], ty = 1.0f / p.pass.projection.m[5];
            glUniform3f(s.sForward, v(2, 0), v(2, 1), v(2, 2));
            glUniform3f(s.sRight, v(0, 0) * tx, v(0, 1) * tx, v(0, 2) * tx);
            glUniform3f(s.sUp, v(1, 0) * ty, v(1, 1) * ty, v(1, 2) * ty);
            glUniform2f(s.sShift, p.pass.projection.m[8], p.pass.projection.m[9]);
            glUniform3f(s.sZenith, p.zenith.r, p.zenith.g, p.zenith.b);
            glUniform3f(s.sHorizon, p.horizon.r, p.horizon.g, p.horizon.b);
            glUniform1f(s.sRotation, p.rotation);
            glUniform1i(s.sHasTexture, p.skyTexture ? 1 : 0);
            if (p.skyTexture) glBindTexture(GL_TEXTURE_2D, p.skyTexture);
            glBindVertexArray(s.emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glUseProgram(s.meshProgram);
            // The sky has changed blending, culling, depth writes and perhaps the texture, so the
            // next packet must set its state even if its material is the last one used. The mesh
            // uniforms need no repeat, since each program keeps its own.
            current = nullptr;
        }
        for (const PacketDraw& d : p.blended) draw(d);
    }
    // Overlays ignore depth and facing, so their order alone decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(s.overlayProgram);
    glUniform2f(s.oScreen, static_cast<float>(s.width), static_cast<float>(s.height));
    glBindVertexArray(s.overlayVao);
    // Unlike the index buffer, the array buffer binding is not part of the vertex array, and the
    // instance buffer is still bound here.
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayVbo);
    for (size_t i = 0; i < s.overlays.size(); ++i) {
        const DrawList2D& l = s.overlays[i];
        // Each list overwrites the start of both buffers, so its commands must be issued before
        // the next list is uploaded. GL runs calls in order, so earlier draws still see their own
        // data.
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(l.vertices.size() * sizeof(Vertex2D)),
                        l.vertices.data());
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(l.indices.size() * 4),
                        l.indices.data());
        for (const OverlayDraw& d : s.overlayDraws[i]) {
            // The casts drop fractions: a clip at x 10.7 starts at pixel 10.
            glScissor(static_cast<GLint>(d.clip.x), static_cast<GLint>(d.clip.y),
                      static_cast<GLsizei>(d.clip.width), static_cast<GLsizei>(d.clip.height));
            glUniform1i(s.oTextureMode, d.textureMode);
            if (d.texture) glBindTexture(GL_TEXTURE_2D, d.texture);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(d.firstIndex) * 4));
        }
    }
    // Unbound so that an index buffer bound later elsewhere does not replace the one recorded in
    // the overlay's vertex array.
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}
