// lanedash-levels: writes a top-down overview picture of every scene of the track content, and
// lists any problem the content check finds.
#include <cstdio>
#include <filesystem>
#include <string>

#include "LevelOverview.h"
#include "game/state/Modules.h"

// Loads the track catalogue, reports its problems, checks every segment against the pass rules and
// draws one overview picture per scene. Findings go to stderr and do not stop the drawing, so the
// pictures are there to look at even when the content is faulty. The exit code is 0 only if no
// problem was found and every picture was written, which lets a build script rely on it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const game::TrackCatalogue catalogue = game::LoadTrackCatalogue();
    for (const std::string& p : catalogue.problems) std::fprintf(stderr, "content: %s\n", p.c_str());
    const game::PassRules rules =
        game::PassRules::FromTuning(catalogue.tuning, game::ModulesRecord{}.maxSpeedGame);
    int failed = 0, problems = 0;
    for (const game::SegmentSpec& s : catalogue.segments)
        for (const std::string& p : game::CheckSegment(s, rules)) {
            std::fprintf(stderr, "check: %s\n", p.c_str());
            ++problems;
        }
    for (size_t i = 0; i < catalogue.scenes.size(); ++i) {
        std::string name = catalogue.scenes[i].name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        // The index in front keeps scenes with equal names from overwriting each other.
        const std::filesystem::path file = out / (std::to_string(i) + "_" + name + ".png");
        if (levels::DrawScene(catalogue, static_cast<int>(i), rules, file.string()))
            std::printf("%s\n", file.c_str());
        else
            ++failed;
    }
    return failed == 0 && problems == 0 && catalogue.problems.empty() ? 0 : 1;
}
