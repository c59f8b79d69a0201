// The pose toolkit the clip library keys its clips with: a pose is Euler angles per bone plus a
// lift of the model. Angle signs follow the rig: on a hanging limb -x swings it forward, +x on a
// shin bends the knee, -x on a forearm bends the elbow, +x on the spine leans forward, +z on the
// model leans it left, and on the left arm -z raises it outward (+z on the right arm).
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/anim/AnimationClip.h"

namespace game::poses {

enum B : int {
    Model,
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    AUL,
    ALL,
    HL,
    AUR,
    ALR,
    HR,
    LUL,
    LLL,
    FL,
    LUR,
    LLR,
    FR,
    kBones
};

using ClipPtr = std::shared_ptr<engine::AnimationClip>;
inline constexpr float kTau = 6.2831853f;

struct Pose {
    std::array<engine::Vec3, kBones> e{};
    engine::Vec3 lift;
    Pose& Set(int bone, float x, float y = 0, float z = 0) {
        e[static_cast<size_t>(bone)] = {x, y, z};
        return *this;
    }
    engine::Vec3& operator[](int bone) { return e[static_cast<size_t>(bone)]; }
};

/// Keys every bone of `p` at time `t`.
void Key(engine::AnimationClip& c, float t, const Pose& p,
         engine::KeyInterpolation k = engine::KeyInterpolation::smooth);
ClipPtr Make(const char* name, float length, engine::WrapMode wrap);
/// A clip sampled from a pose function of the phase 0..1 (loops end where they start).
ClipPtr Sampled(const char* name, float length, engine::WrapMode wrap, int keys,
                const std::function<Pose(float)>& pose);
/// A clip from poses at given times.
ClipPtr Posed(const char* name, float length, engine::WrapMode wrap,
              std::initializer_list<std::pair<float, Pose>> poses);
/// 0 → 1 → 0 between `from` and `to`, eased.
float Bump(float phase, float from, float to);
void ArmsOut(Pose& p, float up, float forward = 0);
void MagnetArm(Pose& p);
Pose WithMagnet(Pose p);
Pose Leaned(Pose p, float lean);

/// Run-cycle tuning: thigh swing, knee bend, arm swing, elbow, forward lean and bob (degrees, metres).
struct RunStyle {
    float stride = 38, knee = 65, arm = 42, elbow = -75, lean = 10, bob = 0.07f;
};
Pose RunPose(float phase, const RunStyle& s = {});
Pose RidePose(float phase);   ///< riding a hoverboard
Pose RocketPose(float phase); ///< flying with the jetpack
Pose BikePose(float phase);   ///< seated on the hoverbike
Pose Crouch();
Pose Stretch();
Pose Tuck();
Pose Opening();
Pose Flail(float phase); ///< falling, arms up

} // namespace game::poses
