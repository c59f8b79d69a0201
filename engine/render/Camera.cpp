// Cameras: matrices, projections of points, and registration.
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// Registers cameras with the render world and converts between world points and screen pixels.
// Enabling adds the camera; disabling and destruction both remove it, and each tolerates there
// being no render world. A point travels through view matrix, world bend, projection and viewport,
// and the ray method retraces that path without the bend, so both directions must share the same
// field-of-view limits and lens shift.
Camera::~Camera() {
    if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

void Camera::OnEnable() {
    if (RenderWorld* w = RenderWorld::Find()) w->Add(this);
}

void Camera::OnDisable() {
    if (RenderWorld* w = RenderWorld::Find()) w->Remove(this);
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Unit scale keeps the object's own scaling out of the view, so depths stay in world units.
    return Mat4::TRS(t.position(), t.rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    float n = std::max(nearClipPlane, 1e-3f);
    // Far is kept at least 0.01 beyond near, so the depth range is never empty.
    float f = std::max(farClipPlane, n + 1e-2f);
    Mat4 m = Mat4::Perspective(Clamp(fieldOfView, 1.0f, 179.0f), aspect > 0 ? aspect : 1.0f, n, f);
    // x_ndc = x_clip / z: adding 2 × shift × z moves everything by 2 × shift in normalised units.
    m.m[8] = 2.0f * lensShift.x;
    m.m[9] = 2.0f * lensShift.y;
    return m;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, int w, int h, const WorldBendState& bend) const {
    float vx = rect.x * w, vy = rect.y * h, vw = std::max(rect.width * w, 1.0f),
          vh = std::max(rect.height * h, 1.0f);
    // The bend works on camera-space positions, so it belongs after the view matrix and before the
    // projection.
    Vec3 v = ApplyWorldBend(ViewMatrix().MultiplyPoint(world), bend);
    Vec4 clip = ProjectionMatrix(vw / vh) * Vec4{v.x, v.y, v.z, 1};
    // A point level with the eye has no finite projection; the viewport centre is returned instead
    // of dividing by almost zero.
    if (std::fabs(clip.w) < 1e-6f) return {vx + vw * 0.5f, vy + vh * 0.5f, v.z};
    return {vx + (clip.x / clip.w * 0.5f + 0.5f) * vw, vy + (clip.y / clip.w * 0.5f + 0.5f) * vh, v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Screen& s = GetScreen();
    RenderWorld* w = RenderWorld::Find();
    return WorldToScreenPoint(world, s.width, s.height, w ? w->bend() : WorldBendState{});
}

Ray Camera::ScreenPointToRay(Vec2 screen, int w, int h) const {
    float vx = rect.x * w, vy = rect.y * h, vw = std::max(rect.width * w, 1.0f),
          vh = std::max(rect.height * h, 1.0f);
    // Undoes the viewport mapping, then the shift: with `lensShift.y` = 0.2 the viewport's centre
    // gives 0.5 × 2 - 1 - 0.4 = -0.4, a ray below the forward axis.
    float ndcX = (screen.x - vx) / vw * 2 - 1 - 2 * lensShift.x,
          ndcY = (screen.y - vy) / vh * 2 - 1 - 2 * lensShift.y;
    float tanY = std::tan(Clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad * 0.5f);
    Vec3 local{ndcX * tanY * (vw / vh), ndcY * tanY, 1};
    const Transform& t = transform();
    return {t.position(), (t.rotation() * local).Normalized()};
}

Camera* Camera::main() {
    RenderWorld* w = RenderWorld::Find();
    return w ? w->mainCamera() : nullptr;
}

} // namespace engine
