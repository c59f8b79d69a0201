// The main camera's menu pose and its follow of the runner.
#include "game/runner/CameraController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"

namespace game {

void CameraController::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, CameraController, CallStart);
    ENGINE_OP(ops, CameraController, ResetTimeFollow);
    ENGINE_OP(ops, CameraController, ResetDeltaPoint);
    ENGINE_OP(ops, CameraController, ResetPointAngle);
    ENGINE_OP(ops, CameraController, StartAllowFollow);
    ENGINE_OP(ops, CameraController, CheckDoneAnimation);
}

// The base value has to be taken before SetPointAngle can overwrite timeFollow, since
// ResetTimeFollow and CallStart restore from it.
void CameraController::Awake() {
    originTimeFollow = timeFollow;
    allowFollow = true;
    if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
}

void CameraController::OnEnable() {
    CancelInvoke();
    Invoke(&CameraController::CheckDoneAnimation, 0.1f);
}

void CameraController::OnDisable() {
    CancelInvoke();
}

// Cancelling first drops both a running poll and the end of a camera hold, so neither fires into
// the new menu phase. The animator was switched off when the follow began and must run again for
// the poll to see its state change.
void CameraController::CallStart() {
    CancelInvoke();
    deltaPoint = {};
    deltaAngle = {};
    allowFollow = true;
    mesStartFollow = false;
    if (engine::Animator* a = animator.Get()) a->SetEnabled(true);
    ResetPointAngle();
    timeFollow = originTimeFollow;
    Invoke(&CameraController::CheckDoneAnimation, 0.1f);
}

void CameraController::SetObjectFollow(engine::GameObject* newObject) {
    objectFollow = newObject;
}

void CameraController::ResetPointAngle() {
    transform().SetLocalPosition(originPoint);
    transform().SetLocalEulerAngles(originAngle);
}

// Polls every 0.1 s until the animator is in the run state, then hands the camera over to
// LateUpdate. The animator is switched off so that it cannot write the pose the follow sets.
// Zeroed velocities make the first follow step start from rest.
void CameraController::CheckDoneAnimation() {
    engine::Animator* a = animator.Get();
    if (a && !a->IsInState(kStateMenuRun)) {
        Invoke(&CameraController::CheckDoneAnimation, 0.1f);
        return;
    }
    objectFollow = Modules.mainCharacter.Get();
    if (a) a->SetEnabled(false);
    deltaPoint = originDeltaPoint = originPoint;
    deltaAngle = originAngle;
    velocityPoint = velocityRotate = {};
    mesStartFollow = true;
}

// LateUpdate stays idle while allowFollow is false, so the pose holds. The offsets are left as
// they are, and the follow later eases back from this pose. The new smoothing time lasts until
// something sets timeFollow again.
void CameraController::SetPointAngle(engine::Vec3 newPoint, engine::Vec3 newAngle, float timeStay,
                                     float newTimeFollow) {
    timeFollow = newTimeFollow;
    allowFollow = false;
    transform().SetPosition(newPoint);
    transform().SetEulerAngles(newAngle);
    Invoke(&CameraController::StartAllowFollow, timeStay);
}

void CameraController::LateUpdate() {
    engine::GameObject* target = objectFollow.Get();
    if (!mesStartFollow || !target || !allowFollow) return;
    const float dt = engine::GetTime().deltaTime;
    if (dt <= 0) return;

    engine::Vec3 offset = deltaPoint;
    const engine::Vec3 followed = target->transform().position();
    // Under a roof the head start is locked (the runner's ceiling probe): the camera then climbs
    // only part of each rise, so a jump under a low roof does not push the view into it.
    const bool flying = Modules.useJumper || Modules.useRocket || Modules.useCable;
    if (!flying && Modules.statusGame != StatusGame::flyScene && !Modules.allowUseHoverbike &&
        target == Modules.mainCharacter.Get()) {
        const HeroController* hero = target->GetComponent<HeroController>();
        // Damping also applies when the target has no HeroController; only a set hideMeshBonus
        // turns it off here.
        if (!hero || !hero->hideMeshBonus) {
            const float y = followed.y;
            const float base = y >= heightBasic ? heightBasic : heightUnder;
            // Lowers the offset by the rise above the base height divided by numConver. At y = 4
            // the base is -1, the rise is 5 and the offset drops by 5 / 2.5 = 2, so the camera's
            // goal climbs 3 of the 5 units. From 15 above the base the full offset applies again.
            // The zero test guards the division.
            if (y < base + heightMaxAllow && numConver != 0) offset.y = deltaPoint.y - (y - base) / numConver;
        }
    }

    const engine::Vec3 goal = followed + offset;
    engine::Vec3 p = transform().position();
    p.x = SmoothDamp(p.x, goal.x, velocityPoint.x, timeFollow, dt);
    p.y = SmoothDamp(p.y, goal.y, velocityPoint.y, timeFollow, dt);
    p.z = SmoothDamp(p.z, goal.z, velocityPoint.z, timeFollow, dt);
    transform().SetPosition(p);

    const engine::Vec3 goalAngle = target->transform().eulerAngles() + deltaAngle;
    engine::Vec3 e = transform().eulerAngles();
    e.x = SmoothDampAngle(e.x, goalAngle.x, velocityRotate.x, timeFollow, dt);
    e.y = SmoothDampAngle(e.y, goalAngle.y, velocityRotate.y, timeFollow, dt);
    e.z = SmoothDampAngle(e.z, goalAngle.z, velocityRotate.z, timeFollow, dt);
    transform().SetEulerAngles(e);
}

float CameraController::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                                   float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot: a spring that passes its target stops there.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

float CameraController::SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                        float deltaTime) {
    // The remainder lies between -360 and 360, so one correction is enough. From 350 to 10 it is
    // -340, which becomes +20, and the spring aims at 370 instead of turning back through 180. The
    // result may therefore leave the 0 to 360 range.
    float delta = std::fmod(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return SmoothDamp(current, current + delta, velocity, smoothTime, deltaTime);
}

} // namespace game
