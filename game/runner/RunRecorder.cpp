// The run's summary and its state hash.
#include "game/runner/RunRecorder.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "game/flow/RunFlow.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace game {

namespace {
// Keeps totals over several runs and turns them into a summary line and a hash. Update copies the
// live numbers of the current run each frame and folds them into the finished sums when the next
// run begins, so a total is always finished plus current. OnRunTransition counts the events that
// leave no lasting number to sample. Describe and StateHash only read what these two have
// gathered, together with the live game state.
const char* StateName(StatusGame s) {
    switch (s) {
    case StatusGame::menu:
        return "menu";
    case StatusGame::start:
        return "start";
    case StatusGame::play:
        return "play";
    case StatusGame::pause:
        return "pause";
    case StatusGame::flyScene:
        return "flyScene";
    case StatusGame::over:
        return "over";
    case StatusGame::bonusEffect:
        return "bonusEffect";
    case StatusGame::stop:
        return "stop";
    }
    return "?";
}

// Each byte is xored in before the multiplication, so the result depends on the order of the
// values as well as on the values. Numbers go in as their raw memory bytes, and the unsigned
// product simply wraps on overflow.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Float(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    void Text(const std::string& s) { Bytes(s.data(), s.size()); }
};

// Looked up on each call rather than kept, because the menu reset replaces the runner. Null when
// there is no runner or it has no HeroController.
const HeroController* Runner() {
    const engine::GameObject* r = Modules.mainCharacter.Get();
    return r ? r->GetComponent<HeroController>() : nullptr;
}
} // namespace

void RunRecorder::Awake() {
    RunFlow::Listen<&RunRecorder::OnRunTransition>(this);
}

void RunRecorder::OnRunTransition(RunTransition transition) {
    switch (transition) {
    case RunTransition::revive:
        ++revives;
        break;
    case RunTransition::flyScene:
        ++balloons;
        break;
    case RunTransition::bonus:
        // Heard on the way onto the road and on the way off it.
        if (const HeroController* hero = Runner(); hero && !hero->overBonusRoad) ++bonusRoads;
        break;
    default:
        break;
    }
}

void RunRecorder::Update() {
    if (!track) track = Modules.terrainController;
    const StatusGame status = Modules.statusGame;
    // The initial -1 counts as coming from the menu, so a recorder that first wakes during play
    // still opens a run. Going from pause or over back to play does not, so a resumed or revived
    // run stays the same run.
    const bool fromMenu = lastStatus_ == static_cast<int>(StatusGame::menu) ||
                          lastStatus_ == static_cast<int>(StatusGame::start) || lastStatus_ < 0;
    if (status == StatusGame::play && fromMenu) {
        // The fold has to come before the sampling below, which already reads the new run's
        // numbers. If the first run ended with 500 points, finishedScore becomes 500 and runScore
        // 0, and totalScore still gives 500. Before the very first run this adds only zeros.
        finishedScore += runScore;
        finishedCoins += runCoins;
        finishedStumbles += runStumbles;
        finishedCrashes += runCrashes;
        for (size_t i = 0; i < runPickups.size(); ++i) finishedPickups[i] += runPickups[i];
        runPickups.fill(0);
        runScore = 0;
        runCoins = runStumbles = runCrashes = 0;
        ++runs;
    }
    lastStatus_ = static_cast<int>(status);
    // The menu reset clears the run's numbers and replaces the runner: what the run did is taken
    // while it lasts, and kept through the menu.
    if (runs > 0 && status != StatusGame::menu && status != StatusGame::start) {
        runScore = Modules.scorePlayer;
        runCoins = Modules.coinPlayer;
        if (const HeroController* hero = Runner()) {
            runStumbles = hero->runStumbles;
            runCrashes = hero->runCrashes;
            runPickups = hero->runPickups;
        }
    }
    // Time and distance grow only in play, while the sampling above also covers states such as
    // pause and over.
    if (status != StatusGame::play) return;
    const float dt = engine::GetTime().deltaTime;
    secondsPlayed += dt;
    if (const TerrainController* t = track.Get())
        distance += t->numEditSpeed * Modules.speedGame * Modules.speedAddMoreUse * dt;
}

