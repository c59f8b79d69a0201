// The transition panel: it opens (and goes) at the start of a scene, or closes over the screen
// when the loader is done. Its animator has the triggers "TriOpen" and "TriClose".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class CanvasGroup;
} // namespace engine

namespace game {

class RunEffectPanel : public engine::Behaviour<RunEffectPanel> {
public:
    bool startOpen = true; ///< open on the first frame and destroy the panel `timeRun` later
    float timeRun = 1.1f;  ///< seconds

    static void DeclareOps(engine::OpTable& ops);
    void Start() override;
    /// Closes the panel over the screen.
    void CallClose();
    /// How opaque the panel is, 0..1 (keyed by its open and close clips).
    void SetFade(float alpha);
};

} // namespace game
