// The distance score and its text on the run display.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/state/Modules.h"
#include "game/world/TerrainController.h"

namespace game {

void TerrainController::FormatScoreText(float score, std::string& out) {
    // Scores far beyond any run are clamped rather than overflowing the integer conversion.
    const double rounded = std::nearbyint(std::clamp(static_cast<double>(score), -1e15, 1e15));
    char text[24];
    std::snprintf(text, sizeof text, "%07lld", static_cast<long long>(rounded));
    out.assign(text);
}

void TerrainController::UpdateScore(float distance) {
    if (Modules.gameGuide == "YES" || runFront < 0) return;
    Modules.scorePlayer += pointBySpeed * static_cast<float>(Modules.xPointPlayer) * distance;
    const int shown = engine::RoundToInt(Modules.scorePlayer);
    if (shown != shownScore_) {
        shownScore_ = shown;
        FormatScoreText(Modules.scorePlayer, scoreText_);
    }
}

}  // namespace game
