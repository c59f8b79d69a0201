// The developers' overlay: a text that shows the frame rate once a second (`checkFPS`), or that
// other code writes lines into (`Modules.textDebug`) and that keeps only its last 30 lines, trimmed
// every 3 seconds.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class DebugController : public engine::Behaviour<DebugController> {
public:
    engine::Ref<engine::Text> textDebug;
    bool checkFPS = false; ///< = false

    /// Lines `ClearText` keeps.
    static constexpr int kMaxLines = 30;
    /// `text` cut to its last `kMaxLines` lines (joined by line feeds, none after the last); a text
    /// of at most that many lines comes back as it is.
    static std::string LastLines(const std::string& text);

    static void DeclareOps(engine::OpTable& ops);
    /// Appends "\nFPS:" and the smoothed frame rate, keeping the last 30 lines.
    void ShowFPS();
    /// Keeps the last 30 lines.
    void ClearText();
    /// The frame rate now, from the smoothed real frame time (0 before the first frame).
    float SmoothedFps() const { return smoothFrameSeconds_ > 0 ? 1.0f / smoothFrameSeconds_ : 0.0f; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool enabledOnce_ = false;
    float smoothFrameSeconds_ = 0;
};

} // namespace game
