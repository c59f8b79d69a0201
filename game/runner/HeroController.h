// The runner: lanes, jumps of every kind, the roll, falling and landing, the bounce-back after a
// side hit, the hand-over between scripted motion and physics, contacts, stumbles and crashes.
// One instance drives the run (`Modules.mainCharacter`); other copies are display models.
//
// The work is split by concern over several sources:
//   HeroController.cpp          lifecycle, per-frame order, run start, display mode, stop
//   HeroController_Move.cpp     lane changes, the move queue, the tutorial steps
//   HeroController_Jump.cpp     jumps, hang and descent, physics hand-over, falling, the roll
//   HeroController_Back.cpp     the bounce-back after a side hit
//   HeroController_Anim.cpp     clip playback and the return to the running pose
//   HeroController_Contact.cpp  contact sorting, stumbles, crashes, the save-me offer
//   HeroController_Probe.cpp    the ceiling and ground probes
//   HeroController_Items.cpp    the hooks of the hoverboard, the flights and the bonus road
//
// [SECTION] Catalogue   [SECTION] Clips   [SECTION] Tuning   [SECTION] Run-time state
// [SECTION] Operations
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "game/runner/BarrierInformation.h"
#include "game/runner/StatusHero.h"
#include "game/runner/TypeAniRun.h"
#include "game/runner/TypeCollider.h"
#include "game/state/TypeItems.h"

namespace engine {
class Animation;
class AnimationClip;
class Collider;
class GameObject;
class Rigidbody;
struct Collision;
struct RaycastHit;
} // namespace engine

namespace game {

class CameraController;

using AnimClip = std::shared_ptr<const engine::AnimationClip>;
using AnimClipList = std::vector<AnimClip>;

/// What the contact sorting reads of one contact (kept apart from the physics so the rules can be
/// checked on their own).
struct ContactReading {
    bool hasPoint = false;                       ///< the contact carries at least one point
    engine::Vec3 point;                          ///< the representative point, world space
    engine::Vec3 localPoint;                     ///< the same in the frame of the runner's collider child
    engine::Vec3 objectPosition;                 ///< the other object's world position
    float objectTop = 0;                         ///< the top of the other collider, world y
    const BarrierInformation* barrier = nullptr; ///< may be null
    bool rolling = false;
    float runnerZ = 0;
    float laneCameFromX = 0; ///< `oldPointBefore`.x
};

class HeroController : public engine::Behaviour<HeroController> {
public:
    HeroController();

    //-------------------------------------------------------------------------
    // [SECTION] Catalogue (the character page reads these)
    //-------------------------------------------------------------------------
    std::string idHero = "001";
    std::string codeBody = "N01"; ///< seats attached models on this body
    float costHero = 10000;       ///< price in whole coins
    int noteHero = 0;             ///< row of `heroInfoHero`
    engine::SpriteRef iconSale;
    std::vector<engine::Ref<engine::GameObject>> listObjectHide; ///< hidden while riding a board
    engine::Ref<engine::GameObject> modelIdelStun, modelIdelWin, modelIdelLose;

    //-------------------------------------------------------------------------
    // [SECTION] Clips (any may be missing: a missing clip makes its play request do nothing)
    //-------------------------------------------------------------------------
    AnimClip aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket, aniRunRocketMagnet;
    AnimClip aniRunJumper, aniRunCable, aniRunCableMagnet, aniRunBonus;
    AnimClip aniLeftNormal, aniRightNormal, aniLeftMagnet, aniRightMagnet, aniLeftRocket, aniRightRocket;
    AnimClip aniLeftRocketMagnet, aniRightRocketMagnet, aniLeftSkis, aniRightSkis, aniLeftSkisMagnet;
    AnimClip aniRightSkisMagnet, aniLeftSkisWall, aniRightSkisWall, aniLeftSkisWallMagnet,
        aniRightSkisWallMagnet;
    AnimClip aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket, aniFallJumper,
        aniFallCable;
    AnimClip aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;
    AnimClip aniMoveUp, aniMoveDown, aniDriver, aniIdleMenu, aniActionMenu, aniOhNoMenu;
    AnimClip aniSideLeft, aniSideRight, aniCallSkis;
    // One entry is drawn at random, with equal chance, each time.
    AnimClipList aniJumpNormal, aniJumpMagnet, aniJumpSkis, aniJumpSkisMagnet, aniJumpPower,
        aniJumpMagnetPower;
    AnimClipList aniJumpSkisPower, aniJumpSkisMagnetPower, aniDownNormal, aniDownMagnet, aniDownSkis;
    AnimClipList aniDownSkisMagnet, aniLeftCable, aniRightCable, aniLeftCableMagnet, aniRightCableMagnet;
    engine::Ref<engine::Animation> aniHero; ///< the clip player; found on the object when empty

