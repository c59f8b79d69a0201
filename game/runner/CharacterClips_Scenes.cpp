// The clips around the running: crashes, the menu poses, the balloon, the robot's extras, the
// chaser's clips, the police car's lights, and the camera rig's menu-to-run state machine.
//
// [SECTION] Crashes   [SECTION] Menu and balloon   [SECTION] Chaser and car   [SECTION] Camera
#include <cmath>
#include <functional>

#include "engine/anim/AnimatorController.h"
#include "game/runner/CameraController.h"
#include "game/runner/CharacterClips.h"
#include "game/runner/CharacterPoses.h"

namespace game {

using engine::WrapMode;
using namespace poses;

namespace {

//-----------------------------------------------------------------------------
// [SECTION] Crashes
//-----------------------------------------------------------------------------

/// Flat on the ground after a fall: the arms thrown loose above the head (one further than the
/// other, elbows bent), one knee drawn up, never held out straight.
Pose Lying(float pitch) {
    Pose p;
    p[Model].x = pitch;
    p.lift = {0, 0.22f, 0};
    p.Set(AUL, -150, 0, -28).Set(ALL, -35).Set(AUR, -118, 0, 34).Set(ALR, -55);
    // The head angle depends on which way the body fell: pitch -90 gives -10, pitch 90 gives 20. A
    // pitch of 0 counts as a forward fall.
    p.Set(LUL, -28, 0, -8).Set(LLL, 48).Set(LUR, -4, 0, 10).Set(LLR, 10).Set(Head, pitch < 0 ? -10 : 20);
    return p;
}

/// The fall's impact: the body bounces a hand's breadth off the ground and settles.
Pose Bounced(float pitch) {
    // Scaling by 0.9 keeps the sign, so Lying still picks the right head angle: -90 becomes -81
    // and the head goes from -10 to -22. The lift of 0.5 replaces Lying's 0.22, a hop of 0.28.
    Pose p = Lying(pitch * 0.9f);
    p.lift = {0, 0.5f, 0};
    p[Head].x += pitch < 0 ? -12 : 12;
    return p;
}

void AddCrashes(const std::function<void(ClipPtr)>& add) {
    Pose recoil;
    recoil.Set(Spine, -18)
        .Set(Head, -25)
        .Set(AUL, -50, 0, -20)
        .Set(AUR, -50, 0, 20)
        .Set(LUL, -20)
        .Set(LLL, 20);
    Pose tipping = Lying(-35);
    // The half-fallen pose needs less lift than the flat one, so Lying's 0.22 is replaced by 0.05
    // while the body is still tipping.
    tipping.lift = {0, 0.05f, 0};
    // After the bounce at 0.62 s the same lying pose is keyed at 0.78 and 1.1 s, which keeps the
    // body still until the clip ends.
    add(Posed("dieFront", 1.1f, WrapMode::once,
              {{0.0f, recoil},
               {0.2f, tipping},
               {0.5f, Lying(-90)},
               {0.62f, Bounced(-90)},
               {0.78f, Lying(-90)},
               {1.1f, Lying(-90)}}));

    Pose stumble;
    stumble.Set(Spine, 30).Set(Head, 10).Set(AUL, -70, 0, -10).Set(AUR, -70, 0, 10).Set(LUL, 20).Set(LLL, 40);
    Pose forward = Lying(40);
    forward.lift = {0, 0.05f, 0};
    // The same course as dieFront with the pitch positive, so the body goes down the other way;
    // each key after the first comes 0.04 to 0.05 s later.
    add(Posed("dieBack", 1.1f, WrapMode::once,
              {{0.0f, stumble},
               {0.25f, forward},
               {0.55f, Lying(90)},
               {0.67f, Bounced(90)},
               {0.82f, Lying(90)},
               {1.1f, Lying(90)}}));

    Pose spin = recoil;
    // The turn carries on in one direction, 120 degrees by 0.3 s and 210 by 0.7 s, so it slows
    // down as the body sits. The dizzy pose is copied from sat and keeps the 210; a smaller value
    // would turn the body back.
    spin[Model] = {0, 120, 12};
    Pose sat;
    sat[Model].y = 210;
    sat.Set(LUL, -88, 0, -10).Set(LLL, 25).Set(LUR, -80, 0, 10).Set(LLR, 35).Set(Spine, -14).Set(Head, 15);
    sat.Set(AUL, 35, 0, -20).Set(ALL, -10).Set(AUR, 35, 0, 20).Set(ALR, -10);
    sat.lift = {0, -0.48f, 0};
    Pose dizzy = sat;
    dizzy[Head] = {15, 0, 14};
    add(Posed("dieBackScene", 1.4f, WrapMode::once,
              {{0.0f, recoil}, {0.3f, spin}, {0.7f, sat}, {1.0f, dizzy}, {1.4f, sat}}));

    Pose hands;
    hands.Set(AUL, -165, 0, -18).Set(ALL, -20).Set(AUR, -165, 0, 18).Set(ALR, -20).Set(Head, -5);
    Pose kneel = hands;
    // Copied from hands, so the arms stay up while the body sinks to its knees; the head angle is
    // replaced along with the legs and spine.
    kneel.Set(LUL, 0).Set(LLL, 92).Set(FL, 10).Set(LUR, -85).Set(LLR, 90).Set(Spine, 12).Set(Head, 20);
    kneel.lift = {0, -0.42f, 0};
    add(Posed("dieCatch", 1.2f, WrapMode::once,
              {{0.0f, Pose()}, {0.25f, hands}, {0.7f, kneel}, {1.2f, kneel}}));
}

//-----------------------------------------------------------------------------
// [SECTION] Menu and balloon
//-----------------------------------------------------------------------------

void AddMenu(const std::function<void(ClipPtr)>& add) {
    add(Sampled("idleMenu", 2.4f, WrapMode::loop, 8, [](float t) {
        // One loop is one full sine wave, so each swaying angle is back at its start value when
        // the clip wraps. The head's pitch cancels the chest's, 2 against -2, which keeps the gaze
        // level.
        const float a = t * kTau;
        Pose p;
        p.Set(Chest, 2 * std::sin(a)).Set(Head, -2 * std::sin(a), 12 * std::sin(a));
        p.Set(AUL, 0, 0, -6 - 2 * std::sin(a))
            .Set(AUR, 0, 0, 6 + 2 * std::sin(a))
            .Set(ALL, -10)
            .Set(ALR, -10);
        p.lift = {0, 0.01f * std::sin(a), 0};
        return p;
    }));
    add(Sampled("actionMenu", 1.6f, WrapMode::loop, 16, [](float t) {
        // The absolute value turns two sine waves into four dips per loop, one every 0.4 s, while
        // the arms swing just once. At t = 0.25 the left upper arm is at -5 and the right at -65.
        const float a = t * kTau, bounce = std::fabs(std::sin(2 * a));
        Pose p;
        p.Set(LUL, -14 * bounce).Set(LLL, 26 * bounce).Set(LUR, -14 * bounce).Set(LLR, 26 * bounce);
        p.Set(AUL, -35 + 30 * std::sin(a), 0, -14)
            .Set(ALL, -95)
            .Set(AUR, -35 - 30 * std::sin(a), 0, 14)
            .Set(ALR, -95);
        p.Set(Chest, 4, 14 * std::sin(a)).Set(Head, -4, -8 * std::sin(a));
        p.lift = {0, -0.08f * bounce + 0.04f, 0};
        return p;
    }));
    Pose look;
    // The yaw is shared out along the spine, 10 + 38 + 110, about 158 degrees in all, so no single
    // joint has to make the whole look over the shoulder.
    look.Set(Head, -6, 110).Set(Chest, 0, 38).Set(Spine, 0, 10);
    Pose startled = Stretch();
    ArmsOut(startled, 150);
    startled.Set(LUL, -30).Set(LLL, 60).Set(Head, -10, 60);
    startled.lift = {0, 0.35f, 0};
    Pose ready = Crouch();
    ready.Set(AUL, 45, 0, -10).Set(AUR, -50, 0, 10);
    add(Posed(
        "ohNoMenu", 1.4f, WrapMode::once,
        {{0.0f, Pose()}, {0.3f, look}, {0.55f, look}, {0.8f, startled}, {1.05f, Crouch()}, {1.4f, ready}}));

    add(Sampled("actionRobot", 1.6f, WrapMode::loop, 16, [](float t) {
        const float a = t * kTau, step = std::sin(2 * a);
        Pose p;
        p.Set(AUL, -90 + 50 * std::sin(a), 0, -10)
            .Set(ALL, -90)
            .Set(AUR, -90 - 50 * std::sin(a), 0, 10)
            .Set(ALR, -90);
        // The sign of step chooses the leg: max holds the other one at 0. At t = 1/8 step is 1, so
        // the left leg has -25 and 40 and the right stays straight; each leg steps twice per loop.
        p.Set(LUL, -25 * std::max(0.0f, step)).Set(LLL, 40 * std::max(0.0f, step));
        p.Set(LUR, -25 * std::max(0.0f, -step)).Set(LLR, 40 * std::max(0.0f, -step));
        p.Set(Head, 0, 0, 15 * std::sin(a)).Set(Chest, 0, 20 * std::sin(a));
        return p;
    }));

    // This pose joins the three balloon clips: balloonUp ends on it, balloonDriver sways around it
    // and balloonDown starts from it. A change here shows in all of them.
    Pose hang;
    hang.Set(AUL, -172, 0, -8)
        .Set(ALL, -5)
        .Set(AUR, -172, 0, 8)
        .Set(ALR, -5)
        .Set(LUL, -12)
        .Set(LLL, 20)
        .Set(LUR, 8)
        .Set(LLR, 30);
    hang.lift = {0, 0.1f, 0};
    add(Posed("balloonUp", 1.0f, WrapMode::once, {{0.0f, Crouch()}, {0.3f, Stretch()}, {1.0f, hang}}));
    add(Sampled("balloonDriver", 1.6f, WrapMode::loop, 8, [hang](float t) {
        Pose p = hang;
        const float a = t * kTau;
        p[Model].z = 5 * std::sin(a);
        // The swing replaces the thigh angles of hang. Both are -20 at t = 0, and at t = 0.25 the
        // left is at -5 and the right at -35.
        p[LUL].x = -20 + 15 * std::sin(a);
        p[LUR].x = -20 - 15 * std::sin(a);
        return p;
    }));
    add(Posed("balloonDown", 1.0f, WrapMode::once,
              {{0.0f, hang}, {0.5f, Opening()}, {0.8f, Crouch()}, {1.0f, Pose()}}));
}

//-----------------------------------------------------------------------------
// [SECTION] Chaser and car
//-----------------------------------------------------------------------------

Pose Baton(Pose p) {
    // Overwrites the right arm of whatever pose comes in, so it has to be applied after that pose
    // is built. The pose is a copy; the caller's own stays as it was.
    p.Set(AUR, -55, 0, 12).Set(ALR, -70).Set(HR, 0);
    return p;
}

void AddChaser(const std::function<void(ClipPtr)>& add) {
    RunStyle heavy;
    heavy.stride = 32;
    heavy.knee = 55;
    heavy.bob = 0.09f;
    heavy.lean = 14;
    add(Sampled("guardRun", 0.62f, WrapMode::loop, 12,
                [heavy](float t) { return Baton(RunPose(t, heavy)); }));
    add(Posed("guardJump", 1.2f, WrapMode::once,
              {{0.0f, Baton(Crouch())},
               {0.2f, Baton(Stretch())},
               {0.6f, Baton(Opening())},
               {1.2f, Baton(Opening())}}));
    add(Sampled("guardFall", 0.6f, WrapMode::once, 6, [](float t) { return Baton(Flail(t)); }));
    add(Sampled("guardStun", 1.8f, WrapMode::once, 12, [](float t) {
        // Two sways in 1.8 s, ending upright since the sine is back at 0. The head rolls against
        // the body: 8 degrees one way for the body, 14 the other way for the head.
        const float a = t * kTau * 2;
        Pose p;
        p[Model] = {0, 0, 8 * std::sin(a)};
        p.Set(Head, 12, 0, -14 * std::sin(a)).Set(Spine, 10).Set(AUL, 20, 0, -30).Set(AUR, 20, 0, 30);
        p.Set(LUL, -10, 0, -6).Set(LLL, 15).Set(LUR, -5, 0, 6).Set(LLR, 10);
        return p;
    }));
    // The reach and grab poses go without Baton because both arms have to stretch out and close;
    // the right arm leaves its baton position during the first 0.3 s.
    Pose reach;
    reach.Set(AUL, -95, 0, -12).Set(ALL, -5).Set(AUR, -95, 0, 12).Set(ALR, -5).Set(Spine, 28).Set(Head, -20);
    reach.Set(LUL, -45).Set(LLL, 30).Set(LUR, 20).Set(LLR, 20);
    Pose grab = reach;
    grab.Set(AUL, -70, 0, 10).Set(AUR, -70, 0, -10).Set(ALL, -60).Set(ALR, -60);
    add(Posed("guardAttack", 1.0f, WrapMode::once,
              {{0.0f, Baton(Pose())}, {0.3f, reach}, {0.6f, grab}, {1.0f, grab}}));
    add(Sampled("guardIdle", 2.0f, WrapMode::loop, 8, [](float t) {
        const float a = t * kTau;
        Pose p = Baton(Pose());
        p.Set(AUL, -40, 0, 20).Set(ALL, -100);
        // Comes after Baton and replaces its fixed -70, so the forearm swings between -50 and -90.
        p[ALR].x = -70 + 20 * std::sin(a);
        p.Set(Head, 0, 20 * std::sin(a));
        return p;
    }));

    // Red and blue take turns: 2.5 flashes a second between them, under the limit of three
    // (game/effects/FlashLimit.h).
    ClipPtr lights = Make("policeLights", 0.8f, WrapMode::loop);
    // The key at 0.8 s repeats the one at 0, so the loop wraps without an extra change. Each lamp
    // lights once per 0.8 s, 1.25 times a second; shortening the clip to 0.6 s would bring the
    // pair to about 3.3 flashes, over the limit.
    lights->AddActiveKey("LightRed", 0.0f, true)
        .AddActiveKey("LightRed", 0.4f, false)
        .AddActiveKey("LightRed", 0.8f, true);
    lights->AddActiveKey("LightBlue", 0.0f, false)
        .AddActiveKey("LightBlue", 0.4f, true)
        .AddActiveKey("LightBlue", 0.8f, false);
    add(lights);
}

} // namespace

namespace clips_scenes {
void AddSceneClips(const std::function<void(ClipPtr)>& add) {
    // Each group calls add straight away and none keeps it, so the callback need only live as long
    // as this call.
    AddCrashes(add);
    AddMenu(add);
    AddChaser(add);
}
} // namespace clips_scenes

//-----------------------------------------------------------------------------
// [SECTION] Camera
//-----------------------------------------------------------------------------

std::shared_ptr<const engine::AnimatorController>
ClipLibrary::CameraRig(engine::Vec3 menuPoint, engine::Vec3 menuAngle, engine::Vec3 runPoint,
                       engine::Vec3 runAngle, float seconds) const {
    using engine::KeyInterpolation;
    auto menu = Make("CameraMenu", 1.0f, WrapMode::loop);
    // A single key holds the camera still, and the loop means this state waits for a trigger
    // instead of running out.
    menu->AddPositionKey("", 0, menuPoint).AddEulerKey("", 0, menuAngle);
    auto toRun = Make("CameraMenuToRun", seconds, WrapMode::once);
    // Swing round behind the runner, rising over its shoulder on the way.
    const engine::Vec3 mid = (menuPoint + runPoint) * 0.5f + engine::Vec3{2.5f, 1.5f, 0};
    // With the CameraSpec defaults the middle point is (1.1, 4.5, -0.45) plus the offset, so (3.6,
    // 6, -0.45): further to the side and higher than either end. The length must be above 0, or
    // all three keys would fall on the same time.
    toRun->AddPositionKey("", 0, menuPoint, KeyInterpolation::smooth)
        .AddPositionKey("", seconds * 0.5f, mid, KeyInterpolation::smooth)
        .AddPositionKey("", seconds, runPoint, KeyInterpolation::smooth);
    toRun->AddEulerKey("", 0, menuAngle, KeyInterpolation::smooth)
        .AddEulerKey("", seconds, runAngle, KeyInterpolation::smooth);
    // Placed on the last moment of the move, so the event follows the length if that is changed.
    toRun->AddEvent(seconds, "StartMainGame");
    auto run = Make(CameraController::kStateMenuRun, 1.0f, WrapMode::loop);
    // The same point and angle as the last keys of the move, so the camera doesn't jump when the
    // state changes.
    run->AddPositionKey("", 0, runPoint).AddEulerKey("", 0, runAngle);

    // Each call builds a new controller from the given points. Its clips aren't added to the
    // library, so Find doesn't return them.
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("CameraMenu", menu);
    c->AddState("CameraMenuToRun", toRun);
    c->AddState(CameraController::kStateMenuRun, run);
    c->OnTrigger("CameraMenu", "CameraMenuToRun", "TriPlay");
    c->OnEnd("CameraMenuToRun", CameraController::kStateMenuRun);
    // The reset isn't tied to one source state, so it also works in the middle of the swing, while
    // TriPlay is wired from the menu alone.
    c->OnTrigger("*", "CameraMenu", "TriReset");
    return c;
}

} // namespace game
