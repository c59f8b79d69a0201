// An obstacle that the track arms on every pass of its segment: shown or replaced by its
// alternative, driving towards the runner, hidden once far behind, with its horn and lights.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class BarrierController : public engine::Behaviour<BarrierController> {
public:
    float lengthBarrier = 0; ///< length along z; the near end is at z - lengthBarrier / 2
    int percentShow = 100;   ///< chance in percent that the obstacle is shown on a pass
    /// z change per physics step, times `Modules.speedGame`; negative drives towards the runner.
    float speedMove = 0;
    engine::Ref<engine::GameObject> objectOther; ///< shown in its place when it is not shown
    float farMoreHide = 0;                       ///< extra distance behind the runner before it is hidden
    engine::Ref<engine::GameObject> listLights;  ///< switched on with the horn (may be empty)
    engine::AudioClipRef audioHorn;              ///< may be empty
    int percentPlay = 100;                       ///< chance in percent that horn and lights go off
    float distancePlay = 70;                     ///< z at or below which the horn check is made, once a pass
    bool statusPlay = false;                     ///< run-time: this pass's horn check has been made
    bool startNow = false;                       ///< run-time: armed for this pass

    static void DeclareOps(engine::OpTable& ops);

    /// Arms or hides the obstacle for a new pass, by the game state and its chance.
    void CallStart();
    /// Disarms it (the hoverboard's clearing).
    void ResetBarrier();

    void FixedUpdate() override;

    // Arming rules shared with the items.
    /// Whether the game state lets an object whose near end is at `zNear` be armed now.
    static bool StateAllowsArming(float zNear);
    /// Shows and arms `other` in place of an object that is not shown this pass: its own
    /// obstacle or item, or else each of its direct children as items (a coin row).
    static void ArmAlternative(engine::GameObject* other);
};

} // namespace game
