// How a surface is drawn: a colour, vertex colours, an optional texture, lit or not, opaque or
// blended. Shared between renderers (`MaterialRef`): changing a material's colour changes every
// object that uses it (fence lights swap whole materials; a skin takes its own copy). Named
// properties ("_Color", "_Rotation", ...) let game code set values by the names its data uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ShaderKind : uint8_t {
    lit,   ///< directional light + ambient, fog, world bend
    unlit, ///< colour as is, fog, world bend (particles, lights, signs)
    sky,   ///< the sky dome: see `RenderSettings::skybox`
};

enum class BlendMode : uint8_t {
    opaque,   ///< writes depth, drawn first
    alpha,    ///< source-alpha blending, no depth writes, drawn back to front after the opaque ones
    additive, ///< adds light (sparks, glows), drawn with the blended ones
};

class Material {
public:
    Material();
    explicit Material(Color color, ShaderKind shader = ShaderKind::lit, BlendMode blend = BlendMode::opaque);
    /// A copy is an independent material (its own uid) with the same values.
    Material(const Material& other);
    Material& operator=(const Material& other);

    std::string name;
    ShaderKind shader = ShaderKind::lit;
    BlendMode blend = BlendMode::opaque;
    /// Multiplies the vertex colour and the texture. "_Color". = white
    Color color = Color::White();
    /// Optional; rgba8 multiplies, alpha8 gives coverage (colour × alpha). "_MainTex". = none
    TextureRef texture;
    /// Multiply by the mesh's vertex colours. = true
    bool vertexColors = true;
    /// Fade into the fog colour with distance. = true
    bool fog = true;
    /// Draw back faces too (flat cards, leaves). = false
    bool doubleSided = false;
    /// Among blended materials, lower queues draw first (before depth sorting). = 0
    int renderQueue = 0;

    /// Named numbers. "_Rotation" on a sky material is its turn about the vertical axis in degrees.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasFloat(std::string_view property) const;
    /// Named colours; "_Color" is `color`.
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property, Color fallback = Color::White()) const;

    bool isBlended() const { return blend != BlendMode::opaque; }
    /// Unique per material in this process (draw sorting groups on it).
    uint64_t uid() const { return uid_; }

private:
    struct FloatProperty {
        std::string name;
        float value;
    };
    struct ColorProperty {
        std::string name;
        Color value;
    };
    std::vector<FloatProperty> floats_;
    std::vector<ColorProperty> colors_;
    uint64_t uid_;
};
using MaterialRef = std::shared_ptr<Material>;

} // namespace engine
