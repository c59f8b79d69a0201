// The autopilot's eyes (ray casts down each lane), its judgement, and its hand on the input.
#include "game/runner/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/runner/BarrierController.h"
#include "game/runner/BarrierInformation.h"
#include "game/runner/GameLayers.h"
#include "game/runner/HeroController.h"
#include "game/runner/ItemInformation.h"
#include "game/state/Modules.h"
#include "game/world/TerrainController.h"

namespace game {

namespace {
constexpr float kNever = 1e9f;
constexpr float kRayStartZ = 0.6f; // just in front of the runner
constexpr float kRunnerFront = 0.5f;
constexpr float kLowRay = 0.5f,
                kHighRay = 2.6f;  // above the lane's surface: under a high board, over a low barrier
constexpr float kSameFace = 4.0f; // a low and a high hit this close together are one solid face
constexpr int kGestureFrames = 3; // press, drag, release
constexpr float kLaneChangeSeconds = 0.25f; // a side step: one lane at the runner's lane speed
} // namespace

/// Feeds the planned gesture into the input at the start of each frame, as a platform would.
class Autopilot::InputSystem final : public engine::System {
public:
    explicit InputSystem(Autopilot& owner) : owner_(&owner) {}
    void BeginFrame() override {
        if (Autopilot* a = owner_.Get()) a->FeedInput(engine::GetInput());
    }
    // Before the user interface reads the pointer, so it sees the press like any other.
    int SystemOrder() const override { return -200; }

private:
    engine::Ref<Autopilot> owner_;
};

Autopilot::Autopilot() {
    executionOrder = 1100;
    near_.reserve(32);
}
Autopilot::Autopilot(const Autopilot& other)
    : Behaviour(other), jumpLead(other.jumpLead), doubleJumpLead(other.doubleJumpLead),
      rollLead(other.rollLead), laneLead(other.laneLead), lookAhead(other.lookAhead) {
    near_.reserve(32);
}
Autopilot::~Autopilot() {
    if (engine::Engine* e = engine::Engine::TryCurrent(); e && system_) e->RemoveSystem(system_.get());
}

void Autopilot::OnEnable() {
    if (!system_) system_ = std::make_unique<InputSystem>(*this);
    engine::Engine::Current().AddSystem(system_.get());
}

void Autopilot::OnDisable() {
    if (system_) engine::Engine::Current().RemoveSystem(system_.get());
    planned_ = Gesture::none;
    phase_ = 0;
}

float Autopilot::ClosingSpeed() const {
    const TerrainController* t = track_.Get();
    const float edit = t ? t->numEditSpeed : 30.0f;
    return edit * Modules.speedGame * Modules.speedAddMoreUse;
}

Autopilot::LaneView Autopilot::Look(int lane) const {
    LaneView v;
    const engine::GameObject* runner = Modules.mainCharacter.Get();
    if (!runner) return v;
    const float x = 5.0f * static_cast<float>(lane);
    const float runnerY = runner->transform().position().y;
    engine::LayerMask mask = GameLayers::AllButHero();
    constexpr auto kNoTriggers = engine::QueryTriggers::ignore;

    engine::RaycastHit ground;
    if (!engine::Physics::Raycast({x, runnerY + 2.0f, 0}, engine::Vec3::Down(), ground, 60, mask,
                                  kNoTriggers)) {
        v.surface = -1e3f;
        v.solid = 0; // no ground: never go there
        return v;
    }
    v.surface = ground.point.y;

    const float closing = std::max(ClosingSpeed(), 0.0f);
    auto timeTo = [&](const engine::RaycastHit& hit) {
        float drive = 0; // an oncoming train adds its own speed
        if (const auto* bi = hit.gameObject ? hit.gameObject->GetComponent<BarrierInformation>() : nullptr)
            if (const engine::GameObject* root = bi->parentBarrier.Get())
                if (const auto* bc = root->GetComponent<BarrierController>(); bc && bc->startNow)
                    drive = -bc->speedMove * Modules.speedGame / engine::GetTime().fixedDeltaTime;
        const float speed = closing + std::max(drive, 0.0f);
        const float gap = hit.distance + kRayStartZ - kRunnerFront;
        return speed > 0.01f ? gap / speed : kNever;
    };

    engine::RaycastHit low, high;
    const bool hasLow = engine::Physics::Raycast({x, v.surface + kLowRay, kRayStartZ},
                                                 engine::Vec3::Forward(), low, lookAhead, mask, kNoTriggers);
    const bool hasHigh = engine::Physics::Raycast(
        {x, v.surface + kHighRay, kRayStartZ}, engine::Vec3::Forward(), high, lookAhead, mask, kNoTriggers);
    if (hasLow) {
        const auto* bi = low.gameObject ? low.gameObject->GetComponent<BarrierInformation>() : nullptr;
        if (bi && bi->typeBarrier == TypeBarrier::neverFall)
            v.ramp = timeTo(low);
        else if ((hasHigh && high.distance < low.distance + kSameFace) ||
                 (bi && bi->typeBarrier == TypeBarrier::alwaysFall))
            v.solid = timeTo(low);
        else
            v.low = timeTo(low);
        // What follows it: a second barrier close behind asks for an early first jump.
        const float beyond = low.collider ? low.collider->bounds().Max().z + 0.05f : low.point.z + 1.0f;
        engine::RaycastHit next;
        if (engine::Physics::Raycast({x, v.surface + kLowRay, beyond}, engine::Vec3::Forward(), next,
                                     lookAhead, mask, kNoTriggers)) {
            next.distance += beyond - kRayStartZ;
            v.nextLow = timeTo(next);
        }
    }
    if (hasHigh && (!hasLow || high.distance + kSameFace < low.distance)) {
        const auto* bi = high.gameObject ? high.gameObject->GetComponent<BarrierInformation>() : nullptr;
        if (!bi || bi->typeBarrier != TypeBarrier::neverFall) v.high = timeTo(high);
    }

    // Beside the runner: what a side step would run into.
    std::vector<engine::Collider*>& near = near_;
    const int barrier = engine::Layers::NameToLayer(GameLayers::kBarrier);
    if (barrier >= 0) {
        engine::Physics::OverlapSphere({x, v.surface + 1.0f, 0.3f}, 1.1f, near,
                                       engine::LayerMask{1u << barrier}, kNoTriggers);
        for (engine::Collider* c : near) {
            const auto* bi = c->gameObject()->GetComponent<BarrierInformation>();
            if (bi && bi->typeBarrier == TypeBarrier::neverFall)
                continue; // a ramp's slab is ground to run on
            if (c->bounds().Max().y > v.surface + 0.3f) v.beside = true;
        }
    }
    return v;
}

Autopilot::Prize Autopilot::LookForPrize(int lane) const {
    Prize best;
    const engine::GameObject* runner = Modules.mainCharacter.Get();
    if (!runner) return best;
    const float closing = ClosingSpeed();
    if (closing <= 0.01f) return best;
    const engine::Vec3 at = runner->transform().position();
    engine::Vec3 origin{5.0f * static_cast<float>(lane), at.y + 1.2f, kRayStartZ};
    float travelled = 0;
    // The first few things down the lane: past markers and gates, up to the first solid thing.
    for (int i = 0; i < 4 && travelled < lookAhead; ++i) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, engine::Vec3::Forward(), hit, lookAhead - travelled,
                                      GameLayers::AllButHero(), engine::QueryTriggers::collide))
            break;
        const auto* ii = hit.gameObject ? hit.gameObject->GetComponent<ItemInformation>() : nullptr;
        if (!hit.collider || !hit.collider->isTrigger) break; // something solid first
        travelled += hit.distance + 0.5f;
        origin.z = hit.point.z + 0.5f;
        if (!ii || !ii->startNow || ii->flyToMagnet) continue;
        const TypeItems t = ii->typeItem;
        const bool power = t == TypeItems::magnet || t == TypeItems::sneaker || t == TypeItems::jetpack ||
                           t == TypeItems::xpoint || t == TypeItems::hoverbike || t == TypeItems::key ||
                           t == TypeItems::hoverboard || t == TypeItems::scoreBooster ||
                           t == TypeItems::headStart || t == TypeItems::mysteryBox;
        if (t != TypeItems::coin && !power) continue;
        best.time = (travelled - 0.5f + kRayStartZ - kRunnerFront) / closing;
        best.powerUp = power;
        return best;
    }
    return best;
}