// The order of the calls is part of the hash, so moving, adding or dropping one changes the result
// for the same run. Without a runner its five values are left out, not replaced by zeros.
uint64_t RunRecorder::StateHash() const {
    Fnv f;
    if (const HeroController* hero = Runner()) {
        const engine::Vec3 p = hero->transform().position();
        f.Float(p.x);
        f.Float(p.y);
        f.Float(p.z);
        f.Int(static_cast<int>(hero->statusHero));
        f.Int(hero->numberLaneOld);
    }
    f.Float(Modules.scorePlayer);
    f.Int(Modules.coinPlayer);
    f.Float(distance);
    f.Int(static_cast<int>(Modules.statusGame));
    f.Int(runs);
    // Hashed as the whole double, since Float would first narrow it to single precision.
    f.Bytes(&finishedScore, sizeof finishedScore);
    f.Int(finishedCoins);
    f.Int(totalStumbles());
    f.Int(totalCrashes());
    // The bound must match the size of the two pick-up arrays.
    for (int i = 0; i < 20; ++i) f.Int(totalPickups(i));
    if (const TerrainController* t = track.Get()) {
        for (size_t i = 0; i < t->listShowTerrain.size(); ++i) {
            if (const TerrainInformation* info = t->ShownInfo(i)) f.Text(info->codeTerrain);
            if (const engine::GameObject* g = t->listShowTerrain[i].Get())
                f.Float(g->transform().position().z);
        }
    }
    return f.h;
}

std::string RunRecorder::Describe() const {
    // The power-ups a run can take, by their item names.
    struct Kind {
        const char* name;
        TypeItems code;
    };
    static constexpr Kind kPowerUps[] = {
        {"sneaker", TypeItems::sneaker},       {"magnet", TypeItems::magnet},
        {"jetpack", TypeItems::jetpack},       {"trampoline", TypeItems::trampoline},
        {"xpoint", TypeItems::xpoint},         {"hoverbike", TypeItems::hoverbike},
        {"hoverboard", TypeItems::hoverboard}, {"scoreBooster", TypeItems::scoreBooster},
        {"headStart", TypeItems::headStart},   {"mysteryBox", TypeItems::mysteryBox}};
    std::string powerups;
    for (const Kind& k : kPowerUps) {
        char part[40];
        // The comma is written before every entry but the first, which finds powerups still empty:
        // "sneaker:2,magnet:0".
        std::snprintf(part, sizeof part, "%s%s:%lld", powerups.empty() ? "" : ",", k.name,
                      totalPickups(static_cast<int>(k.code)));
        powerups += part;
    }
    char line[640];
    // snprintf cuts a line that outgrows the buffer, and the hash stands last, so a longer summary
    // needs a larger buffer.
    std::snprintf(
        line, sizeof line,
        "distance=%.1f score=%.0f coins=%lld coins_picked=%lld keys_picked=%lld powerups=%s stumbles=%d "
        "crashes=%d revives=%d balloons=%d bonus_roads=%d runs=%d state=%s played=%.2fs hash=%016" PRIx64,
        static_cast<double>(distance), totalScore(), totalCoins(), totalPickups(0), totalPickups(1),
        powerups.c_str(), totalStumbles(), totalCrashes(), revives, balloons, bonusRoads, runs,
        StateName(Modules.statusGame), static_cast<double>(secondsPlayed), StateHash());
    return line;
}

std::string DescribeRun(engine::Engine& engine) {
    const RunRecorder* r = engine.FindObjectOfType<RunRecorder>();
    return r ? r->Describe() : std::string();
}

} // namespace game
