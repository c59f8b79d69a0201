// The run's summary and its state hash.
#include "game/runner/RunRecorder.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace game {

namespace {
const char* StateName(StatusGame s) {
    switch (s) {
        case StatusGame::menu: return "menu";
        case StatusGame::start: return "start";
        case StatusGame::play: return "play";
        case StatusGame::pause: return "pause";
        case StatusGame::flyScene: return "flyScene";
        case StatusGame::over: return "over";
        case StatusGame::bonusEffect: return "bonusEffect";
        case StatusGame::stop: return "stop";
    }
    return "?";
}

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

const HeroController* Runner() {
    const engine::GameObject* r = Modules.mainCharacter.Get();
    return r ? r->GetComponent<HeroController>() : nullptr;
}
}  // namespace

void RunRecorder::Update() {
    if (!track) track = engine::Engine::Current().FindObjectOfType<TerrainController>();
    if (Modules.statusGame != StatusGame::play) return;
    const float dt = engine::GetTime().deltaTime;
    secondsPlayed += dt;
    if (const TerrainController* t = track.Get())
        distance += t->numEditSpeed * Modules.speedGame * Modules.speedAddMoreUse * dt;
}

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
    if (const TerrainController* t = track.Get()) {
        for (size_t i = 0; i < t->listShowTerrain.size(); ++i) {
            if (const TerrainInformation* info = t->ShownInfo(i)) f.Text(info->codeTerrain);
            if (const engine::GameObject* g = t->listShowTerrain[i].Get()) f.Float(g->transform().position().z);
        }
    }
    return f.h;
}

std::string RunRecorder::Describe() const {
    const HeroController* hero = Runner();
    char line[320];
    std::snprintf(line, sizeof line,
                  "distance=%.1f score=%.0f coins=%d stumbles=%d crashes=%d state=%s played=%.2fs hash=%016" PRIx64,
                  static_cast<double>(distance), static_cast<double>(Modules.scorePlayer), Modules.coinPlayer,
                  hero ? hero->runStumbles : 0, hero ? hero->runCrashes : 0, StateName(Modules.statusGame),
                  static_cast<double>(secondsPlayed), StateHash());
    return line;
}

std::string DescribeRun(engine::Engine& engine) {
    const RunRecorder* r = engine.FindObjectOfType<RunRecorder>();
    return r ? r->Describe() : std::string();
}

}  // namespace game
