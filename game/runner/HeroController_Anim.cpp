// Clip playback, and the return to the running pose when a one-shot clip has ended.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "game/flow/RunFlow.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"

namespace game {

namespace {
engine::AnimationState* PrepareState(engine::Animation* player, const AnimClip& clip) {
    if (!player || !clip) return nullptr;
    engine::AnimationState* state = player->GetState(clip->name);
    if (!state) {
        // A clip the model was not built with joins its player the first time it is asked for.
        player->AddClip(clip);
        state = player->GetState(clip->name);
    }
    return state;
}
} // namespace

const AnimClip& HeroController::PickClip(const AnimClipList& list) const {
    static const AnimClip none;
    if (list.empty()) return none;
    return list[static_cast<size_t>(engine::GetRandom().Range(0, static_cast<int>(list.size())))];
}

void HeroController::CallAniNew(const AnimClip& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore,
                                float speedAdd, float maxSpeed) {
    engine::Animation* player = aniHero.Get();
    engine::AnimationState* state = PrepareState(player, aniClip);
    if (!state) return;
    mesAniRunNow = typeAni;
    float rate = numSpeedAni * speedMore + speedAdd;
    if (maxSpeed != -1 && rate > maxSpeed) rate = maxSpeed;
    state->speed = rate;
    state->time = 0;
    state->wrapMode = loopAni ? engine::WrapMode::loop : engine::WrapMode::once;
    // Every clip takes over from the pose the body is in, so a lane change, a landing or a crash
    // never snaps through the rest pose.
    player->CrossFade(aniClip->name, aniCrossFade);
}

float HeroController::CallAniMenu(const AnimClip& aniClip, float speedAni, bool loopAni) {
    engine::Animation* player = aniHero.Get();
    engine::AnimationState* state = PrepareState(player, aniClip);
    if (!state) return 0;
    state->speed = speedAni;
    state->time = 0;
    state->wrapMode = loopAni ? engine::WrapMode::loop : engine::WrapMode::once;
    player->CrossFade(aniClip->name, aniCrossFade * 1.5f);
    return speedAni != 0 ? aniClip->length() / speedAni : 0;
}

void HeroController::LateUpdate() {
    if (squashTime_ < 0) return;
    if (!modelBone_)
        if (engine::Transform* bone = transform().Find("Model")) modelBone_ = bone->gameObject();
    engine::GameObject* model = modelBone_.Get();
    squashTime_ += engine::GetTime().deltaTime;
    const float length = std::max(landSquashSeconds, 0.01f);
    if (!model || squashTime_ >= length) {
        if (model) model->transform().SetLocalScale(engine::Vec3::One());
        squashTime_ = -1;
        return;
    }
    // Down quickly and back up more slowly; the feet stay on the ground, the body spreads as it
    // shortens.
    const float t = squashTime_ / length;
    const float squash = landSquash * std::sin(3.1415927f * std::sqrt(t));
    model->transform().SetLocalScale({1 + squash * 0.6f, 1 - squash, 1 + squash * 0.6f});
}

void HeroController::PlayRunLoop(TypeAniRun style) {
    const AnimClip* clip = nullptr;
    switch (style) {
    case TypeAniRun::runNormal:
        clip = &aniRunNormal;
        break;
    case TypeAniRun::runMagnet:
        clip = &aniRunMagnet;
        break;
    case TypeAniRun::runSkis:
        clip = &aniRunSkis;
        break;
    case TypeAniRun::runSkisMagnet:
        clip = &aniRunSkisMagnet;
        break;
    case TypeAniRun::runRocket:
        clip = &aniRunRocket;
        break;
    case TypeAniRun::runRocketMagnet:
        clip = &aniRunRocketMagnet;
        break;
    case TypeAniRun::runCable:
        clip = &aniRunCable;
        break;
    case TypeAniRun::runCableMagnet:
        clip = &aniRunCableMagnet;
        break;
    case TypeAniRun::runJumper:
        clip = &aniRunJumper;
        break;
    default:
        return;
    }
    if (style == TypeAniRun::runSkis || style == TypeAniRun::runSkisMagnet)
        if (engine::GameObject* spare = skisHide.Get()) spare->SetActive(true);
    CallAniNew(*clip, style, true, 1, Modules.moreSpeedAni, Modules.maxSpeedAni);
}

void HeroController::ReturnRunStep() {
    const engine::Animation* player = aniHero.Get();
    const bool playing = player && player->isPlaying();
    if (playing) return;
    if (Modules.statusGame == StatusGame::flyScene) {
        if (mesAniRunNow == TypeAniRun::balloonDown) {
            SetReturnRunBasic(true);
            RunFlow::Enter(RunTransition::play);
        } else if (mesAniRunNow == TypeAniRun::balloonUp) {
            CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1, 0, Modules.maxSpeedAni);
            mesAniRunNow = TypeAniRun::balloonDriver;
            FlyBalloon();
        }
    } else if (Modules.statusGame == StatusGame::over && statusHero == StatusHero::fallB) {
        ShowPanelCrack();
    } else if (Modules.statusGame == StatusGame::play && !IsRunLoop(mesAniRunNow)) {
        SetReturnRunBasic(true);
    }
}

void HeroController::SetReturnRunBasic(bool autoReturn) {
    if (ResetDown(true, true) || overBonusRoad) return;
    // Jumps and falls end only by landing.
    if (autoReturn && IsAirborneClip(mesAniRunNow)) return;
    if (mesAniRunNow == TypeAniRun::callSkis) {
        if (typeAniRun == TypeAniRun::runSkisMagnet)
            CallAniNew(aniRunSkisMagnet, TypeAniRun::runSkisMagnet, true, 1, Modules.moreSpeedAni,
                       Modules.maxSpeedAni);
        else if (typeAniRun == TypeAniRun::runSkis)
            CallAniNew(aniRunSkis, TypeAniRun::runSkis, true, 1, Modules.moreSpeedAni, Modules.maxSpeedAni);
        RemoveSpeedSlow();
        statusHero = StatusHero::run;
        return;
    }
    PlayRunLoop(typeAniRun);
    statusHero = StatusHero::run;
    AutoControlLast();
}

void HeroController::ShowPanelCrack() {
    engine::GameObject* panel = Modules.panelCrackGlass.Get();
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    Modules.PlayAudioClipFree(Modules.audioBrokenGlass, false);
    ResetCameraFollow();
}

} // namespace game
