// A small world for the runner's tests: an engine with real physics and animation, the real
// character templates, a ground and obstacles that move towards the runner as the track does,
// and the main page's input, so a test swipes the way a player does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempDir.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"
#include "game/flow/PageMainGame.h"
#include "game/runner/BarrierInformation.h"
#include "game/runner/CharacterModels.h"
#include "game/runner/GameLayers.h"
#include "game/runner/HeroController.h"
#include "game/state/Modules.h"

namespace runner_test {

/// Moves its object along -z by `speed` units per second of game time, after every other update
/// (as the track controller does).
class TrackMover : public engine::Behaviour<TrackMover> {
public:
    TrackMover() { executionOrder = 1000; }
    float speed = 0;
    void Update() override {
        engine::Vec3 p = transform().localPosition();
        p.z -= speed * game::Modules.speedAddMoreUse * engine::GetTime().deltaTime;
        transform().SetLocalPosition(p);
    }
};

class RunnerScene : public ::testing::Test {
protected:
    RunnerScene()
        : platform_(std::make_unique<engine::Platform>(engine::PlatformConfig{dir_.path()})),
          engine_(std::make_unique<engine::Engine>()),
          physics_(std::make_unique<engine::PhysicsWorld>(*engine_)),
          animation_(std::make_unique<engine::AnimationSystem>(*engine_)), driver_(*engine_) {
        game::Modules.ResetToClassDefaults();
        game::Modules.gameGuide = "NO";
        game::Modules.statusGame = game::StatusGame::play;
        // The game's layer slots (the loading scene names them the same way).
        engine::Layers::Define(8, "Zel-Terrain");
        engine::Layers::Define(9, "Zel-Barrier");
        engine::Layers::Define(10, "Zel-Hero");
        engine::Layers::Define(11, "Zel-Night");
        track = engine_->CreateObject("Track");
        mover = track->AddComponent<TrackMover>();
    }
    ~RunnerScene() override {
        animation_.reset();
        physics_.reset();
        engine_.reset();
        platform_.reset();
        game::Modules.ResetToClassDefaults();
    }

    engine::Engine& engine() { return *engine_; }
    engine::HeadlessDriver& driver() { return driver_; }

    /// The character `id` from the real templates, standing at the origin, as the run's runner.
    game::HeroController* MakeRunner(const std::string& id = "001", float y = 0.02f) {
        const game::RunnerTemplates t = game::BuildRunnerTemplates(*engine_, game::LoadCharacterCatalogue());
        for (engine::GameObject* c : t.characters) {
            if (c->name() != game::RunnerTemplateNames::Character(id)) continue;
            engine::GameObject* runner = engine_->Instantiate(*c, {0, y, 0}, engine::Quat::Identity());
            game::Modules.mainCharacter = runner;
            hero = runner->GetComponent<game::HeroController>();
            return hero;
        }
        return nullptr;
    }
    /// The main page's input, reading the pointer and the keys.
    game::PageMainGame* MakeInput() {
        page = engine_->CreateObject("CamContent")->AddComponent<game::PageMainGame>();
        return page;
    }

    /// Ground under all lanes from z0 to z1 with its top at `top`, moving with the track.
    engine::GameObject* Ground(float z0, float z1, float top = 0, const char* name = "Ground") {
        engine::GameObject* g = engine_->CreateObject(name, &track->transform());
        g->transform().SetLocalPosition({0, top - 0.5f, (z0 + z1) * 0.5f});
        g->transform().SetLocalScale({16, 1, z1 - z0});
        g->AddComponent<engine::BoxCollider>();
        game::ModulesRecord::SetLayer(g, game::GameLayers::kTerrain, false);
        return g;
    }
    /// An obstacle: a unit box scaled to `size` with its base at `baseY`, centred at (x, z), moving
    /// with the track.
    game::BarrierInformation* Obstacle(float x, float z, engine::Vec3 size, float baseY = 0,
                                       const char* name = "Obstacle") {
        engine::GameObject* o = engine_->CreateObject(name, &track->transform());
        o->transform().SetLocalPosition({x, baseY + size.y * 0.5f, z});
        o->transform().SetLocalScale(size);
        o->AddComponent<engine::BoxCollider>();
        game::ModulesRecord::SetLayer(o, game::GameLayers::kBarrier, false);
        return o->AddComponent<game::BarrierInformation>();
    }

    /// Takes a piece out of play by hiding it, as the track does with its pooled pieces.
    static void Remove(engine::GameObject* piece) {
        if (piece) piece->SetActive(false);
    }

    void Frames(int n) { driver_.Step(n); }
    void Seconds(float s) { driver_.RunSeconds(s); }
    /// Lets the runner settle on the ground in the middle lane.
    void Settle() {
        hero->ReStart();
        Frames(20);
    }

    engine::Vec2 Centre() const { return {engine_->screen().width * 0.5f, engine_->screen().height * 0.5f}; }
    /// A player's swipe: press, drag a fifth of the screen over `frames` frames, release.
    void Swipe(engine::Vec2 direction, int frames = 3) {
        const float reach = engine_->screen().width * 0.2f;
        driver_.Drag(Centre(), Centre() + direction * reach, frames);
    }
    void SwipeLeft() { Swipe({-1, 0}); }
    void SwipeRight() { Swipe({1, 0}); }
    void SwipeUp() { Swipe({0, 1}); }
    void SwipeDown() { Swipe({0, -1}); }

    engine::Vec3 RunnerPosition() const { return hero->transform().position(); }

    game::HeroController* hero = nullptr;
    game::PageMainGame* page = nullptr;
    engine::GameObject* track = nullptr;
    TrackMover* mover = nullptr;

private:
    testing_support::TempDir dir_;
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::AnimationSystem> animation_;
    engine::HeadlessDriver driver_;
};

} // namespace runner_test
