// The pose toolkit and the base poses the clips are built from.
#include "game/runner/CharacterPoses.h"

#include <algorithm>
#include <cmath>

#include "game/runner/CharacterClips.h"

namespace game::poses {

using engine::AnimationClip;
using engine::KeyInterpolation;
using engine::Vec3;
using engine::WrapMode;

namespace {
// Must follow the order of enum `B` exactly, since `Key` uses the same index for the name and the
// angles. A swapped pair would still compile but would send one bone's angles to another.
constexpr const char* kBoneName[kBones] = {
    Bones::kModel,     Bones::kHips,      Bones::kSpine, Bones::kChest,     Bones::kNeck,      Bones::kHead,
    Bones::kArmUpperL, Bones::kArmLowerL, Bones::kHandL, Bones::kArmUpperR, Bones::kArmLowerR, Bones::kHandR,
    Bones::kLegUpperL, Bones::kLegLowerL, Bones::kFootL, Bones::kLegUpperR, Bones::kLegLowerR, Bones::kFootR};

} // namespace

// Keys all bones, including those the pose never set, so they are driven back to zero angles
// instead of keeping what another clip left. Only the model node gets a position key; the other
// bones keep the offsets the body was built with.
void Key(AnimationClip& c, float t, const Pose& p, KeyInterpolation k) {
    for (int b = 0; b < kBones; ++b) c.AddEulerKey(kBoneName[b], t, p.e[static_cast<size_t>(b)], k);
    c.AddPositionKey(kBoneName[Model], t, p.lift, k);
}

ClipPtr Make(const char* name, float length, WrapMode wrap) {
    return std::make_shared<AnimationClip>(name, length, wrap);
}

// Writes `keys` + 1 keys so that both ends are included: 8 keys over 0.8 s gives one every 0.1 s,
// from 0 to 0.8. `keys` must be at least 1, as it is a divisor. Linear interpolation is enough
// because the pose function supplies the curve.
ClipPtr Sampled(const char* name, float length, WrapMode wrap, int keys,
                const std::function<Pose(float)>& pose) {
    ClipPtr c = Make(name, length, wrap);
    for (int i = 0; i <= keys; ++i) {
        const float phase = static_cast<float>(i) / static_cast<float>(keys);
        Key(*c, phase * length, pose(phase), KeyInterpolation::linear);
    }
    return c;
}

// Times are in the unit of `length`, not phases from 0 to 1. The keys use the default smooth
// interpolation, as there are few of them.
ClipPtr Posed(const char* name, float length, WrapMode wrap,
              std::initializer_list<std::pair<float, Pose>> poses) {
    ClipPtr c = Make(name, length, wrap);
    for (const auto& [t, p] : poses) Key(*c, t, p);
    return c;
}

// One full cosine turn fitted between the limits. From 0.2 to 0.6, phase 0.3 gives 0.5 and phase
// 0.4 gives 1. Equal limits return 0 before the division is reached.
float Bump(float phase, float from, float to) {
    if (phase <= from || phase >= to) return 0;
    return 0.5f - 0.5f * std::cos((phase - from) / (to - from) * kTau);
}

// `Set` replaces all three angles of a bone, so this must come after any other setting of the
// upper arms. The sides differ only in the sign of z.
void ArmsOut(Pose& p, float up, float forward) {
    p.Set(AUL, forward, 0, -up).Set(AUR, forward, 0, up);
}

void MagnetArm(Pose& p) {
    p.Set(AUR, -85, 0, 6).Set(ALR, -10).Set(HR, 0);
}

// The legs run half a cycle apart and each arm swings against its own leg. At phase 0.25 the
// default style gives thighs of -43 and 33 and arms of 42 and -42. Each knee bends only in its own
// half: at phase 0 the left is at 77, the right at 12.
Pose RunPose(float phase, const RunStyle& s) {
    const float a = phase * kTau, sn = std::sin(a), cs = std::cos(a);
    Pose p;
    const float thighL = -s.stride * sn - 5, thighR = s.stride * sn - 5;
    const float kneeL = 12 + s.knee * std::max(0.0f, cs), kneeR = 12 + s.knee * std::max(0.0f, -cs);
    // The foot undoes 40% of the leg's combined pitch: thigh -43 and knee 12 give 22.4.
    p.Set(LUL, thighL).Set(LLL, kneeL).Set(FL, -0.4f * (thighL + kneeL) + 10);
    p.Set(LUR, thighR).Set(LLR, kneeR).Set(FR, -0.4f * (thighR + kneeR) + 10);
    p.Set(AUL, s.arm * sn, 0, -8)
        .Set(ALL, s.elbow + 10 * sn)
        .Set(AUR, -s.arm * sn, 0, 8)
        .Set(ALR, s.elbow - 10 * sn);
    p.Set(Hips, 0, 8 * sn).Set(Spine, s.lean).Set(Chest, 4, -12 * sn).Set(Head, -s.lean * 0.8f);
    // The doubled angle makes two bobs per cycle, one per step: 0.04 at phase 0, -0.016 at phase
    // 0.25.
    p.lift = {0, s.bob * (0.6f + 0.4f * std::cos(2 * a)) - 0.03f, 0};
    return p;
}

Pose RidePose(float phase) {
    const float a = phase * kTau;
    Pose p;
    p.Set(LUL, -38, 0, -6).Set(LLL, 60).Set(FL, -22).Set(LUR, -30, 0, 6).Set(LLR, 52).Set(FR, -22);
    p.Set(Spine, 18).Set(Chest, 6, 8 * std::sin(a)).Set(Head, -14);
    ArmsOut(p, 38 + 6 * std::sin(a), -12);
    p.Set(ALL, -25).Set(ALR, -25);
    p.Set(Model, 0, 0, 3 * std::sin(a));
    p.lift = {0, 0.2f + 0.03f * std::sin(2 * a), 0};
    return p;
}

Pose RocketPose(float phase) {
    const float a = phase * kTau;
    Pose p;
    p.Set(LUL, 18 + 6 * std::sin(a))
        .Set(LLL, 30)
        .Set(FL, 25)
        .Set(LUR, 22 - 6 * std::sin(a))
        .Set(LLR, 34)
        .Set(FR, 25);
    p.Set(Spine, 24).Set(Chest, 8).Set(Head, -26);
    p.Set(AUL, 30, 0, -24).Set(ALL, -20).Set(AUR, 30, 0, 24).Set(ALR, -20);
    p.lift = {0, 0.08f * std::sin(a), 0};
    return p;
}

Pose BikePose(float phase) {
    const float a = phase * kTau;
    Pose p;
    // Thigh and shin nearly cancel, -82 + 78 = -4, so the shin hangs almost upright.
    p.Set(LUL, -82, 0, -8).Set(LLL, 78).Set(FL, 0).Set(LUR, -82, 0, 8).Set(LLR, 78).Set(FR, 0);
    p.Set(Spine, 20).Set(Chest, 6).Set(Head, -18);
    p.Set(AUL, -62, 0, 6).Set(ALL, -24).Set(AUR, -62, 0, -6).Set(ALR, -24);
    p.lift = {0, -0.18f + 0.04f * std::sin(a), 0};
    return p;
}

// Adds to the roll instead of setting it, so the sway of a pose like `RidePose` survives. The pose
// is a copy, so the caller's stays unchanged.
Pose Leaned(Pose p, float lean) {
    p[Model].z += lean;
    return p;
}

Pose Crouch() {
    Pose p;
    p.Set(LUL, -28).Set(LLL, 48).Set(FL, -10).Set(LUR, -28).Set(LLR, 48).Set(FR, -10);
    p.Set(Spine, 22).Set(Head, -12).Set(AUL, 40, 0, -10).Set(AUR, 40, 0, 10).Set(ALL, -30).Set(ALR, -30);
    p.lift = {0, -0.22f, 0};
    return p;
}

Pose Stretch() {
    Pose p;
    p.Set(LUL, 8).Set(LLL, 6).Set(FL, 20).Set(LUR, 12).Set(LLR, 10).Set(FR, 20);
    p.Set(Spine, -6).Set(Head, -6).Set(AUL, -160, 0, -12).Set(AUR, -160, 0, 12).Set(ALL, -10).Set(ALR, -10);
    return p;
}

Pose Tuck() {
    Pose p;
    p.Set(LUL, -100, 0, -6).Set(LLL, 125).Set(FL, 10).Set(LUR, -96, 0, 6).Set(LLR, 120).Set(FR, 10);
    p.Set(Spine, 28).Set(Chest, 8).Set(Head, -18);
    p.Set(AUL, -60, 0, -14).Set(ALL, -70).Set(AUR, -60, 0, 14).Set(ALR, -70);
    p.lift = {0, 0.25f, 0};
    return p;
}

Pose Opening() {
    Pose p;
    p.Set(LUL, -34).Set(LLL, 36).Set(FL, 5).Set(LUR, -12).Set(LLR, 24).Set(FR, 5);
    p.Set(Spine, 8).Set(Head, -8);
    ArmsOut(p, 62, -28);
    p.Set(ALL, -20).Set(ALR, -20);
    return p;
}

Pose Flail(float phase) {
    const float a = phase * kTau;
    Pose p;
    p.Set(LUL, -40 + 25 * std::sin(a)).Set(LLL, 50).Set(LUR, -15 - 25 * std::sin(a)).Set(LLR, 35);
    p.Set(Spine, -6).Set(Head, -16);
    // Arms thrown up for balance with the elbows bent, never held out straight.
    p.Set(AUL, -40, 0, -128 + 18 * std::sin(a)).Set(AUR, -40, 0, 128 - 18 * std::sin(a));
    p.Set(ALL, -55).Set(ALR, -55);
    return p;
}

Pose WithMagnet(Pose p) {
    MagnetArm(p);
    return p;
}

} // namespace game::poses
