// A blob shadow: a soft dark disc lying flat at its object's position (the game places it on the
// ground under the runner). With a `caster`, the disc shrinks and fades as the caster rises above
// it, which reads as height during jumps.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

class BlobShadow : public Behaviour<BlobShadow, Renderer> {
public:
    float size = 1.2f;     ///< diameter across x, metres; = 1.2
    float length = 1.4f;   ///< diameter along z, metres; = 1.4
    float opacity = 0.45f; ///< darkness right under the caster, 0..1; = 0.45
    Color color = Color::Black();
    /// Optional: the object whose height above the shadow shrinks and fades it.
    Ref<GameObject> caster;
    /// Height of the caster above the shadow (metres) at which it has faded out. = 6
    float fadeHeight = 6.0f;
    /// Null: the engine's soft disc.
    MaterialRef material;

    /// The disc's size multiplier (1 down to 0.5) and opacity for the current caster height.
    float currentScale() const;
    float currentOpacity() const;
    /// World pose of the disc (flat, slightly above the object's position to stay off the ground).
    Mat4 DiscMatrix() const;

    Kind renderKind() const override { return Kind::shadow; }
};

} // namespace engine
