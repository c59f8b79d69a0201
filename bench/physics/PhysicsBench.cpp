// Times the physics on a track of 600 colliders moving at run speed past one dynamic capsule:
// the cost of a step (also with 40 more segments hidden in a pool, recycled as the game does),
// of ray casts and of a sphere query, and heap allocations in steady steps; then the animation
// of a menu's worth of characters and dialogs.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "HeapCount.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kSegments = 20;
constexpr int kPerSegment = 30; // 600 colliders
constexpr int kPooled = 40;     // hidden segments in the pool
constexpr float kSegmentLength = 40.0f;
constexpr float kRunSpeed = 30.0f;

// The track-length steps go through here alone, so that an instruction counter can be told to
// count them: valgrind --tool=callgrind --toggle-collect='*TrackLengthStep*' bench_physics
// --steps N --segments K [--per-segment C] counts N + 200 steps with K segments (warm-up included).
[[gnu::noinline]] void TrackLengthStep(PhysicsWorld& physics, float dt) {
    physics.FixedStep(dt);
}

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Ten characters of twenty bones playing looping clips with events, and ten dialog animators
// opening and closing: the cost of the animation phase of a frame.
void BenchAnimation(Engine& engine) {
    AnimationSystem animation(engine);
    auto run = std::make_shared<AnimationClip>("run", 0.8f, WrapMode::loop);
    auto wave = std::make_shared<AnimationClip>("wave", 0.5f, WrapMode::once);
    for (int b = 0; b < 20; ++b) {
        std::string bone = "Bone" + std::to_string(b);
        run->AddEulerKey(bone, 0, {0, 0, -20})
            .AddEulerKey(bone, 0.4f, {0, 0, 20})
            .AddEulerKey(bone, 0.8f, {0, 0, -20});
        run->AddPositionKey(bone, 0, {0, 0.1f * b, 0}).AddPositionKey(bone, 0.4f, {0, 0.1f * b + 0.05f, 0});
        wave->AddScaleKey(bone, 0, {1, 1, 1}).AddScaleKey(bone, 0.5f, {1.2f, 1.2f, 1.2f});
    }
    run->AddEvent(0.1f, "Footstep").AddEvent(0.5f, "Footstep");
    std::vector<Animation*> players;
    for (int c = 0; c < 10; ++c) {
        GameObject* root = engine.CreateObject("Character");
        Transform* parent = &root->transform();
        for (int b = 0; b < 20; ++b)
            parent = &engine.CreateObject("Bone" + std::to_string(b), parent)->transform();
        auto* a = root->AddComponent<Animation>();
        a->AddClip(run);
        a->AddClip(wave);
        a->Play("run");
        players.push_back(a);
    }
    auto open = std::make_shared<AnimationClip>("open", 0.3f);
    open->AddScaleKey("", 0, {0, 0, 0})
        .AddScaleKey("", 0.3f, {1, 1, 1})
        .AddFloatKey("", "SetAlpha", 0, 0)
        .AddFloatKey("", "SetAlpha", 0.3f, 1);
    auto close = std::make_shared<AnimationClip>("close", 0.2f);
    close->AddScaleKey("", 0, {1, 1, 1}).AddScaleKey("", 0.2f, {0, 0, 0});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Hidden");
    controller->AddState("Open", open);
    controller->AddState("Close", close);
    controller->OnTrigger("Hidden", "Open", "TriOpen")
        .OnTrigger("Open", "Close", "TriClose")
        .OnEnd("Close", "Hidden");
    std::vector<Animator*> dialogs;
    for (int d = 0; d < 10; ++d) {
        auto* an = engine.CreateObject("Dialog")->AddComponent<Animator>();
        an->controller = controller;
        dialogs.push_back(an);
    }
    const float frame = 1.0f / 60.0f;
    auto drive = [&](int f) {
        for (size_t i = 0; i < dialogs.size(); ++i) {
            if ((f + static_cast<int>(i) * 7) % 60 == 0) dialogs[i]->SetTrigger("TriOpen");
            if ((f + static_cast<int>(i) * 7) % 60 == 40) dialogs[i]->SetTrigger("TriClose");
        }
        if (f % 90 == 0)
            for (Animation* a : players) {
                a->GetState("wave")->time = 0;
                a->Play(f % 180 == 0 ? "wave" : "run");
            }
        animation.Animate(frame, frame);
    };
    for (int f = 0; f < 400; ++f) drive(f);
    const int frames = 6000;
    long a0 = static_cast<long>(HeapAllocations());
    auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f) drive(f);
    double us = Micros(Clock::now() - t0) / frames;
    std::printf("animation phase, 10 characters x 20 bones and 10 dialog animators: %.2f us per frame "
                "(%ld allocations in %d frames)\n",
                us, static_cast<long>(HeapAllocations()) - a0, frames);
}

} // namespace

