// audio_bench: what the sound device costs a frame. Ten one-shot sources and a music loop on the
// OpenAL loopback device, a coin every sixth frame at a climbing pitch and a busy-source search
// every frame, as the game does; every effect comes round in turn. Prints nanoseconds per call and heap
// allocations per frame.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/audio/openal/OpenAlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"

// Every allocation of the process, C and C++, OpenAL's included, goes through these (glibc).
extern "C" {
// The replacements below forward to these because a call to malloc from inside malloc would
// recurse without end. free needs no replacement, since the blocks still come from glibc's own
// heap.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}
namespace {
// Starts at zero by constant initialisation, so it can be counted on before main runs. Any thread
// may add to it; relaxed order is enough because only the total matters.
std::atomic<uint64_t> g_allocations{0};
}

extern "C" {
void* malloc(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t m) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, m);
}
// Counts calls rather than blocks: a realloc that shrinks or grows a block in place still adds
// one.
void* realloc(void* p, size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
// Reports failure through its return value, so a null block has to be turned into a nonzero code
// here.
int posix_memalign(void** out, size_t alignment, size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    *out = __libc_memalign(alignment, n);
    return *out ? 0 : 12;
}
void* aligned_alloc(size_t alignment, size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, n);
}
}

namespace {

using Clock = std::chrono::steady_clock;
// 44100 / 60 divides exactly into 735 samples a channel per frame, so rendering one frame at a
// time loses nothing to rounding.
constexpr int kRate = 44100, kFps = 60, kWarmFrames = 600, kFrames = 6000, kShotSources = 10;

double Ns(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

} // namespace

int main() {
    // The final 0 keeps a driver already chosen in the environment. It has to be set before the
    // device is opened.
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::Platform platform(
        engine::PlatformConfig{std::filesystem::temp_directory_path() / "lanedash-audio-bench"});
    engine::Engine engine;
    auto t0 = Clock::now();
    engine::SoundBank bank = engine::SoundBank::Load();
    const double loadMs = Ns(Clock::now() - t0) / 1e6;
    if (bank.entries().empty()) {
        std::fprintf(stderr, "audio_bench: no generated sounds found\n");
        return 1;
    }
    auto device = engine::OpenAlAudioDevice::OpenLoopback(kRate);
    if (!device) {
        std::fprintf(stderr, "audio_bench: this OpenAL has no loopback device\n");
        return 1;
    }
    device->Install(engine);

    std::vector<engine::AudioSource*> shots;
    for (int i = 0; i < kShotSources; ++i)
        shots.push_back(engine.CreateObject("shot")->AddComponent<engine::AudioSource>());
    auto* music = engine.CreateObject("music")->AddComponent<engine::AudioSource>();
    music->clip = bank.Get("audioBackgrond");
    music->loop = true;
    music->Play();

    // Looping clips and entries without a clip are left out, so the rotation below plays only
    // one-shot sounds.
    std::vector<engine::AudioClipRef> effects;
    for (const auto& e : bank.entries())
        if (!e.loop && e.clip) effects.push_back(e.clip);
    const engine::AudioClipRef coin = bank.Get("EatCoin");

    // One frame of interleaved stereo: 735 samples for each of 2 channels, 1470 values.
    std::vector<int16_t> mix(static_cast<size_t>(kRate / kFps) * 2);
    double playNs = 0, pollNs = 0, mixNs = 0, frameNs = 0;
    long plays = 0, polls = 0;
    uint64_t alloc0 = 0;
    float pitch = 0.75f;
    for (int frame = 0; frame < kWarmFrames + kFrames; ++frame) {
        // Every total restarts once the 600 warm-up frames are over, so first-use costs stay out
        // of the averages and only the next 6000 frames count.
        if (frame == kWarmFrames) {
            alloc0 = g_allocations.load();
            playNs = pollNs = mixNs = frameNs = 0;
            plays = polls = 0;
        }
        // The busy-source search: the first source not playing, else the first.
        auto a = Clock::now();
        // With all ten sources busy this stays the first one, and its sound is replaced.
        engine::AudioSource* free = shots[0];
        for (engine::AudioSource* s : shots) {
            // Counted per query, not per search, because a search stops after anything from one to
            // ten queries.
            ++polls;
            if (!s->isPlaying()) {
                free = s;
                break;
            }
        }
        auto b = Clock::now();
        pollNs += Ns(b - a);
        // A sound starts every sixth frame. Multiples of 12 take the coin; frames 6, 18 and 30
        // take effects 0, 1 and 2, wrapping at the end of the list. The measured part therefore
        // holds 1000 plays.
        if (frame % 6 == 0) {
            const bool isCoin = frame % 12 == 0;
            free->clip = isCoin ? coin : effects[static_cast<size_t>(frame / 12) % effects.size()];
            free->pitch = isCoin ? pitch : 1.0f;
            // The pitch also moves on when an effect plays, so successive coins are two steps
            // apart: 0.75, 0.83, 0.91.
            pitch = pitch >= 0.95f ? 0.75f : pitch + 0.04f;
            free->Play();
            ++plays;
            // Measured from the end of the search, so setting the clip and pitch is part of the
            // cost of a play.
            playNs += Ns(Clock::now() - b);
        }
        auto c = Clock::now();
        engine.Frame(1.0f / kFps);
        auto d = Clock::now();
        // A loopback device moves on only when asked to render. Without this call no source would
        // ever finish and the search would soon find all ten busy.
        device->RenderLoopback(mix.data(), kRate / kFps);
        auto e = Clock::now();
        frameNs += Ns(d - c);
        mixNs += Ns(e - d);
    }
    // Covers the whole loop, mixing included, on every thread.
    const double allocationsPerFrame = static_cast<double>(g_allocations.load() - alloc0) / kFrames;

    std::printf("audio_bench: %zu clips loaded from disk in %.1f ms (%zu buffers uploaded)\n",
                bank.entries().size(), loadMs, device->bufferCount());
    std::printf("  Play (voice choice, buffer lookup, AL calls)  %8.0f ns per call\n", playNs / plays);
    std::printf("  isPlaying (AL source state)                   %8.0f ns per call\n", pollNs / polls);
    std::printf("  engine frame with the device's upkeep         %8.0f ns per frame\n", frameNs / kFrames);
    std::printf(
        "  OpenAL mixing 1/60 s, 44.1 kHz stereo         %8.0f ns per frame (the mixer thread's work)\n",
        mixNs / kFrames);
    std::printf("  heap allocations per steady frame             %8.2f\n", allocationsPerFrame);
    return 0;
}
