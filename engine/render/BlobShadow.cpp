// Blob shadows.
#include "engine/render/BlobShadow.h"

#include <algorithm>

namespace engine {

namespace {
float Rise(const BlobShadow& s) {
    const GameObject* c = s.caster.Get();
    if (!c || s.fadeHeight <= 0) return 0;
    return Clamp01((c->transform().position().y - s.transform().position().y) / s.fadeHeight);
}
} // namespace

float BlobShadow::currentScale() const {
    return 1.0f - 0.5f * Rise(*this);
}

float BlobShadow::currentOpacity() const {
    return Clamp01(opacity) * (1.0f - Rise(*this));
}

Mat4 BlobShadow::DiscMatrix() const {
    Vec3 p = transform().position() + Vec3{0, 0.02f, 0};
    if (const GameObject* c = caster.Get()) {
        Vec3 cp = c->transform().position();
        p.x = cp.x;
        p.z = cp.z;
    }
    float k = currentScale();
    // The disc mesh is a quad facing -z: lay it down to face up.
    Quat flat = Quat::Euler(90, transform().eulerAngles().y, 0);
    return Mat4::TRS(p, flat, {std::fabs(size) * k, std::fabs(length) * k, 1});
}

} // namespace engine