    //-------------------------------------------------------------------------
    // [SECTION] Tuning (class defaults; the character templates carry their own)
    //-------------------------------------------------------------------------
    float numSpeedAni = 3; ///< base playback rate of the clips
    /// Seconds over which each clip blends in from the pose before it (0: a clip starts at once).
    float aniCrossFade = 0.12f;
    /// A landing squashes the body for this long, by this part of its height at the deepest.
    float landSquashSeconds = 0.22f, landSquash = 0.16f;
    float numSpeedAct = 2; ///< factor on every scripted speed and on the hand-over push
    engine::Ref<engine::GameObject> pointCheckRay;    ///< where the ground and ceiling rays start
    float moveLeftRight = 5;                          ///< lane width: lane n sits at x = n × this
    float speedMoveLeftRight = 1;                     ///< lane-change speed factor
    float speedMoveBack = 1;                          ///< bounce-back speed factor
    float jumpNormalHeight = 5, speedJumpNormal = 1;  ///< rise above take-off; speed factor
    float jumpPowerHeight = 7, speedJumpPower = 1;    ///< with the super sneakers
    float jumpRocketHeight = 20, speedJumpRocket = 1; ///< jetpack: world height
    float jumpJumperHeight = 20, speedJumpJumper = 1; ///< trampoline: world height
    float jumpCableHeight = 20, speedJumpCable = 1;   ///< hoverbike: world height
    float jumpBonusHeight = 10, speedJumpBonus = 1;   ///< into the bonus road: world height
    float balloonHeight = 100, speedBalloonFly = 1;
    float timeFallJumper = 2.0f;                ///< seconds of hang at the top of a trampoline jump
    float timeFallPower = 0.3f;                 ///< seconds of hang at the top of a power jump
    float timeFallNormal = 0.2f;                ///< seconds of hang at the top of every jump, after the above
    float timeFlying = 0;                       ///< seconds of balloon flight at height
    engine::Ref<engine::GameObject> mySkis;     ///< board template ridden when the board is on
    engine::Ref<engine::GameObject> myCollider; ///< child with the collider; scaled for the roll

    //-------------------------------------------------------------------------
    // [SECTION] Run-time state
    //-------------------------------------------------------------------------
    float originScaleY = 1, originScaleX = 1, originPointY = 0.5f; ///< taken at the first start
    StatusHero statusHero = StatusHero::run;
    TypeAniRun mesAniRunNow = TypeAniRun::runNormal; ///< clip kind playing now
    TypeAniRun typeAniRun = TypeAniRun::runNormal;   ///< running style (2-11)
    int onlyShowMenu = 0;                            ///< 0: the run's runner; 1 or more: a display model
    int addMoreMove = 0;                             ///< queued move: 0 none, 1 left, 2 right, 3 up, 4 down
    bool isDown = false;                             ///< rolling
    bool mesStartMove = false, doneMoveLeftRight = true, stopMoveLeftRight = false;
    float speedMove = 1;    ///< lane-change speed, units per second
    int sightCheckMove = 1; ///< +1 moving right, -1 moving left
    bool mesStartJump = false, doneJumpHero = true;
    bool checkFalling = false; ///< falling: must land before it counts as on the ground
    float speedJump = 1;       ///< rise speed of the current jump, units per second
    float timeLerpJump = 100;  ///< camera follow time of the current jump
    float maxHeightJump = 100; ///< target height of the current rise
    float timeBeginJump = 1;   ///< growing divisor of the rise speed
    float countTimeFallJumper = 0, countTimeFallPower = 0, countTimeFallNormal = 0;
    bool hideMeshBonus = false, overBonusRoad = false;
    bool mesStartBack = false, doneBackHero = true;
    float speedBack = 1; ///< bounce-back speed, units per second
    int sightCheckBack = 1;
    int handleJumpSkisWall = 0;  ///< 0 none, 1 riding a wall on the left, 2 on the right
    engine::Vec3 oldPointBefore; ///< last settled position; the bounce-back returns to its x
    int numberLaneOld = 0, numberLaneNew = 0;
    TypeCollider typeCollider = TypeCollider::front;
    engine::ObjectId checkEnterExitCol;                       ///< the object stood on, to notice leaving it
    std::vector<engine::Ref<engine::Collider>> listCollCheck; ///< obstacles near a bounce-back
    std::string valueChallenge;
    int indexChallenge = -1;
    engine::Ref<engine::GameObject> itemCamera, skisHide, skisNow, myHotAirBalloon;
    float speedFlying = 0, runTimeFlying = 0;
    bool isFlying = false, mesFlyBalloon = false;
    int runStumbles = 0, runCrashes = 0; ///< counted for the run's summary
    /// Pick-ups of this run by `TypeItems` code, and boards put on (under `hoverboard` too), for
    /// the run's summary.
    std::array<int, 20> runPickups{};
    /// Where the camera gate taken off the track goes back to once the camera lets it go.
    engine::Ref<engine::GameObject> itemCameraParent;
    engine::Vec3 itemCameraLocal;