int main(int argc, char** argv) {
    // --steps N [--segments K]: only time N steps (for a profiler), the track-length steps with K
    // segments alone when given.
    int steps = 5000;
    if (argc > 2 && std::string(argv[1]) == "--steps") steps = std::max(1, std::atoi(argv[2]));
    // Segments on show and colliders in each: a longer track, then the short one crowded.
    std::vector<std::pair<int, int>> lengths{{10, 30}, {40, 30}, {160, 30}, {10, 480}};
    if (argc > 4 && std::string(argv[3]) == "--segments")
        lengths = {{std::max(1, std::atoi(argv[4])), kPerSegment}};
    if (argc > 6 && std::string(argv[5]) == "--per-segment")
        lengths[0].second = std::max(1, std::atoi(argv[6]));
    Engine engine;
    PhysicsWorld physics(engine);
    Layers::Define(8, "Zel-Terrain");
    Layers::Define(9, "Zel-Barrier");
    const int terrain = 8, barrier = 9;

    // The track: segments laid end to end, each with its ground, barriers, trains and coins.
    std::vector<GameObject*> segments;
    GameObject* track = engine.CreateObject("Track");
    auto makeSegment = [&](Transform* parent, float z, int perSegment = kPerSegment) {
        GameObject* seg = engine.CreateObject("Segment", parent);
        seg->transform().SetLocalPosition({0, 0, z});
        for (int k = 0; k < perSegment; ++k) {
            GameObject* o = engine.CreateObject("Item", &seg->transform());
            auto* box = o->AddComponent<BoxCollider>();
            // Trains on the left lane, barriers on the right, coins down the runner's middle lane.
            float lane = k % 3 == 0 ? -5.0f : (k % 3 == 1 ? 5.0f : 0.0f);
            float at = -kSegmentLength * 0.5f + (k + 0.5f) * kSegmentLength / static_cast<float>(perSegment);
            if (k == 0) {
                o->SetLayer(terrain);
                o->transform().SetLocalPosition({0, -0.5f, 0});
                box->size = {16, 1, kSegmentLength};
            } else if (k % 3 == 0) {
                o->SetLayer(barrier);
                o->transform().SetLocalPosition({lane, 2, at});
                box->size = {3, 4, 6}; // a train
            } else if (k % 3 == 1) {
                o->SetLayer(barrier);
                o->transform().SetLocalPosition({lane, 0.5f, at});
                box->size = {4, 1, 0.5f}; // a low barrier
            } else {
                o->transform().SetLocalPosition({lane, 1, at});
                box->size = {1, 1, 1};
                box->isTrigger = true; // a coin
            }
        }
        return seg;
    };
    for (int s = 0; s < kSegments; ++s)
        segments.push_back(makeSegment(&track->transform(), s * kSegmentLength));
    // The runner: a capsule on a child, 0.5 above the feet.
    GameObject* hero = engine.CreateObject("Hero");
    hero->transform().SetPosition({0, 0.001f, 0});
    GameObject* col = engine.CreateObject("HeroCollider", &hero->transform());
    col->transform().SetLocalPosition({0, 0.5f, 0});
    auto* cap = col->AddComponent<CapsuleCollider>();
    cap->center = {0, 0.5f, 0};
    auto* body = hero->AddComponent<Rigidbody>();
    body->sleepDelay = 0;

    const float dt = engine.time().fixedDeltaTime;
    auto moveRunner = [&](int step) {
        // Keep the runner in its lane at z 0, as the game's lane step does; hop every 2 s.
        Vec3 h = hero->transform().position();
        hero->transform().SetPosition({0, h.y, 0});
        if (step % 100 == 0) body->AddForce({0, 5, 0}, ForceMode::velocityChange);
    };
    auto advanceTrack = [&](int step) {
        // The track controller moves the shown segments and recycles the one behind to the front.
        for (GameObject* seg : segments) {
            Vec3 p = seg->transform().localPosition();
            p.z -= kRunSpeed * dt;
            if (p.z < -kSegmentLength * 1.5f) p.z += kSegments * kSegmentLength;
            seg->transform().SetLocalPosition(p);
        }
        moveRunner(step);
    };

    auto measure = [&](const char* title, const std::function<void(int)>& advance) {
        for (int i = 0; i < 200; ++i) {
            advance(i);
            physics.FixedStep(dt);
        }
        double total = 0, worst = 0;
        std::vector<double> samples;
        samples.reserve(static_cast<size_t>(steps));
        long stepAllocations = 0;
        long shapeTests = 0, nodes = 0, touching = 0;
        for (int i = 0; i < steps; ++i) {
            advance(i);
            long a0 = static_cast<long>(HeapAllocations());
            auto t0 = Clock::now();
            physics.FixedStep(dt);
            auto t1 = Clock::now();
            stepAllocations += static_cast<long>(HeapAllocations()) - a0;
            double us = Micros(t1 - t0);
            total += us;
            worst = std::max(worst, us);
            samples.push_back(us);
            shapeTests += physics.stats().shapeTests;
            nodes += physics.stats().nodesVisited;
            touching += physics.stats().touchingPairs;
        }
        std::sort(samples.begin(), samples.end());
        std::printf("physics step, %s, %d colliders registered, 1 dynamic capsule, track at %.0f units/s\n",
                    title, physics.stats().colliders, kRunSpeed);
        std::printf("  mean %.2f us, median %.2f us, p99 %.2f us, worst %.2f us over %d steps\n",
                    total / steps, samples[static_cast<size_t>(steps / 2)],
                    samples[static_cast<size_t>(steps * 99 / 100)], worst, steps);
        std::printf(
            "  per step on average: %.1f broad-phase nodes visited, %.1f shape tests, %.2f touching pairs\n",
            static_cast<double>(nodes) / steps, static_cast<double>(shapeTests) / steps,
            static_cast<double>(touching) / steps);
        std::printf("  heap allocations in %d steady steps: %ld\n", steps, stepAllocations);
    };
    measure("20 segments on show", advanceTrack);

    // The game's way: a pool holds every segment of the scene, most of them hidden; the one that
    // passes behind the runner is hidden and a hidden one is laid at the front and shown.
    {
        GameObject* pool = engine.CreateObject("Pool");
        std::vector<GameObject*> hidden;
        for (int s = 0; s < kPooled; ++s) {
            GameObject* seg = makeSegment(&pool->transform(), -1000.0f);
            seg->SetActive(false);
            hidden.push_back(seg);
        }
        for (GameObject* seg : segments) seg->transform().SetParent(&pool->transform(), false);
        size_t nextHidden = 0;
        measure("20 segments on show among 60 pooled", [&](int step) {
            for (GameObject*& seg : segments) {
                Vec3 p = seg->transform().localPosition();
                p.z -= kRunSpeed * dt;
                if (p.z >= -kSegmentLength * 1.5f) {
                    seg->transform().SetLocalPosition(p);
                    continue;
                }
                GameObject* laid = hidden[nextHidden];
                hidden[nextHidden] = seg;
                nextHidden = (nextHidden + 1) % hidden.size();
                seg->SetActive(false);
                seg = laid;
                seg->transform().SetLocalPosition({0, 0, p.z + kSegments * kSegmentLength});
                seg->SetActive(true);
            }
            moveRunner(step);
        });
        // The queries below run on the plain track again.
        for (GameObject* seg : hidden) engine.Destroy(seg);
        for (GameObject* seg : segments) seg->transform().SetParent(&track->transform(), false);
        engine.Frame(0);
        physics.FixedStep(dt);
    }

    // The step against the length of the track: the same segments, 10, 40 and 160 of them on
    // show, all moving every step. The runner only ever meets the few near it.
    auto sweep = [&] {
        engine.Destroy(track);
        engine.Frame(0);
        for (auto [count, perSegment] : lengths) {
            GameObject* longTrack = engine.CreateObject("LongTrack");
            std::vector<GameObject*> shown;
            for (int s = 0; s < count; ++s)
                shown.push_back(makeSegment(&longTrack->transform(), s * kSegmentLength, perSegment));
            auto advance = [&](int step) {
                for (GameObject* seg : shown) {
                    Vec3 p = seg->transform().localPosition();
                    p.z -= kRunSpeed * dt;
                    if (p.z < -kSegmentLength * 1.5f) p.z += static_cast<float>(count) * kSegmentLength;
                    seg->transform().SetLocalPosition(p);
                }
                moveRunner(step);
            };
            for (int i = 0; i < 200; ++i) {
                advance(i);
                TrackLengthStep(physics, dt);
            }
            std::vector<double> samples;
            for (int i = 0; i < steps; ++i) {
                advance(i);
                auto t0 = Clock::now();
                TrackLengthStep(physics, dt);
                samples.push_back(Micros(Clock::now() - t0));
            }
            std::sort(samples.begin(), samples.end());
            std::printf(
                "physics step, %3d segments on show (%4d colliders): median %.2f us, p90 %.2f us over %d "
                "steps\n",
                count, physics.stats().colliders, samples[samples.size() / 2],
                samples[samples.size() * 9 / 10], steps);
            engine.Destroy(longTrack);
            engine.Frame(0);
        }
    };

    if (argc > 2) {
        sweep();
        return 0;
    }

    // A coin flying to the magnet leaves its segment: the broad phase rebuilds at the next step.
    {
        std::vector<GameObject*> coins;
        for (GameObject* seg : segments)
            for (Transform* c : seg->transform().children())
                if (auto* b = c->gameObject()->GetComponent<BoxCollider>(); b && b->isTrigger)
                    coins.push_back(c->gameObject());
        const int n = 200;
        double rebuildTotal = 0;
        for (int i = 0; i < n; ++i) {
            GameObject* coin = coins[static_cast<size_t>(i) % coins.size()];
            Transform* home = coin->transform().parent();
            coin->transform().SetParent(nullptr);
            advanceTrack(i);
            auto t0 = Clock::now();
            physics.FixedStep(dt);
            rebuildTotal += Micros(Clock::now() - t0);
            coin->transform().SetParent(home);
            advanceTrack(i);
            physics.FixedStep(dt);
        }
        std::printf("physics step that follows a collider changing parent (broad-phase rebuild): %.2f us\n",
                    rebuildTotal / n);
    }

    struct Ray {
        const char* name;
        Vec3 origin, dir;
        float length;
        LayerMask mask;
    };
    const Ray rays[] = {
        {"ground probe (down, unlimited)", {0, 1.5f, 0}, {0, -1, 0}, kInfinity, LayerMask::All()},
        {"ceiling probe (up, unlimited)", {0, 1.5f, 0}, {0, 1, 0}, kInfinity, LayerMask::All()},
        {"shadow (down, 50, terrain only)", {0, 1.5f, 0}, {0, -1, 0}, 50.0f, LayerMask{1u << terrain}},
        {"along the track (forward, unlimited)", {0, 1.0f, 0}, {0, 0, 1}, kInfinity, LayerMask::All()},
    };
    // Queries: the best of five batches, so a busy machine disturbs the figure less.
    for (const Ray& r : rays) {
        const int n = 40000;
        long a0 = static_cast<long>(HeapAllocations());
        int hits = 0;
        double best = 1e30;
        for (int batch = 0; batch < 5; ++batch) {
            auto t0 = Clock::now();
            for (int i = 0; i < n; ++i) {
                RaycastHit hit;
                hits += physics.Raycast(r.origin, r.dir, &hit, r.length, r.mask);
            }
            best = std::min(best, Micros(Clock::now() - t0) / n);
        }
        std::printf("ray cast, %-38s %.3f us  (hit %s, %ld allocations)\n", r.name, best, hits ? "yes" : "no",
                    static_cast<long>(HeapAllocations()) - a0);
    }
    {
        std::vector<Collider*> out;
        out.reserve(256);
        const int n = 20000;
        long a0 = static_cast<long>(HeapAllocations());
        size_t found = 0;
        double best = 1e30;
        for (int batch = 0; batch < 5; ++batch) {
            auto t0 = Clock::now();
            for (int i = 0; i < n; ++i)
                found = static_cast<size_t>(physics.OverlapSphere({0, 1, 0}, 15.0f, out));
            best = std::min(best, Micros(Clock::now() - t0) / n);
        }
        std::printf(
            "overlap sphere, radius 15 around the runner: %.3f us  (%zu colliders, %ld allocations)\n", best,
            found, static_cast<long>(HeapAllocations()) - a0);
    }
    {
        // The static query API finds the world on every call, as the game's probes use it.
        const int n = 40000;
        double best = 1e30;
        int hits = 0;
        for (int batch = 0; batch < 5; ++batch) {
            auto t0 = Clock::now();
            for (int i = 0; i < n; ++i) {
                RaycastHit hit;
                hits += Physics::Raycast({0, 1.5f, 0}, {0, -1, 0}, hit, 50.0f, LayerMask{1u << terrain});
            }
            best = std::min(best, Micros(Clock::now() - t0) / n);
        }
        std::printf("ray cast through Physics::Raycast (finds the world each call), shadow probe: %.3f us "
                    "(hit %s)\n",
                    best, hits ? "yes" : "no");
    }

    sweep();
    BenchAnimation(engine);
    return 0;
}