void Autopilot::Plan(Gesture g) {
    planned_ = g;
    phase_ = 0;
    ++swipes;
}

void Autopilot::Decide(HeroController& hero) {
    if (!hero.doneBackHero) return;
    const bool changing = hero.mesStartMove && !hero.doneMoveLeftRight;
    const int lane = engine::Clamp(hero.numberLaneNew, -1, 1);
    LaneView views[3] = {Look(-1), Look(0), Look(1)};
    const LaneView& here = views[lane + 1];
    const float now = engine::GetTime().time, frame = engine::GetTime().deltaTime;
    // A swipe planned now moves the runner when its drag arrives, frames from now; and the plan is
    // made once a frame, so a move is due on the frame nearest to its ideal moment.
    const float latency = static_cast<float>(kGestureFrames - 1) * frame;
    auto due = [&](float t, float lead) { return t - latency - lead < frame * 0.5f; };

    // How good a lane is to move into: the time until something there must be left. A lane whose
    // ground stands higher beside the runner (a ramp already passing, a roof) cannot be stepped into.
    // A swipe after this one moves the runner this much later: this gesture, a frame's rest, and
    // the next one's delay.
    const float nextMove = latency + static_cast<float>(kGestureFrames + 1) * frame + latency;
    auto freedom = [&](const LaneView& v) {
        if (v.beside || v.surface > here.surface + 0.6f) return -1.0f;
        // A ramp whose foot arrives while the runner is still crossing would meet it side-on.
        if (v.ramp - latency < kLaneChangeSeconds + 0.1f) return -1.0f;
        // Something to jump or roll there sooner than the next swipe could answer it.
        if (v.low < nextMove + jumpLead || v.high < nextMove + rollLead) return -1.0f;
        return std::min(v.solid, kNever);
    };
    // Under a high obstacle until it has passed: a side step would stand the runner up beneath it.
    const bool underSomething = hero.isDown && now < rollUntil_;
    const bool canJump = hero.doneJumpHero && !hero.checkFalling && !underSomething;

    // What comes first in this lane decides: under or over it before stepping aside.
    // From high in the air (a power jump) the roll's drop takes a moment before the runner is low.
    const float height = hero.transform().position().y - here.surface;
    const float dropLead = height > 1.5f ? 0.1f + height / std::max(40.0f * Modules.speedGame, 1.0f) : 0.0f;
    if (due(here.high, rollLead + dropLead) && here.high < here.solid && !hero.isDown) {
        Plan(Gesture::down);
        rollUntil_ = now + here.high + 0.12f;
        return;
    }
    // Two low barriers close together: take off early for the first, land early, and there is
    // time to jump the second.
    const float gap = here.nextLow - here.low;
    const float lead = gap > 0.4f && gap < 1.1f ? doubleJumpLead : jumpLead;
    if (due(here.low, lead) && here.low < here.solid && canJump) {
        Plan(Gesture::up);
        return;
    }
    // Coming down onto the next low obstacle: swipe up now, and the runner's move queue jumps the
    // moment it lands.
    const bool airborne = !hero.doneJumpHero || hero.checkFalling;
    if (airborne && here.low > jumpLead + 0.05f && due(here.low, jumpLead + 0.25f) && here.low < here.solid &&
        hero.addMoreMove != 3) {
        Plan(Gesture::up);
        return;
    }
    // Under or over something close: a side step now would take the runner into the next lane's
    // side of it, unless something solid comes first.
    const float committed = std::min(here.high, here.low) - latency;
    const bool busy = underSomething || (committed < kLaneChangeSeconds + 0.12f && committed < here.solid);
    if (changing || busy) return;
    // Something solid down this lane: step aside in time, to the neighbour that stays clear longest.
    if (here.solid < std::max(laneLead, 1.4f)) {
        int best = 0;
        float bestFree = freedom(here) + 0.2f;
        for (int d : {-1, 1}) {
            const int l = lane + d;
            if (l < -1 || l > 1) continue;
            float f = freedom(views[l + 1]);
            // Between two lanes that both stay clear a good while, the one with something to take.
            if (f > 3.0f && LookForPrize(l).time < prizeAhead) f += 2.0f;
            if (f > bestFree || (f == bestFree && l == 0)) {
                best = d;
                bestFree = f;
            }
        }
        if (best != 0 && (due(here.solid, laneLead) || bestFree > 3.0f)) {
            Plan(best < 0 ? Gesture::left : Gesture::right);
            return;
        }
    }
    // All clear: a coin row or a power-up on its way down this lane keeps the runner in it.
    const bool clearHere = here.low > 1.0f && here.high > 1.0f && here.ramp > 1.0f && freedom(here) > 0.8f;
    if (clearHere && lane != 0 && LookForPrize(lane).time < prizeAhead) return;
    // All clear: drift back to the middle, where both sides are open.
    if (lane != 0 && here.low > 1.0f && here.high > 1.0f && here.ramp > 1.0f) {
        const LaneView& middle = views[1];
        if (freedom(middle) > 2.5f && middle.low > 1.0f && middle.high > 1.0f && freedom(here) > 0.8f)
            Plan(lane < 0 ? Gesture::right : Gesture::left);
    }
}

