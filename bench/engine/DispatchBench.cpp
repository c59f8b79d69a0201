// How much the engine costs per live component each frame: the per-frame callback, the physics-step
// callback and a repeating timed call, alone and together, over 5,000 components; and how many heap
// allocations a steady frame makes (global operator new is counted in this binary).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "HeapCount.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

constexpr int kComponents = 5000;
constexpr int kWarmupFrames = 120;
constexpr int kMeasuredFrames = 1200;

uint64_t g_work = 0; // keeps the callbacks from being optimised away

class UpdateOnly : public engine::Behaviour<UpdateOnly> {
public:
    void Update() override { ++g_work; }
};

class FixedOnly : public engine::Behaviour<FixedOnly> {
public:
    void FixedUpdate() override { ++g_work; }
};

class TimedOnly : public engine::Behaviour<TimedOnly> {
public:
    void Tick() { ++g_work; }
    static void DeclareOps(engine::OpTable& ops) { ENGINE_OP(ops, TimedOnly, Tick); }
};

class Everything : public engine::Behaviour<Everything> {
public:
    void Update() override { ++g_work; }
    void FixedUpdate() override { ++g_work; }
    void Tick() { ++g_work; }
    static void DeclareOps(engine::OpTable& ops) { ENGINE_OP(ops, Everything, Tick); }
};

struct Result {
    double nsPerFrame = 0;
    double allocationsPerFrame = 0;
    uint64_t callbacks = 0;
};

/// Builds 5,000 objects with `add`, warms up, then times `kMeasuredFrames` frames of `frameSeconds`.
template <class Add>
Result Measure(float frameSeconds, Add add) {
    engine::Engine engine;
    engine.BeginBuild();
    for (int i = 0; i < kComponents; ++i) add(engine.CreateObject("Bench" + std::to_string(i)), i);
    engine.EndBuild();
    for (int i = 0; i < kWarmupFrames; ++i) engine.Frame(frameSeconds);

    const uint64_t work0 = g_work;
    const uint64_t alloc0 = HeapAllocations();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) engine.Frame(frameSeconds);
    const auto t1 = std::chrono::steady_clock::now();
    Result r;
    r.allocationsPerFrame = static_cast<double>(HeapAllocations() - alloc0) / kMeasuredFrames;
    r.nsPerFrame = std::chrono::duration<double, std::nano>(t1 - t0).count() / kMeasuredFrames;
    r.callbacks = g_work - work0;
    return r;
}

void Report(const char* what, const Result& r, double unitsPerFrame, const char* unit) {
    std::printf("%-44s %8.1f ns per %-22s %7.2f callbacks per component-frame  %6.2f allocations per frame\n",
                what, r.nsPerFrame / unitsPerFrame, unit,
                static_cast<double>(r.callbacks) / kMeasuredFrames / kComponents, r.allocationsPerFrame);
}

} // namespace

int main() {
    constexpr float k60 = 1.0f / 60.0f;
    std::printf("engine dispatch, %d live components, %d measured frames after %d warm-up frames\n",
                kComponents, kMeasuredFrames, kWarmupFrames);

    // Each frame: one Update per component.
    Result update = Measure(k60, [](engine::GameObject* go, int) { go->AddComponent<UpdateOnly>(); });
    Report("per-frame callback (Update)", update, kComponents, "component-frame");

    // Frames of exactly one physics step: one FixedUpdate per component.
    Result fixed = Measure(0.02f, [](engine::GameObject* go, int) { go->AddComponent<FixedOnly>(); });
    Report("physics-step callback (FixedUpdate)", fixed, kComponents, "component-step");

    // A timed call repeating every frame for every component: the worst case of the timed-call queue.
    Result timed = Measure(k60, [](engine::GameObject* go, int i) {
        go->AddComponent<TimedOnly>()->InvokeRepeating("Tick", 0.001f * (i % 17), k60);
    });
    Report("timed call repeating every frame", timed, static_cast<double>(timed.callbacks) / kMeasuredFrames,
           "call");

    // The game's shape: Update, FixedUpdate (0.83 steps a 60 Hz frame) and a timed call every 0.1 s.
    Result all = Measure(k60, [](engine::GameObject* go, int i) {
        go->AddComponent<Everything>()->InvokeRepeating("Tick", 0.1f * (i % 10) / 10.0f, 0.1f);
    });
    Report("all three (timed call every 0.1 s)", all, kComponents, "component-frame");
    std::printf("frame time with all three: %.1f us for %d components\n", all.nsPerFrame / 1000.0,
                kComponents);
    return 0;
}
