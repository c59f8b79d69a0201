// The main camera: its menu pose, the wait for the menu-to-run animation, the smoothed follow of
// the runner with the roof damping, and short holds on other targets (camera gates).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
} // namespace engine

namespace game {

class CameraController : public engine::Behaviour<CameraController> {
public:
    /// The animator state the menu-to-run animation ends in.
    static constexpr const char* kStateMenuRun = "CameraMenuRun";

    float timeFollow = 0.25f;            ///< smoothing time of the follow, seconds
    float originTimeFollow = 0.25f;      ///< its base value, taken at creation
    engine::Vec3 originPoint;            ///< menu pose (local), and the follow offset in the run
    engine::Vec3 originAngle;            ///< menu angles (local), and the angle offset in the run
    engine::Vec3 originDeltaPoint;       ///< base follow offset (set from `originPoint`)
    engine::Vec3 deltaPoint, deltaAngle; ///< current follow offset and angle offset
    bool mesStartFollow = false;
    engine::Vec3 velocityPoint, velocityRotate; ///< smoothing state
    engine::Ref<engine::GameObject> objectFollow;
    // Roof damping: under a roof the camera climbs only part of the runner's rise.
    float heightBasic = -1, heightUnder = -20.7f, numConver = 2.5f, heightMaxAllow = 15;
    bool allowFollow = true;
    /// The camera's own animator (found on the object when empty). Without one the menu-to-run
    /// animation counts as done at the first poll.
    engine::Ref<engine::Animator> animator;

    static void DeclareOps(engine::OpTable& ops);

    /// Menu reset: the menu pose, base follow time, and the wait for the menu-to-run animation.
    void CallStart();
    void ResetTimeFollow() { timeFollow = originTimeFollow; }
    void ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
    void UpdateDeltaPoint(engine::Vec3 addMore) { deltaPoint += addMore; }
    void SetObjectFollow(engine::GameObject* newObject);
    /// Holds the camera at a pose for `timeStay` seconds, then follows again with `newTimeFollow`.
    void SetPointAngle(engine::Vec3 newPoint, engine::Vec3 newAngle, float timeStay, float newTimeFollow);
    void ResetPointAngle();
    void StartAllowFollow() { allowFollow = true; }
    /// Timed poll: starts following once the animator reaches `kStateMenuRun`.
    void CheckDoneAnimation();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// A critically damped spring towards `target` (the classic smooth-damp); `velocity` is its state.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
    /// The same for an angle in degrees, along the shorter way round.
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float deltaTime);
};

} // namespace game