void Autopilot::LateUpdate() {
    if (!track_) track_ = Modules.terrainController;
    if (planned_ != Gesture::none) return;
    if (cooldownFrames_ > 0) {
        --cooldownFrames_;
        return;
    }
    if (Modules.statusGame != StatusGame::play) return;
    engine::GameObject* runner = Modules.mainCharacter.Get();
    HeroController* hero = runner ? runner->GetComponent<HeroController>() : nullptr;
    if (hero) Decide(*hero);
}

void Autopilot::FeedInput(engine::Input& input) {
    if (planned_ == Gesture::none) return;
    const engine::Screen& screen = engine::GetScreen();
    // Three places to press from, far enough apart that two quick swipes never read as a double tap.
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const engine::Vec2 starts[3] = {{w * 0.5f, h * 0.45f}, {w * 0.38f, h * 0.5f}, {w * 0.62f, h * 0.55f}};
    const engine::Vec2 start = starts[pressIndex_ % 3];
    engine::Vec2 dir;
    switch (planned_) {
    case Gesture::left:
        dir = {-1, 0};
        break;
    case Gesture::right:
        dir = {1, 0};
        break;
    case Gesture::up:
        dir = {0, 1};
        break;
    case Gesture::down:
        dir = {0, -1};
        break;
    case Gesture::none:
        break;
    }
    const engine::Vec2 end = start + dir * (w * 0.2f);
    if (phase_ == 0)
        input.PointerPress(start);
    else if (phase_ == 1)
        input.PointerMove(end);
    else
        input.PointerRelease(end);
    if (++phase_ >= kGestureFrames) {
        planned_ = Gesture::none;
        phase_ = 0;
        ++pressIndex_;
        cooldownFrames_ = 1;
    }
}

} // namespace game
