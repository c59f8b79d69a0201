// The chaser: runs behind the runner repeating its moves a few physics steps later, comes close
// after a stumble, drops back after a while, and catches the runner on a second stumble.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/runner/HeroController.h"
#include "game/runner/StatusHero.h"

namespace game {

class EnemyController : public engine::Behaviour<EnemyController> {
public:
    engine::Ref<engine::Animation> aniEnemy; ///< the clip player; found on the object when empty
    AnimClip aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart;
    float numEditSpeed = 0.75f; ///< base playback rate
    float aniCrossFade = 0.15f; ///< seconds over which each clip blends in from the pose before it
    StatusHero mesRunAniNow = StatusHero::run; ///< the state whose clip should play
    StatusHero mesRunAniOld = StatusHero::run; ///< the state whose clip last played
    engine::Vec3 detalPoint;                   ///< runner minus chaser at the run start
    int timeDelayFollow = 10;                  ///< length of the trail, physics steps
    bool playAudio = true;                     ///< the sirens on level changes
    std::vector<engine::Vec3> stepHero;        ///< the trail of runner positions
    std::vector<StatusHero> aniHero;           ///< and of its states
    int speedMoveNearFar = 15;                 ///< near/far move speed, times the game speed
    float pointZNear = -6, pointZFar = -30, pointX = 0;
    int oldDistanceEnemy = 1; ///< the level last acted on
    bool mesMoveNearFar = false;
    bool overGame = false; ///< the end-of-run reaction has played
    engine::Ref<HeroController> myHero;
    engine::Vec3 pointNewEnemy; ///< current follow target
    float speedMove = 1, pointFinalMove = 1;
    int sightCheckMove = 1;

    static void DeclareOps(engine::OpTable& ops);

    /// Run start and revive: a fresh trail, the level's point, the run loop (unless `firstStart`).
    void ReStart(bool firstStart);
    /// To the near or far point of the current level (with `newPointX`, at `pointX` across).
    void SetNearFarPoint(bool newPointX);
    void ShowMesh();
    void HideMesh();
    /// Plays a clip looping for the menu pages; returns its length in seconds at that rate.
    float CallAniMenu(const AnimClip& aniClip, float speedAni);
    void CallAniNew(const AnimClip& aniClip, StatusHero state, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);

    /// The chaser of the current scene, or null.
    static EnemyController* Find();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    bool Paused() const;
    void PlayStateClip(StatusHero state);
};

} // namespace game