    //-------------------------------------------------------------------------
    // [SECTION] Operations
    //-------------------------------------------------------------------------
    static void DeclareOps(engine::OpTable& ops);

    // Moves, from the touch input and the move queue. `checkMoreMove`: queue it when busy.
    void MoveLeft(bool checkMoreMove);
    void MoveRight(bool checkMoreMove);
    void MoveUp(bool checkMoreMove);
    void MoveDown(bool checkMoreMove);
    /// The double tap: the hoverboard (its board-on part comes with the hoverboard).
    void UseSkis();

    /// Back into running in the middle lane (run start, revive).
    void ReStart();
    /// Marks a display model: 1 or more drops the body and collider, 2 or more also the shadow.
    void SetupShowMenu(int indexValue);
    /// Freezes the runner at the end of an online duel.
    void SetStopGame();

    /// Starts `aniClip` with rate numSpeedAni × speedMore + speedAdd, capped at `maxSpeed` unless
    /// it is -1, and records its kind.
    void CallAniNew(const AnimClip& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore,
                    float speedAdd, float maxSpeed);
    /// Plays a clip for the menu pages; returns its length in seconds at that rate (0 without one).
    float CallAniMenu(const AnimClip& aniClip, float speedAni, bool loopAni);

    /// Height of the walkable surface under the runner (for the saved track position).
    float GetGroundNear();
    engine::Vec3 GetOldPoint() const { return oldPointBefore; }
    /// Starts a bounce-back with `timeMore` when none runs, and suspends lane settling.
    void HandleBackHero(float timeMore);
    /// Settles the runner after a landing.
    void HandleOnTerrain();

    /// Jump in the current mode (also called by the power-ups).
    void JumpHero();
    /// The crash; `typeDie` beyond policeCatch counts as policeCatch.
    void ColliderWithBarrier(TypeFalling typeDie);
    /// The stumble: the chaser comes one level closer.
    void ColliderObjectSlowSpeed();
    /// Timed: the save-me offer after a crash.
    void ShowBoxSaveMe();
    /// Timed: the camera back to its base follow time and to the runner; the gate object goes.
    void SetBackObjectFollow();
    /// Timed: the chaser drops back one level (never past 2).
    void UpdateFarEnemy();
    /// Timed, every 0.5 s: a roof overhead locks the head start.
    void CheckCeintBlock();

    /// The board absorbing a crash.
    void RebornSkis();

    // Balloon and bonus road (HeroController_Bonus.cpp) ------------------------
    /// The balloon taken at `pointXItems`: the runner holds a copy of `balloon` and rises.
    void TakeBalloon(const engine::GameObject* balloon, float pointXItems);
    void StartBalloon(float pointXItems);
    /// The rise begins once the balloon's first clip has ended.
    void FlyBalloon();
    /// The flight's end: the runner falls onto the new scene.
    void SetFallBalloon();
    /// Timed: the balloon left on the track goes.
    void DestroyBalloon();
    /// The bonus road taken at `pointXItems`: every power-up ends, the runner is thrown up.
    void StartBonusRoad(float pointXItems);
    /// The reward box of the bonus road: a draw of keys, boards, head starts or boosters, then the
    /// road is left. Nothing off the road.
    void OpenBonusBox();
    /// Leaves the bonus road: 0 after a fall, 1 after a crash, 2 after the reward box. Ignored while
    /// one is under way.
    void SetDownBonusRoad(int typeDown);
    /// Timed, every 0.1 s until the backdrop covers the screen: the drop back into a normal scene.
    void CheckEffectBonusDone();
    /// The last reward box's draw (1 keys, 2 boards, 3 head starts, 4 boosters; 0 none yet).
    int lastBonusBox = 0;
    /// Timed: the guide panel goes once the guided run is over.
    void RemoveGuide();
    /// End of a trampoline, jetpack or hoverbike flight (with `setAni`, the falling clip).
    void RemoveJumperItem(bool setAni);
    void RemoveRocketItem(bool setAni);
    void RemoveCableItem(bool setAni);
    /// Detaches the power-up models (revive).
    void ResetItemUse();

