// How well the autopilot survives the real track: two-minute direct runs on every normal scene
// over many seeds, at the start speed and with the game speed held at its maximum. Prints each
// scene's survivals and distances and, for every run that ended early, where and how: the segment
// and the z in it, the runner's lane, height and state. Each run is a process of its own (the game
// keeps process-wide state), several at a time.
//
//   autopilot_survival [seeds] [fps]               every scene, both speeds, seeds 1..seeds (20), at
//                                                  fps virtual frames a second (60)
//   autopilot_survival --run SCENE SPEED SEED [fps]  one run ("start" or "top"), its line only
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Platform.h"
#include "engine/systems/StandardSystems.h"
#include "game/GameSession.h"
#include "game/runner/Autopilot.h"
#include "game/runner/HeroController.h"
#include "game/runner/RunRecorder.h"
#include "game/scenes/RunnerScene.h"
#include "game/state/Modules.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"
#include "game/world/TrackKinds.h"

namespace {

using game::Modules;

constexpr float kRunSeconds = 120;
constexpr int kScenes = 3;
// Set from the command line before any child is forked, so every child inherits the value.
float g_fps = 60;

// The defaults describe a failed run, so a result that is filled in only partly never counts as
// survived.
struct Result {
    bool survived = false;
    float distance = 0;
    int stumbles = 0;
    float roofSeconds = 0;         ///< standing on a roof or a ramp's top
    std::string where;             ///< for a run that ended: segment, z, lane, height, state
    std::array<int, 20> pickups{}; ///< what the runner took, by item code
};

/// The item kinds the report counts, by code.
struct PickKind {
    const char* name;
    int code;
};
// The order is part of the line format: Line writes the counts in this order and ReadPickups reads
// them back by position. Each code also indexes the 20-place pickups array, so it has to stay
// below 20.
constexpr PickKind kPickKinds[] = {{"coin", 0},      {"key", 1},         {"sneaker", 2},
                                   {"magnet", 3},    {"jetpack", 4},     {"trampoline", 5},
                                   {"xpoint", 6},    {"hoverboard", 7},  {"scoreBooster", 8},
                                   {"headStart", 9}, {"mysteryBox", 10}, {"hoverbike", 11}};

/// The segment under the runner and the runner's z in it (from the segment's start).
std::string Place(const engine::Engine& engine) {
    const auto* track = engine.FindObjectOfType<game::TerrainController>();
    if (!track) return "?";
    for (size_t i = 0; i < track->listShowTerrain.size(); ++i) {
        const engine::GameObject* s = track->listShowTerrain[i].Get();
        const game::TerrainInformation* info = track->ShownInfo(i);
        // Empty entries are skipped without shifting the index, which ShownInfo shares with the
        // list.
        if (!s || !info) continue;
        // Takes the runner to be at world z 0 and the segment's position to be its middle. A
        // segment 100 long centred at z 30 gives -30 + 50 = 20, so the runner is 20 into it.
        const float z = -s->transform().position().z + info->lengthTerrain * 0.5f;
        // The start belongs to the segment and the end does not, so a runner exactly on a seam is
        // placed in one segment only.
        if (z >= 0 && z < info->lengthTerrain) {
            char text[64];
            std::snprintf(text, sizeof text, "%s z %.1f", info->codeTerrain.c_str(), static_cast<double>(z));
            return text;
        }
    }
    return "?";
}

Result RunOnce(int scene, bool top, uint64_t seed) {
    engine::SetLogLevel(engine::LogLevel::error);
    // The process id keeps the save data of runs going on side by side apart.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("lanedash-survival-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    Result r;
    {
        // The session lives in a block of its own so that it is gone before its data directory is
        // deleted.
        game::GameSession session(game::SessionConfig{data, seed, false, false});
        engine::Engine& engine = session.engine();
        game::RegisterRunDirect(engine, game::RunDirectOptions{true, scene, 0.0f});
        engine::HeadlessDriver driver(engine, 1.0f / g_fps);
        session.Start(game::kRunDirectScene);
        // Waits for play to begin, for at most 60 s. If it never does, the condition of the run
        // below already holds and the run is reported as ended.
        driver.RunUntil([] { return Modules.statusGame == game::StatusGame::play; }, 60);
        if (top) Modules.speedGame = Modules.maxSpeedGame;
        // Without a recorder the loop below stops, and the run counts as not survived with
        // distance 0.
        game::RunRecorder* recorder = engine.FindObjectOfType<game::RunRecorder>();
        std::string where;
        // The condition also does the sampling. Each call adds one deltaTime to the roof time, so
        // that figure relies on the condition being tested once a frame.
        driver.RunUntil(
            [&] {
                // Standing (not in the air) high up: on a roof, or on a ramp's top.
                if (const engine::GameObject* runner = Modules.mainCharacter.Get()) {
                    const auto* hero = runner->GetComponent<game::HeroController>();
                    if (hero && hero->doneJumpHero && !hero->checkFalling &&
                        runner->transform().position().y > game::kTrainHeight - 0.5f)
                        r.roofSeconds += engine.time().deltaTime;
                }
                // Only the first frame out of play is described, while the runner and the track
                // can still be looked up.
                if (Modules.statusGame != game::StatusGame::play && where.empty()) {
                    const engine::GameObject* runner = Modules.mainCharacter.Get();
                    const auto* hero = runner ? runner->GetComponent<game::HeroController>() : nullptr;
                    char text[200];
                    // A missing runner or hero is written as lane 9 and as -1 for contact and
                    // state, so the text keeps its shape.
                    std::snprintf(
                        text, sizeof text, "%s lane %d x %.2f y %.2f contact %d state %d%s%s at %.1fs",
                        Place(engine).c_str(), hero ? hero->numberLaneNew : 9,
                        static_cast<double>(runner ? runner->transform().position().x : 0),
                        static_cast<double>(runner ? runner->transform().position().y : 0),
                        hero ? static_cast<int>(hero->typeCollider) : -1,
                        hero ? static_cast<int>(hero->statusHero) : -1,
                        hero && hero->isDown ? " rolling" : "", hero && !hero->doneJumpHero ? " jumping" : "",
                        static_cast<double>(recorder ? recorder->secondsPlayed : 0));
                    where = text;
                }
                // Stops when the recorder is missing, when two minutes have been played or when
                // play has ended. The limit of 130 s also ends a run whose played time does not
                // advance.
                return !recorder || recorder->secondsPlayed >= kRunSeconds ||
                       Modules.statusGame != game::StatusGame::play;
            },
            kRunSeconds + 10);
        // Looked up afresh, as the runner may have gone during the run. Without it the stumbles
        // and pick-ups stay zero.
        const engine::GameObject* runner = Modules.mainCharacter.Get();
        const auto* hero = runner ? runner->GetComponent<game::HeroController>() : nullptr;
        // Reaching the time is not enough: a run that ends on the very frame that completes two
        // minutes is not a survival.
        r.survived = recorder && recorder->secondsPlayed >= kRunSeconds &&
                     Modules.statusGame == game::StatusGame::play;
        r.distance = recorder ? recorder->distance : 0;
        r.stumbles = hero ? hero->runStumbles : 0;
        r.where = where;
        if (hero) r.pickups = hero->runPickups;
    }
    std::filesystem::remove_all(data);
    return r;
}

// The first seven fields hold no spaces, and main reads them back with sscanf in this order, so a
// change here needs the same change there. The place, which does have spaces, comes after them.
std::string Line(int scene, bool top, uint64_t seed, const Result& r) {
    char text[320];
    std::snprintf(text, sizeof text, "%d %s %llu %d %.0f %d %.1f %s", scene, top ? "top" : "start",
                  static_cast<unsigned long long>(seed), r.survived ? 1 : 0, static_cast<double>(r.distance),
                  r.stumbles, static_cast<double>(r.roofSeconds), r.where.c_str());
    // The counts are added outside the fixed buffer, so a place text that is cut short cannot cost
    // them.
    std::string line = text;
    line += " |picked";
    for (const PickKind& k : kPickKinds) line += " " + std::to_string(r.pickups[static_cast<size_t>(k.code)]);
    return line;
}

/// The pick-up counts at the end of a run's line (zeros when it has none).
std::array<int, 20> ReadPickups(const std::string& line) {
    std::array<int, 20> out{};
    const size_t at = line.find("|picked");
    if (at == std::string::npos) return out;
    // Skips the 7 characters of the marker; strtol passes over the spaces before each number.
    const char* p = line.c_str() + at + 7;
    for (const PickKind& k : kPickKinds) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        // No number was read, so the line ends early; the kinds left over stay at zero.
        if (end == p) break;
        out[static_cast<size_t>(k.code)] = static_cast<int>(v);
        p = end;
    }
    return out;
}

