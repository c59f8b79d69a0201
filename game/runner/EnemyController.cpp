// The chaser's trail, its near and far points, and its clips.
#include "game/runner/EnemyController.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "game/state/Modules.h"

namespace game {

// Moves and animates the chaser from a delayed record of the runner. FixedUpdate appends the
// runner's position and state to two parallel queues and takes the oldest pair off as follow
// target and wanted state; Update eases the chaser towards that target and plays the matching
// clip. The distance along z is separate: a change of Modules.distanceEnemy starts a move to the
// near or far point, which also shows or hides the model. ReStart has to come before the chase,
// because it empties the queues, finds the runner's controller and measures the offset the target
// is built from.
void EnemyController::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, EnemyController, ReStart);
    ENGINE_OP(ops, EnemyController, SetNearFarPoint);
    ENGINE_OP(ops, EnemyController, ShowMesh);
    ENGINE_OP(ops, EnemyController, HideMesh);
}

EnemyController* EnemyController::Find() {
    return engine::Engine::Current().FindObjectOfType<EnemyController>();
}

void EnemyController::Awake() {
    if (!aniEnemy) aniEnemy = gameObject()->GetComponentInChildren<engine::Animation>(true);
    // The trail never holds more than its length plus one: room for it once, none per step.
    stepHero.reserve(static_cast<size_t>(std::max(timeDelayFollow, 0)) + 2);
    // With a length of 10 each queue gets room for 12 entries. A negative length is raised to 0
    // first, as the cast would turn it into a huge size.
    aniHero.reserve(static_cast<size_t>(std::max(timeDelayFollow, 0)) + 2);
    // Bound to the bones now rather than on each clip's first play in the run.
    if (engine::Animation* player = aniEnemy.Get()) {
        for (const AnimClip* c : {&aniRun, &aniJump, &aniFall, &aniStan, &aniAttack, &aniIdleStart}) {
            if (!*c) continue;
            if (!player->GetState((*c)->name)) player->AddClip(*c);
            if (player->Play((*c)->name)) player->Sample();
        }
        player->Stop();
    }
}

void EnemyController::Start() {
    CallAniMenu(aniIdleStart, numEditSpeed);
}

void EnemyController::ReStart(bool firstStart) {
    overGame = false;
    stepHero.clear();
    aniHero.clear();
    // Comes before the offset is measured, since it moves the chaser. The runner must already
    // stand at its start point too: an offset taken from an outer lane would shift the whole chase
    // sideways.
    SetNearFarPoint(true);
    engine::GameObject* runner = Modules.mainCharacter.Get();
    myHero = runner ? runner->GetComponent<HeroController>() : nullptr;
    if (runner) detalPoint = runner->transform().position() - transform().position();
    if (!firstStart) {
        CallAniNew(aniRun, StatusHero::run, true, 1, Modules.moreSpeedAni, Modules.maxSpeedAni);
    }
}

void EnemyController::SetNearFarPoint(bool newPointX) {
    const engine::GameObject* runner = Modules.mainCharacter.Get();
    const engine::Vec3 here = transform().position();
    const float y = runner ? runner->transform().position().y : here.y;
    // Levels 0 and 1 take the near point and 2 the far one, the same split that decides below
    // whether the model shows.
    const engine::Vec3 p{newPointX ? pointX : here.x, y, Modules.distanceEnemy > 1 ? pointZFar : pointZNear};
    transform().SetPosition(p);
    pointNewEnemy = p;
    if (Modules.distanceEnemy < 2)
        ShowMesh();
    else
        HideMesh();
}

void EnemyController::ShowMesh() {
    if (Modules.useBonus) return;
    for (engine::Transform* child : transform().children()) child->gameObject()->SetActive(true);
}

void EnemyController::HideMesh() {
    for (engine::Transform* child : transform().children()) child->gameObject()->SetActive(false);
}

float EnemyController::CallAniMenu(const AnimClip& aniClip, float speedAni) {
    engine::Animation* player = aniEnemy.Get();
    if (!player || !aniClip) return 0;
    engine::AnimationState* state = player->GetState(aniClip->name);
    if (!state) {
        player->AddClip(aniClip);
        state = player->GetState(aniClip->name);
    }
    if (!state) return 0;
    state->speed = speedAni;
    state->time = 0;
    state->wrapMode = engine::WrapMode::loop;
    player->CrossFade(aniClip->name, aniCrossFade);
    // A clip of 3 s at rate 0.75 lasts 4 s. Rate 0 gives 0 instead of a division by zero.
    return speedAni != 0 ? aniClip->length() / speedAni : 0;
}

void EnemyController::CallAniNew(const AnimClip& aniClip, StatusHero state, bool loopAni, float speedMore,
                                 float speedAdd, float maxSpeed) {
    engine::Animation* player = aniEnemy.Get();
    if (!player || !aniClip) return;
    engine::AnimationState* s = player->GetState(aniClip->name);
    if (!s) {
        player->AddClip(aniClip);
        s = player->GetState(aniClip->name);
    }
    if (!s) return;
    // Set only once the clip's state exists, so a missing clip leaves the wanted state alone.
    mesRunAniNow = state;
    // With base rate 0.75, factor 1 and 0.5 added, the clip runs at 1.25; a maxSpeed of 1 brings
    // that down to 1, while -1 leaves it uncapped.
    float rate = numEditSpeed * speedMore + speedAdd;
    if (maxSpeed != -1 && rate > maxSpeed) rate = maxSpeed;
    s->speed = rate;
    s->time = 0;
    s->wrapMode = loopAni ? engine::WrapMode::loop : engine::WrapMode::once;
    player->CrossFade(aniClip->name, aniCrossFade);
}

