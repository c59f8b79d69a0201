// A camera: perspective projection from its object's pose (it looks along its forward axis; Euler
// angles come from the transform), what it clears to, which layers it draws, and where on the
// screen. Every enabled camera on an active object draws, in ascending `depth`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/render/RenderSlot.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldBend.h"

namespace engine {

enum class CameraClear : uint8_t {
    skybox,     ///< the render settings' sky (or the fog colour without one), and depth
    solidColor, ///< `backgroundColor`, and depth
    depthOnly,  ///< keeps what earlier cameras drew (overlays of a second camera)
    nothing,
};

struct Ray {
    Vec3 origin;
    Vec3 direction; ///< unit length
};

class Camera : public Behaviour<Camera> {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;    ///< vertical, degrees
    float nearClipPlane = 0.3f;   ///< metres
    float farClipPlane = 1000.0f; ///< metres
    CameraClear clearFlags = CameraClear::skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f};
    /// Layers of the objects this camera draws. = all
    LayerMask cullingMask = LayerMask::All();
    /// Drawing order among cameras (lower first). = 0
    float depth = 0.0f;
    /// Part of the screen, 0..1 from the bottom left. = whole screen
    Rect rect{0, 0, 1, 1};
    /// Moves the picture without turning the camera, in fractions of the viewport: the point
    /// straight ahead appears at (0.5 + x, 0.5 + y) of it (room for a panel below the runner
    /// without looking down at the track). = (0, 0)
    Vec2 lensShift;
    /// Draws into this texture (one made by `Texture::RenderTarget`) instead of the screen;
    /// `rect` is then the part of the texture. = none: the screen
    TextureRef targetTexture;
    /// With a target texture: draws only in the next frame after each `RequestRender` (a
    /// picture made once and shown for as long as it holds), not in every frame. = false
    bool renderOnDemand = false;
    void RequestRender() { renderRequested_ = true; }
    bool renderRequested() const { return renderRequested_; }

    /// World to camera space (x right, y up, z forward); scale of the object is ignored.
    Mat4 ViewMatrix() const;
    /// Camera space to clip space for a viewport of `aspect` = width / height.
    Mat4 ProjectionMatrix(float aspect) const;
    /// Screen pixels (origin bottom left) and depth in metres of a world point, bent as the world
    /// bend `bend` draws it, on a `screenWidth` × `screenHeight` screen.
    Vec3 WorldToScreenPoint(Vec3 world, int screenWidth, int screenHeight,
                            const WorldBendState& bend = {}) const;
    /// The same on the current screen with the current world bend.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The ray from the camera through a screen pixel (ignores the world bend).
    Ray ScreenPointToRay(Vec2 screen, int screenWidth, int screenHeight) const;

    /// The first camera to draw on the screen (lowest depth) of the current render world, or null.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    RenderSlot slot_;
    bool renderRequested_ = true; // a new on-demand camera draws its first picture
};

} // namespace engine
