// Shader sources and program building.
#include "engine/render/gl/GlShaders.h"

#include <GLES3/gl3.h>

#include <vector>

namespace engine::gl {

// The bend is the formula documented in engine/render/WorldBend.h; fog is linear in the distance
// from the camera before bending, so bending never changes how foggy a thing is.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uBend;      // bend x, bend y, bias x, bias y
uniform float uBendOn;
uniform float uVertexColors;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vView;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 view = uView * (model * vec4(aPosition, 1.0));
    vView = view.xyz;
    if (uBendOn > 0.5) {
        vec2 d = max(vec2(0.0), vec2(view.z) - uBend.zw);
        view.xy += uBend.xy * d * d * 0.001;
    }
    gl_Position = uProjection * view;
    // The cofactor matrix turns normals like the inverse transpose does (squashed shapes still
    // light right) for the price of three cross products; a mirroring matrix flips its sign back.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = cofactor * aNormal * sign(dot(m[0], cofactor[0]));
    vUv = aUv;
    vColor = mix(vec4(1.0), aColor, uVertexColors) * aTint;
}
)";

// Back faces flip the normal, so both sides of a surface are lit. The light direction points from
// the light towards the scene and is not normalised here, so it must arrive with unit length.
// Ambient blends by the normal's height: facing up takes the sky colour, facing down the ground
// colour, sideways half of each. For fog from 10 to 50, a pixel at distance 40 keeps (50 - 40) /
// 40 = 0.25 of its colour. The 0.001 floor avoids dividing by zero when both ends are equal. Mode
// 2 fades alpha as well.
const char* const kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vView;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uTextureMode;   // 0 none, 1 colour, 2 coverage (alpha8)
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uFogMode;       // 0 none, 1 towards the fog colour, 2 towards nothing (additive)
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor;
    if (uTextureMode == 1) c *= texture(uTexture, vUv);
    else if (uTextureMode == 2) c.a *= texture(uTexture, vUv).r;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        c.rgb *= ambient + uLightColor * diffuse;
    }
    if (uFogMode != 0) {
        // The distance per pixel, not per vertex: a large ground triangle would fog wrongly.
        float keep = clamp((uFogRange.y - length(vView)) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        if (uFogMode == 1) c.rgb = mix(uFogColor, c.rgb, keep);
        else c *= keep;
    }
    fragColor = c;
}
)";

// One triangle over the whole viewport at the far plane, so the sky fills only what the world
// left uncovered.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel rebuilds its view ray: at the right edge, with no shift, p.x is 1 and adds the whole
// of uRight. The gradient depends on the ray's height and is fully zenith from 0.55 up; below the
// horizon it stays the horizon colour. The texture covers the upper half only: u runs once around,
// with +z at 0 and +x at 0.25 before rotation, and v goes from 0 at the horizon to 1 overhead. A
// ray 30 degrees up has h = 0.5 and so v = 1/3.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;        // camera right × tan(half horizontal view angle)
uniform vec3 uUp;           // camera up × tan(half vertical view angle)
uniform vec2 uShift;        // where straight ahead lands, in normalised device units
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform float uRotation;    // turns
out vec4 fragColor;
const float kPi = 3.14159265;
void main() {
    vec2 p = vNdc - uShift;
    vec3 d = normalize(uForward + p.x * uRight + p.y * uUp);
    float h = clamp(d.y, 0.0, 1.0);
    vec3 c = mix(uHorizon, uZenith, smoothstep(0.0, 0.55, h));
    if (uHasTexture == 1 && d.y > 0.0) {
        float u = atan(d.x, d.z) / (2.0 * kPi) + uRotation;
        float v = asin(h) / (0.5 * kPi);
        vec4 t = texture(uTexture, vec2(u, v));
        c = mix(c, t.rgb, t.a);
    }
    fragColor = vec4(c, 1.0);
}
)";

// Positions use the units of uScreen, with the origin at the bottom left. On an 800 × 600 screen,
// (400, 150) becomes (0, -0.5): centred, a quarter of the way up.
const char* const kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// Texture modes mean the same as in the mesh shader. Mode 2 takes only coverage from the texture's
// red channel, so the vertex colour supplies the hue; mode 0 leaves the vertex colour alone.
const char* const kOverlayFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uTextureMode;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uTextureMode == 1) c *= texture(uTexture, vUv);
    else if (uTextureMode == 2) c.a *= texture(uTexture, vUv).r;
    fragColor = c;
}
)";

namespace {
bool Compile(GLuint shader, const char* source, std::string* error) {
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero and may be 0 when there is no log. At least one
    // zeroed char keeps log.data() a valid empty string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    if (error) *error = std::string("shader: ") + log.data();
    return false;
}
} // namespace

// Needs a current GL context. Returns 0 on failure, with the reason in `error` if one was given;
// otherwise the caller owns the program.
unsigned BuildProgram(const char* vertex, const char* fragment, std::string* error) {
    GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
    GLuint program = 0;
    // The fragment shader is not compiled if the vertex shader fails, so `error` holds the first
    // failure.
    if (Compile(vs, vertex, error) && Compile(fs, fragment, error)) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            // A longer link log is cut to fit, still ending in a zero.
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            if (error) *error = std::string("program: ") + log;
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Runs on success and failure alike. A shader still attached to a linked program is only
    // marked here and goes away with that program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

} // namespace engine::gl
