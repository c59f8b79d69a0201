// The developers' frame-rate overlay.
#include "game/effects/DebugController.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/state/Modules.h"

namespace game {

void DebugController::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, DebugController, ShowFPS);
    ENGINE_OP(ops, DebugController, ClearText);
}

std::string DebugController::LastLines(const std::string& text) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    if (lines <= kMaxLines) return text;
    // Skip the first (lines - kMaxLines) line feeds; what follows is the last kMaxLines lines.
    int skip = lines - kMaxLines;
    size_t at = 0;
    while (skip > 0) {
        at = text.find('\n', at) + 1;
        --skip;
    }
    return text.substr(at);
}

void DebugController::Awake() {
    Modules.textDebug = textDebug;
}

void DebugController::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (checkFPS)
        InvokeRepeating(&DebugController::ShowFPS, 1.0f, 1.0f);
    else
        InvokeRepeating(&DebugController::ClearText, 3.0f, 3.0f);
}

void DebugController::Update() {
    // Real time, so the overlay tells the truth while the game is paused too.
    const float dt = engine::GetTime().unscaledDeltaTime;
    if (dt <= 0) return;
    smoothFrameSeconds_ =
        smoothFrameSeconds_ > 0 ? smoothFrameSeconds_ + (dt - smoothFrameSeconds_) * 0.1f : dt;
}

void DebugController::ShowFPS() {
    engine::Text* text = textDebug.Get();
    if (!text) return;
    char line[32];
    std::snprintf(line, sizeof line, "\nFPS:%g", static_cast<double>(SmoothedFps()));
    // Left on for hours the text would only grow: it keeps its last lines, as ClearText does.
    text->SetText(LastLines(text->text() + line));
}

void DebugController::ClearText() {
    engine::Text* text = textDebug.Get();
    if (!text) return;
    const std::string kept = LastLines(text->text());
    if (kept.size() != text->text().size()) text->SetText(kept);
}

} // namespace game