    // Items (HeroController_Pickup.cpp, HeroController_Skis.cpp) -------------
    /// Applies an item's effect: from a pick-up with the item's x, from the run's buttons with the
    /// runner's x and `useBuy`.
    void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
    /// Snaps the runner to the lane nearest `pointXItems` (-1 below x -1, 1 above x 1, else 0).
    void SetLaneFollowItem(float pointXItems);
    /// Ends every timer panel of that kind with its effect.
    static void RemoveProgress(TypeItems codeItem);
    /// The removers the timer panels call when they end.
    void RemovePowerItem();
    void RemoveMagnetItem(bool setAni);
    void RemoveXPointItem();
    void RemoveSkisItem(bool setAni);
    /// Makes the worn models of the power-ups now, put away, so no pick-up has to.
    void PrepareWornModels();
    /// Timed: the multiplier label shows the multiplier.
    void UpdateXPoint();
    /// Starts the flight look: the track `speedAddUseRocket` × `speedMore` faster, speed lines,
    /// a wider pick-up reach.
    void CreateEffectItemFly(float speedMore);
    /// The runner's trigger met something: items are picked up here.
    void OnTriggerEnter(engine::Collider& other) override;

    /// The sorting of one contact (before the flight and consequence steps), and the object id to
    /// record as the one stood on, if any.
    static TypeCollider SortContact(const ContactReading& reading, bool& recordStoodOn);

    void Awake() override;
    void Start() override;
    void Update() override;
    /// After the clips: the squash of a landing on the body's root.
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    float squashTime_ = -1; // seconds into the landing squash; negative: none
    engine::Ref<engine::GameObject> modelBone_;
    const engine::GameObject* pendingBalloon_ = nullptr; // the balloon of the pick-up under way

    // Per-frame steps, in the frame order.
    void ReturnRunStep();
    void LaneStep();
    void JumpStep();
    void BackStep();
    void BalloonStep();
    /// The runner held at the top of the bonus jump until the road is laid; false once it may come
    /// down (or when it is no bonus jump).
    bool BonusTopStep();
    void LandBalloon(engine::GameObject* landedOn);

    void ResetStatus();
    void MoveHero(bool moveLeft);
    void SetDoneMoveLeftRight();
    void AutoControlLast();
    void RemoveSpeedSlow();
    void SetFallJumpHero();
    bool SetFallingAfterAction(bool addFore, bool checkDown);
    bool CheckNearGround(float heightCheck);
    void SetAniFalling();
    bool ResetDown(bool addFore, bool checkDown);
    void GetCollWhenBack();
    void BackHero(float timeMore);
    void SetDoneBackHero();
    void SetReturnRunBasic(bool autoReturn);
    void ShowPanelCrack();
    void RemoveEffectItemFly();
    /// The magnet's running styles on or off (the plain and magnet loops of each style).
    void SetMagnetStyle(bool on);
    /// Shows the runner's copy of a worn model (made the first time); hides it again.
    void WearModel(const engine::GameObject* model, const char* name);
    void TakeOffModel(const char* name);
    /// A jetpack, hoverbike or trampoline takes over from whichever flight ran.
    void StartFlightStyle(TypeItems flight);
    void SetAniAfterFall();
    bool CheckAniAllowJump() const;
    bool CheckAniAllowDown() const;
    bool FlightPanelShown() const;
    /// A tunnel roof lies ahead within the track a descent from a flight takes.
    bool RoofAhead() const;
    void PutOnSkis();
    void GiveUpSkis();
    void StartWallRide(bool leftSide);
    /// A probe ray from `pointCheckRay` that sees neither the runner itself nor pick-ups.
    bool ProbeRay(engine::Vec3 direction, engine::RaycastHit& hit) const;

    // Physics hand-over.
    void AddForceHero(float value);
    void SetRigibodyNormal();
    void RemoveForceHero(bool sleep);

    // Clip helpers.
    const AnimClip& PickClip(const AnimClipList& list) const;
    void PlayRunLoop(TypeAniRun style);
    void ResetCameraFollow();
    CameraController* Camera();
    engine::Rigidbody* Body();
    engine::Vec3 ProbePoint() const;
    void SetColliderShape(float scaleY, float pointY, float scaleX);

    engine::Ref<engine::Rigidbody> body_;
    std::vector<engine::Collider*> overlapScratch_; // filled and read within one call
    engine::Ref<CameraController> camera_;
    int64_t cameraSearchFrame_ = -1;
    bool startedOnce_ = false;
};

} // namespace game
