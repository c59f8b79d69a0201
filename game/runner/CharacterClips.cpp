// The clip library: the runner's movement clips (running styles, jumps, falls, lane changes,
// rolls, wall rides, look-backs); the crash, menu, balloon, chaser and camera clips are in
// CharacterClips_Scenes.cpp. Poses come from CharacterPoses.h.
//
// [SECTION] Air   [SECTION] Ground moves   [SECTION] Library
#include "game/runner/CharacterClips.h"

#include <cmath>
#include <functional>

#include "engine/anim/AnimationClip.h"
#include "game/runner/CharacterPoses.h"

namespace game {

namespace {

using engine::AnimationClip;
using engine::WrapMode;
using namespace poses;

//-----------------------------------------------------------------------------
// [SECTION] Air
//-----------------------------------------------------------------------------

ClipPtr JumpClip(const char* name, bool spin, bool magnet) {
    // All five keys go through this wrapper, so the magnet arm holds from take-off to landing. A
    // key left out would let the arm drift away and back around that moment.
    auto m = [&](Pose p) { return magnet ? WithMagnet(p) : p; };
    Pose spinTuck = Tuck();
    // The spin is one full turn on the Model bone: this function sets no turn at 0 and 0.18 s,
    // then 360 at 0.6 s. The open and landing poses repeat the 360, because a 0 there would make
    // the body spin back on its way down.
    if (spin) spinTuck[Model].y = 360;
    Pose open = Opening();
    if (spin) open[Model].y = 360;
    ClipPtr c = Make(name, 1.6f, WrapMode::once);
    Key(*c, 0.0f, m(Crouch()));
    Key(*c, 0.18f, m(Stretch()));
    Key(*c, 0.6f, m(spinTuck));
    Key(*c, 1.0f, m(open));
    Pose land = Opening();
    land.Set(LUL, -22).Set(LLL, 30).Set(LUR, -22).Set(LLR, 30);
    if (spin) land[Model].y = 360;
    Key(*c, 1.6f, m(land));
    return c;
}

ClipPtr FlipClip(const char* name, bool magnet) {
    // The hips go once round per loop, 90 degrees at phase 0.25 and 360 at phase 1. Since 360
    // looks the same as 0, the loop restarts without a visible jump.
    return Sampled(name, 0.8f, WrapMode::loop, 8, [magnet](float phase) {
        Pose p = Tuck();
        if (magnet) MagnetArm(p);
        p[Hips].x = 360 * phase;
        p.lift = {0, 0.1f, 0};
        return p;
    });
}

ClipPtr SkisJump(const char* name, bool grab, bool magnet) {
    Pose low = RidePose(0);
    low.lift.y = 0.12f;
    low.Set(LUL, -60).Set(LLL, 90).Set(LUR, -55).Set(LLR, 85);
    // The air pose is keyed at both 0.35 and 1.1 s, so the body stays folded between them and only
    // then opens up to the ride pose.
    Pose air = RidePose(0.25f);
    air.Set(LUL, -70).Set(LLL, 105).Set(LUR, -66).Set(LLR, 100).Set(Spine, 34);
    if (grab) air.Set(AUL, 10, 0, 20).Set(ALL, -40).Set(HL, 0);
    // The magnet arm goes on after the grab, so it has the last word on any angle both of them
    // set.
    if (magnet) {
        MagnetArm(low);
        MagnetArm(air);
    }
    return Posed(name, 1.6f, WrapMode::once, {{0.0f, low}, {0.35f, air}, {1.1f, air}, {1.6f, RidePose(0)}});
}

//-----------------------------------------------------------------------------
// [SECTION] Ground moves
//-----------------------------------------------------------------------------

ClipPtr LaneClip(const char* name, float lean, const std::function<Pose(float)>& base) {
    // The clip lasts 0.5 s and a runNormal cycle 0.66 s; 0.5 / 0.66 is about 0.76, so the legs
    // keep their normal cadence during the lane change. Change either length and this factor has
    // to follow.
    return Sampled(name, 0.5f, WrapMode::once, 10, [lean, base](float phase) {
        // The first term spreads a doubled lean over the whole clip; the second takes a single
        // lean off again during the second half. Both scale with lean, so flipping its sign
        // mirrors the tilt.
        return Leaned(base(phase * 0.76f), lean * Bump(phase, 0, 1) * 2 - lean * Bump(phase, 0.5f, 1));
    });
}

ClipPtr RollClip() {
    Pose ball = Tuck();
    ball.lift = {0, -0.55f, 0};
    ball.Set(Spine, 48).Set(AUL, -30, 0, -8).Set(ALL, -100).Set(AUR, -30, 0, 8).Set(ALR, -100);
    Pose start = Crouch();
    start.lift = {0, -0.35f, 0};
    Pose mid = ball;
    // The roll is keyed half way, at 180, to spread the turn evenly: 180 degrees in 0.23 s, then
    // 180 in 0.21 s. The closing crouch stays at 360, since going back to 0 would roll the body
    // backwards as it gets up.
    mid[Hips].x = 180;
    mid.lift = {0, -0.5f, 0};
    Pose rolled = ball;
    rolled[Hips].x = 360;
    Pose up = Crouch();
    up[Hips].x = 360;
    up.lift = {0, -0.2f, 0};
    return Posed("rollNormal", 0.75f, WrapMode::once,
                 {{0.0f, start}, {0.12f, ball}, {0.35f, mid}, {0.56f, rolled}, {0.75f, up}});
}

ClipPtr RollSkis() {
    // On the board there is no turn, just a deep squat held from 0.15 to 0.6 s. The head's -30
    // works against the spine's 45, so the face doesn't drop with the back. The length matches
    // rollNormal.
    Pose low = RidePose(0);
    low.Set(LUL, -95).Set(LLL, 125).Set(LUR, -90).Set(LLR, 120).Set(Spine, 45).Set(Head, -30);
    low.lift = {0, -0.2f, 0};
    return Posed("rollSkis", 0.75f, WrapMode::once,
                 {{0.0f, RidePose(0)}, {0.15f, low}, {0.6f, low}, {0.75f, RidePose(0)}});
}

ClipPtr WallClip(const char* name, float lean) {
    Pose ride = Leaned(RidePose(0), lean);
    // Set after the lean, so the spine ends at a pitch of 10 whatever Leaned put there.
    ride.Set(Spine, 10);
    // The sign of the lean picks the arm that is held out: the left one for wallLeftSkis (34), the
    // right one for wallRightSkis (-34). A lean of 0 would also take the right arm.
    if (lean > 0)
        ride.Set(AUL, -20, 0, -95);
    else
        ride.Set(AUR, -20, 0, 95);
    return Posed(name, 0.8f, WrapMode::once,
                 {{0.0f, RidePose(0)}, {0.2f, ride}, {0.6f, ride}, {0.8f, RidePose(0)}});
}

ClipPtr LookBack(const char* name, float turn) {
    return Sampled(name, 0.9f, WrapMode::once, 14, [turn](float phase) {
        // 0.9 s over the 0.66 s run cycle is about 1.36, so the legs keep running in time under
        // the turned head. The phase passes 1 here, so RunPose has to accept values beyond one
        // cycle.
        Pose p = RunPose(phase * 1.36f);
        const float k = Bump(phase, 0.05f, 0.95f);
        // The turn is added to the run pose's own angles, not put in their place, so the running
        // sway survives. With turn 75 and k at 1, the head gets 75 degrees and the chest 22.5.
        p[Head].y += turn * k;
        p[Chest].y += turn * 0.3f * k;
        return p;
    });
}

} // namespace

namespace clips_scenes {
/// The crash, menu, balloon and chaser clips (CharacterClips_Scenes.cpp).
void AddSceneClips(const std::function<void(poses::ClipPtr)>& add);
} // namespace clips_scenes

//-----------------------------------------------------------------------------
// [SECTION] Library
//-----------------------------------------------------------------------------

void ClipLibrary::Add(std::shared_ptr<AnimationClip> clip) {
    // Names aren't checked for duplicates. Find returns the first match, so a second clip with the
    // same name could be reached only through all().
    clips_.push_back(std::move(clip));
}

ClipLibrary::ClipLibrary() {
    const RunStyle run;
    Add(Sampled("runNormal", 0.66f, WrapMode::loop, 12, [run](float t) { return RunPose(t, run); }));
    Add(Sampled("runMagnet", 0.66f, WrapMode::loop, 12,
                [run](float t) { return WithMagnet(RunPose(t, run)); }));
    RunStyle robot;
    robot.knee = 35;
    robot.elbow = -20;
    robot.arm = 50;
    robot.bob = 0.13f;
    robot.lean = 4;
    Add(Sampled("runRobot", 0.6f, WrapMode::loop, 12, [robot](float t) { return RunPose(t, robot); }));
    Add(Sampled("runSkis", 1.2f, WrapMode::loop, 8, RidePose));
    Add(Sampled("runSkisMagnet", 1.2f, WrapMode::loop, 8, [](float t) { return WithMagnet(RidePose(t)); }));
    Add(Sampled("runRocket", 0.8f, WrapMode::loop, 8, RocketPose));
    Add(Sampled("runRocketMagnet", 0.8f, WrapMode::loop, 8,
                [](float t) { return WithMagnet(RocketPose(t)); }));
    Add(Sampled("runCable", 1.0f, WrapMode::loop, 8, BikePose));
    Add(Sampled("runCableMagnet", 1.0f, WrapMode::loop, 8, [](float t) { return WithMagnet(BikePose(t)); }));
    Pose star = Stretch();
    ArmsOut(star, 125);
    star.Set(LUL, -10, 0, -22).Set(LUR, -10, 0, 22);
    Add(Posed("runJumper", 0.9f, WrapMode::once,
              {{0.0f, Crouch()}, {0.2f, Stretch()}, {0.6f, star}, {0.9f, star}}));

    Add(JumpClip("jumpTuck", false, false));
    Add(JumpClip("jumpSpin", true, false));
    Add(JumpClip("jumpMagnet", false, true));
    Add(FlipClip("jumpFlip", false));
    Add(FlipClip("jumpFlipMagnet", true));
    Add(SkisJump("jumpSkis", false, false));
    Add(SkisJump("jumpSkisGrab", true, false));
    Add(SkisJump("jumpSkisMagnet", false, true));
    Pose spring = Stretch();
    spring.Set(LUL, 0).Set(LLL, 0).Set(LUR, 0).Set(LLR, 0).Set(ALL, 0).Set(ALR, 0);
    Pose springTop = spring;
    springTop[Model].z = 12;
    // The order of the copies matters: springDown is taken from springTop after the arms are out,
    // so both share them and differ only in the side tilt, 12 against -12.
    ArmsOut(springTop, 90);
    Pose springDown = springTop;
    springDown[Model].z = -12;
    Add(Posed("jumpSpring", 1.6f, WrapMode::once,
              {{0.0f, Crouch()}, {0.18f, spring}, {0.7f, springTop}, {1.2f, springDown}, {1.6f, Opening()}}));

    Add(Sampled("fallNormal", 0.6f, WrapMode::once, 6, Flail));
    Add(Sampled("fallMagnet", 0.6f, WrapMode::once, 6, [](float t) { return WithMagnet(Flail(t)); }));
    Pose fallBoard = RidePose(0);
    ArmsOut(fallBoard, 70, -20);
    Add(Posed("fallSkis", 0.5f, WrapMode::once, {{0.0f, RidePose(0)}, {0.5f, fallBoard}}));
    Add(Posed("fallSkisMagnet", 0.5f, WrapMode::once,
              {{0.0f, WithMagnet(RidePose(0))}, {0.5f, WithMagnet(fallBoard)}}));

    auto runBase = [run](float t) { return RunPose(t, run); };
    // A positive lean goes with the left clips and a negative one with the right. Its size depends
    // on the ride: 14 on foot, 18 on the cable, 22 on the board, 28 with the rocket.
    Add(LaneClip("moveLeft", 14, runBase));
    Add(LaneClip("moveRight", -14, runBase));
    Add(LaneClip("moveLeftMagnet", 14, [run](float t) { return WithMagnet(RunPose(t, run)); }));
    Add(LaneClip("moveRightMagnet", -14, [run](float t) { return WithMagnet(RunPose(t, run)); }));
    Add(LaneClip("moveSkisLeft", 22, RidePose));
    Add(LaneClip("moveSkisRight", -22, RidePose));
    Add(LaneClip("moveRocketLeft", 28, RocketPose));
    Add(LaneClip("moveRocketRight", -28, RocketPose));
    Add(LaneClip("moveCableLeft", 18, BikePose));
    Add(LaneClip("moveCableRight", -18, BikePose));
    Add(WallClip("wallLeftSkis", 34));
    Add(WallClip("wallRightSkis", -34));
    Add(RollClip());
    Add(RollSkis());
    Add(LookBack("lookBackLeft", -75));
    Add(LookBack("lookBackRight", 75));
    Pose hop = Crouch();
    hop.lift = {0, 0.55f, 0};
    Add(Posed("callSkis", 0.45f, WrapMode::once, {{0.0f, Crouch()}, {0.2f, hop}, {0.45f, RidePose(0)}}));

    // The scene clips join last, so a movement clip wins if a name is used twice. The callback
    // captures this, which is fine because it is called only before the constructor returns.
    clips_scenes::AddSceneClips([this](ClipPtr c) { Add(std::move(c)); });
}

const ClipLibrary& ClipLibrary::Get() {
    // Built on the first call and shared by later ones; C++ makes this initialisation happen once
    // even if several threads arrive together.
    static const ClipLibrary library;
    return library;
}

AnimClip ClipLibrary::Find(std::string_view name) const {
    // A linear search by exact name. An unknown name gives null, so callers have to check the
    // result.
    for (const AnimClip& c : clips_)
        if (c->name == name) return c;
    return nullptr;
}

} // namespace game