// The over and stop states do not count as paused, so the chaser can still close in and play its
// end clip after the run.
bool EnemyController::Paused() const {
    const StatusGame s = Modules.statusGame;
    return engine::GetTime().timeScale == 0 || s == StatusGame::menu || s == StatusGame::start ||
           s == StatusGame::pause;
}

void EnemyController::FixedUpdate() {
    if (Paused()) return;
    const engine::GameObject* runner = Modules.mainCharacter.Get();
    const HeroController* hero = myHero.Get();
    if (!runner) return;
    stepHero.push_back(runner->transform().position());
    aniHero.push_back(hero ? hero->statusHero : StatusHero::run);
    // With a length of 10, the first nine steps only record. The tenth uses the oldest entry and
    // removes it, so from then on the target is where the runner was nine steps earlier.
    if (static_cast<int>(stepHero.size()) < timeDelayFollow) return;
    const engine::Vec3 p = stepHero.front() - detalPoint;
    // After the run has ended the chaser comes up to the lane the runner ran in, keeping its own
    // side of the runner: straight behind it, it would stand between the camera and the runner.
    const float x =
        Modules.statusGame == StatusGame::over && hero ? hero->oldPointBefore.x - detalPoint.x : p.x;
    pointNewEnemy = {x, p.y, transform().position().z};
    mesRunAniNow = aniHero.front();
    stepHero.erase(stepHero.begin());
    aniHero.erase(aniHero.begin());
}

void EnemyController::PlayStateClip(StatusHero state) {
    switch (state) {
    case StatusHero::fall:
        CallAniNew(aniFall, StatusHero::fall, false, 1, 0, -1);
        break;
    case StatusHero::jump:
        CallAniNew(aniJump, StatusHero::jump, false, 1, 0, -1);
        break;
    case StatusHero::run:
        CallAniNew(aniRun, StatusHero::run, true, 1, Modules.moreSpeedAni, Modules.maxSpeedAni);
        break;
    // The end-of-run states have no clip here; Update plays those itself, once per run.
    default:
        break;
    }
}

void EnemyController::Update() {
    if (Paused()) return;
    const StatusGame status = Modules.statusGame;
    const HeroController* hero = myHero.Get();

    // The latch closes only when one of the three states below is found, so if the game status
    // changes before the runner's state does, a later frame still reacts.
    if ((status == StatusGame::over || status == StatusGame::stop) && !overGame && hero) {
        switch (hero->statusHero) {
        case StatusHero::fallC:
            CallAniNew(aniAttack, StatusHero::fallC, false, 1, 0, -1);
            overGame = true;
            break;
        case StatusHero::fallB:
            CallAniNew(aniStan, StatusHero::fallB, false, 1, 0, -1);
            overGame = true;
            break;
        case StatusHero::fallA:
            CallAniNew(aniStan, StatusHero::fallA, false, 1, 0, -1);
            overGame = true;
            break;
        default:
            break;
        }
    }

    // Level 0 is passed over without being recorded, so going from 1 to 0 and back to 1 starts no
    // move and no sound.
    if (Modules.distanceEnemy != oldDistanceEnemy && Modules.distanceEnemy != 0) {
        oldDistanceEnemy = Modules.distanceEnemy;
        speedMove = Modules.speedGame * static_cast<float>(speedMoveNearFar);
        if (Modules.distanceEnemy == 2) {
            if (playAudio) Modules.PlayAudioClipFree(Modules.audioPoFar, false);
            pointFinalMove = pointZFar;
            sightCheckMove = -1;
        } else {
            if (playAudio) Modules.PlayAudioClipFree(Modules.audioPoNear, false);
            pointFinalMove = pointZNear;
            sightCheckMove = 1;
            ShowMesh();
        }
        mesMoveNearFar = true;
    }

    const float dt = engine::GetTime().deltaTime;
    if (mesMoveNearFar) {
        const engine::Vec3 p = transform().position();
        const engine::Vec3 target{p.x, p.y, pointFinalMove};
        transform().SetPosition(engine::Vec3::MoveTowards(p, target, speedMove * dt));
        // The sign makes the remaining way positive in both directions: dropping back at z -20 it
        // is (-30 + 20) × -1 = 10, and at -30 it is 0 and the move ends. The model is hidden only
        // then, so it stays visible while it falls behind.
        if ((pointFinalMove - transform().position().z) * static_cast<float>(sightCheckMove) <= 0) {
            mesMoveNearFar = false;
            if (sightCheckMove < 0) HideMesh();
        }
    }

    const engine::Vec3 p = transform().position();
    // Only x and y follow the trail, because z belongs to the near/far move above. A frame of 0.02
    // s covers 0.4 of the remaining gap.
    transform().SetPosition(engine::Vec3::Lerp(p, {pointNewEnemy.x, pointNewEnemy.y, p.z}, dt * 20.0f));

    if (status == StatusGame::play && mesRunAniNow != mesRunAniOld) {
        PlayStateClip(mesRunAniNow);
        mesRunAniOld = mesRunAniNow;
    }
    const engine::Animation* player = aniEnemy.Get();
    // A clip that has run out is started again while its state lasts, so a long jump does not
    // leave the chaser without a clip. The fall is excepted and plays once.
    if (status != StatusGame::over && player && !player->isPlaying() && mesRunAniNow != StatusHero::fall)
        PlayStateClip(mesRunAniNow);
}

} // namespace game
