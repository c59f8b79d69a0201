// A small hand-made track for the sequencing tests: segment templates that carry only their
// description (code, length, alternatives, chance, menu support), a pool built from scene code
// lists one instance per physics step, and a track controller on a stand-in camera.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "game/state/Modules.h"
#include "game/world/CreatePoolTerrains.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace track_testing {

// Turns short descriptions of segments and scenes into a pool and a controller that a test can
// drive by hand. BuildPool makes one template per Seg, copies the code list of each scene and
// steps the engine until the pool reports completion; MakeTrack then adds a controller that holds
// scene indices into that pool. BuildPool publishes the pool in the global Modules record, so
// tests build the pool before the track. The Shown helpers and Instance read whichever pool and
// track were made last.
struct Seg {
    std::string code;
    float length = 10;
    std::vector<std::string> alternatives = {};
    int percentRan = 0;
    bool supportMenu = true;
};

class TrackFixture : public testing_support::EngineFixture {
protected:
    // Modules is global and outlives a single test, so it is reset here as well as in the
    // destructor. The guide is switched off after the reset, which would otherwise overwrite the
    // setting.
    TrackFixture() {
        game::Modules.ResetToClassDefaults();
        game::Modules.gameGuide = "NO";
    }
    ~TrackFixture() override { game::Modules.ResetToClassDefaults(); }

    /// Templates for `segs` and a finished pool of `scenes` (code lists).
    game::CreatePoolTerrains* BuildPool(const std::vector<Seg>& segs,
                                        const std::vector<std::vector<std::string>>& scenes) {
        engine::Engine& e = *engine;
        std::vector<engine::Ref<engine::GameObject>> templates;
        for (const Seg& s : segs) {
            engine::GameObject* t = e.CreateTemplate("Terrain_" + s.code);
            auto* info = t->AddComponent<game::TerrainInformation>();
            info->codeTerrain = s.code;
            info->lengthTerrain = s.length;
            info->listTerrainRan = s.alternatives;
            info->percentRan = s.percentRan;
            info->supportMenu = s.supportMenu;
            templates.emplace_back(t);
        }
        e.BeginBuild();
        engine::GameObject* poolObject = e.CreateObject("PoolTerrains");
        pool = poolObject->AddComponent<game::CreatePoolTerrains>();
        pool->listTypeTerrain = templates;
        // The position of a list in `scenes` becomes the scene index that MakeTrack and Instance
        // take.
        for (const auto& codes : scenes) {
            game::SharedList<std::string> list;
            for (const auto& c : codes) list.push_back(c);
            pool->listSceneTerrain.emplace_back(list);
        }
        e.EndBuild();
        game::Modules.poolTerrains = poolObject;
        pool->CallStart();
        // The cap of 10000 steps keeps a pool that never reaches 1 from hanging the test; in that
        // case the pool is returned as far as it got.
        for (int guard = 0; pool->GetPercent() < 1.0f && guard < 10000; ++guard) driver.Step();
        return pool;
    }

    game::TerrainController* MakeTrack(std::vector<int> normal, std::vector<int> bonus = {}, int front = 4,
                                       int back = 4) {
        engine::Engine& e = *engine;
        e.BeginBuild();
        track = e.CreateObject("MainCamera")->AddComponent<game::TerrainController>();
        track->listIndexScenesNormal = std::move(normal);
        track->listIndexScenesBonus = std::move(bonus);
        track->maxShowTerrainFront = front;
        track->maxShowTerrainBack = back;
        e.EndBuild();
        return track;
    }

    // Needs an earlier MakeTrack. Entry i here and entry i of ShownZ describe the same segment,
    // since both walk listShowTerrain in order.
    std::vector<std::string> ShownCodes() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < track->listShowTerrain.size(); ++i)
            out.push_back(track->ShownInfo(i)->codeTerrain);
        return out;
    }
    std::vector<float> ShownZ() const {
        std::vector<float> out;
        for (const auto& r : track->listShowTerrain) out.push_back(r->transform().localPosition().z);
        return out;
    }
    /// Pool instance `k` of scene `scene`.
    engine::GameObject* Instance(int scene, int k) const {
        return pool->listUseTerrain[scene].listTerrain[k].Get();
    }

    game::CreatePoolTerrains* pool = nullptr;
    game::TerrainController* track = nullptr;
};

} // namespace track_testing
