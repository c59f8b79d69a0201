// The count-up with its pulse.
#include "game/flow/EffectUpScore.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

// Animates a label in fixed steps from a baseline colour and size that Start captures once.
// StartEffect turns the target, colour and size differences into per-step amounts and raises
// mesEffect; FixedUpdate applies them, first upwards, then with the sign reversed, and finally
// restores target and baseline exactly.
void EffectUpScore::DeclareOps(engine::OpTable& ops) {
    ENGINE_OP(ops, EffectUpScore, StartEffect);
}

void EffectUpScore::Start() {
    // Keeps a later call from taking a label in mid-pulse as the baseline.
    if (started_) return;
    started_ = true;
    timeHalfEffect = timeEffect / 2;
    myText = gameObject()->GetComponent<engine::Text>();
    if (engine::Text* t = myText.Get()) {
        oldColor = t->color;
        oldSize = static_cast<float>(t->fontSize);
    }
}

void EffectUpScore::Show(float value) {
    if (engine::Text* t = myText.Get()) {
        char line[24];
        std::snprintf(line, sizeof line, "%ld", std::lround(value));
        t->SetText(line);
    }
}

void EffectUpScore::StartEffect(float score) {
    // A label counted before its first frame takes its baseline now.
    Start();
    // A timeEffect of 1 halves to 0 in whole numbers; dividing by 1 instead keeps the steps
    // finite.
    const float half = timeHalfEffect > 0 ? static_cast<float>(timeHalfEffect) : 1.0f;
    scoreNew = score;
    stepScore = timeEffect != 0 ? score / static_cast<float>(timeEffect) : score;
    // Measured from the baseline, not from the label's present colour. With the defaults, size
    // grows by 5 / 5 = 1 a step.
    stepColor = {(colorEffect.r - oldColor.r) / half, (colorEffect.g - oldColor.g) / half,
                 (colorEffect.b - oldColor.b) / half, (colorEffect.a - oldColor.a) / half};
    stepSize = static_cast<float>(addSizeFont) / half;
    scoreRun = 0;
    runTime = 0;
    runUp = true;
    mesEffect = true;
}

void EffectUpScore::FixedUpdate() {
    if (!mesEffect) return;
    engine::Text* t = myText.Get();
    scoreRun += stepScore;
    Show(scoreRun);
    if (runTime < timeHalfEffect) {
        runTime += 1;
        if (!t) return;
        const float sign = runUp ? 1.0f : -1.0f;
        engine::Color c = t->color;
        t->color = {c.r + sign * stepColor.r, c.g + sign * stepColor.g, c.b + sign * stepColor.b,
                    c.a + sign * stepColor.a};
        t->fontSize = static_cast<int>(std::lround(static_cast<float>(t->fontSize) + sign * stepSize));
        return;
    }
    // The turn takes a step of its own. With halves of 5, that is five steps up, one to turn, five
    // down and one to settle.
    if (runUp) {
        runUp = false;
        runTime = 0;
        return;
    }
    mesEffect = false;
    // The running sum also grows on the turning and settling steps, so the target itself is
    // written last.
    Show(scoreNew);
    if (t) {
        t->color = oldColor;
        t->fontSize = static_cast<int>(std::lround(oldSize));
    }
}

} // namespace game