/// Runs every job in a child process, `parallel` at a time; returns each child's line.
std::vector<std::string> RunAll(const std::vector<std::tuple<int, bool, uint64_t>>& jobs, unsigned parallel) {
    std::vector<std::string> lines(jobs.size());
    std::map<pid_t, std::pair<size_t, int>> running; // pid -> job, read end
    size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        // Tops the set up to the limit before waiting, so a finished child is replaced on the next
        // round.
        while (next < jobs.size() && running.size() < parallel) {
            int fds[2];
            if (pipe(fds) != 0) return lines;
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const auto& [scene, top, seed] = jobs[next];
                // The child has its own copy of the parent's memory, so the game's process-wide
                // state starts out the same for every run. The result can only come back through
                // the pipe.
                const std::string line = Line(scene, top, seed, RunOnce(scene, top, seed)) + "\n";
                ssize_t written = write(fds[1], line.data(), line.size());
                (void)written;
                // Unlike exit, this runs no exit handlers and does not flush output buffers copied
                // from the parent, whose text could otherwise be printed twice.
                _exit(0);
            }
            // The parent gives up its write end so that a child that dies silently leaves an end
            // of file. With this end open, the read below would block for good.
            close(fds[1]);
            // Only the parent moves on to the next job; the child has already left through _exit.
            running[pid] = {next++, fds[0]};
        }
        int status = 0;
        // Blocks until some child has ended. Reading only afterwards works because a line is far
        // smaller than a pipe's buffer, so the child never has to wait for a reader.
        const pid_t done = wait(&status);
        auto it = running.find(done);
        if (it == running.end()) continue;
        // One read is enough: the child wrote its line in a single call, with at most 319
        // characters before the twelve short counts.
        char buffer[512];
        const ssize_t n = read(it->second.second, buffer, sizeof buffer - 1);
        close(it->second.second);
        const auto& [scene, top, seed] = jobs[it->second.first];
        // An empty pipe means the child died before writing. A line in the usual format takes its
        // place, so the run is still listed and counted as not survived.
        lines[it->second.first] =
            n > 0 ? std::string(buffer, static_cast<size_t>(n))
                  : Line(scene, top, seed, Result{false, 0, 0, 0, "the run's process failed"}) + "\n";
        running.erase(it);
    }
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    // Plays a single run in this very process, with no fork, and prints the same line a child
    // would send.
    if (argc >= 5 && std::strcmp(argv[1], "--run") == 0) {
        // Text that is not a number reads as 0 and is raised to 10, so the frame time is never a
        // division by zero.
        if (argc >= 6) g_fps = std::clamp(static_cast<float>(std::atof(argv[5])), 10.0f, 240.0f);
        const int scene = std::atoi(argv[2]);
        // Any word other than "top" means the start speed.
        const bool top = std::strcmp(argv[3], "top") == 0;
        const uint64_t seed = std::strtoull(argv[4], nullptr, 10);
        std::printf("%s\n", Line(scene, top, seed, RunOnce(scene, top, seed)).c_str());
        return 0;
    }
    // At least one seed, because the averages below divide by this number.
    const int seeds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 20;
    if (argc >= 3) g_fps = std::clamp(static_cast<float>(std::atof(argv[2])), 10.0f, 240.0f);
    // The default of 20 seeds gives 2 speeds x 3 scenes x 20 = 120 jobs.
    std::vector<std::tuple<int, bool, uint64_t>> jobs;
    for (bool top : {false, true})
        for (int scene = 0; scene < kScenes; ++scene)
            for (int seed = 1; seed <= seeds; ++seed)
                jobs.emplace_back(scene, top, static_cast<uint64_t>(seed));
    // hardware_concurrency may answer 0 when it cannot tell. With a limit of 0, RunAll would never
    // start a job and never finish.
    const unsigned parallel = std::max(1u, std::thread::hardware_concurrency());
    const std::vector<std::string> lines = RunAll(jobs, parallel);

    std::printf("autopilot_survival: %d seeds x %d normal scenes, %.0f s runs at %.0f frames a second (scene "
                "speed seed "
                "survived distance stumbles roof-seconds [where it ended])\n",
                seeds, kScenes, static_cast<double>(kRunSeconds), static_cast<double>(g_fps));
    int total = 0, survivedAll = 0;
    for (bool top : {false, true})
        for (int scene = 0; scene < kScenes; ++scene) {
            int survived = 0, stumbled = 0;
            float roof = 0;
            std::vector<float> distances;
            for (size_t i = 0; i < jobs.size(); ++i) {
                if (std::get<0>(jobs[i]) != scene || std::get<1>(jobs[i]) != top) continue;
                int s = 0, ok = 0, stumbles = 0;
                float distance = 0, roofSeconds = 0;
                char speed[8];
                unsigned long long seed = 0;
                // Width 7 leaves room for the terminator in speed[8]. The run enters the sums only
                // if all seven fields were read.
                if (std::sscanf(lines[i].c_str(), "%d %7s %llu %d %f %d %f", &s, speed, &seed, &ok, &distance,
                                &stumbles, &roofSeconds) == 7) {
                    roof += roofSeconds;
                    survived += ok;
                    stumbled += stumbles;
                    distances.push_back(distance);
                }
                // The line already ends in a newline, so none is added. Runs that ended early are
                // printed as they are met, above their scene's summary.
                if (!ok) std::printf("  %s", lines[i].c_str());
            }
            std::sort(distances.begin(), distances.end());
            // Counts the seeds asked for, so failed processes lower the survival rate instead of
            // dropping out of it.
            total += seeds;
            survivedAll += survived;
            // The median is the upper of the two middle values when the count is even: of 20
            // distances, index 10, the eleventh.
            std::printf(
                "scene %d at the %s speed: %d of %d survive two minutes, %d stumbles in all, %.0f s a run on "
                "roofs; distance min %.0f median %.0f max %.0f\n",
                scene, top ? "top" : "start", survived, seeds, stumbled, static_cast<double>(roof / seeds),
                static_cast<double>(distances.empty() ? 0 : distances.front()),
                static_cast<double>(distances.empty() ? 0 : distances[distances.size() / 2]),
                static_cast<double>(distances.empty() ? 0 : distances.back()));
        }
    std::printf("all: %d of %d\n", survivedAll, total);
    // What the runs took: per kind, in how many runs and how many in all.
    for (bool top : {false, true}) {
        std::printf("picked up at the %s speed (runs that took it / total):", top ? "top" : "start");
        for (const PickKind& k : kPickKinds) {
            int runs = 0;
            long long all = 0;
            for (size_t i = 0; i < jobs.size(); ++i) {
                // Filters by speed alone, so the three scenes are taken together: 60 runs a speed
                // with 20 seeds.
                if (std::get<1>(jobs[i]) != top) continue;
                const int n = ReadPickups(lines[i])[static_cast<size_t>(k.code)];
                // Counts of 3, 0 and 2 make two runs that took the item and a total of five,
                // printed as 2/5.
                runs += n > 0 ? 1 : 0;
                all += n;
            }
            std::printf(" %s %d/%lld", k.name, runs, all);
        }
        std::printf("\n");
    }
    return 0;
}
