// Registration of the game's scenes.
#include "game/scenes/GameScenes.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace game {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(kFirstScene, [](engine::Scene&) {});
}

std::string DescribeState(engine::Engine& engine) {
    char line[256];
    std::snprintf(line, sizeof line, "scene=%s objects=%zu", engine.activeScene().name().c_str(),
                  engine.activeScene().roots().size());
    return line;
}

}  // namespace game
