// A number counted up into its label with a pulse: over `timeEffect` physics steps the label
// climbs to the target while it swells towards `colorEffect` and `addSizeFont` larger and back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class EffectUpScore : public engine::Behaviour<EffectUpScore> {
public:
    int timeEffect = 10;    ///< physics steps to reach the target
    int timeHalfEffect = 5; ///< steps of each half of the pulse (timeEffect / 2 at start)
    engine::Color colorEffect{1, 235 / 255.0f, 4 / 255.0f, 1};
    int addSizeFont = 5;
    engine::Ref<engine::Text> myText; ///< the label on this object, taken at start
    engine::Color oldColor = engine::Color::White();
    float oldSize = 20;
    bool mesEffect = false;
    bool runUp = true;
    int runTime = 0;
    float scoreNew = 0, scoreRun = 0, stepScore = 0;
    engine::Color stepColor{0, 0, 0, 0};
    float stepSize = 0;

    static void DeclareOps(engine::OpTable& ops);

    /// Counts up from 0 to `score`; a call while one runs starts again from 0 with the colour and
    /// size as they are.
    void StartEffect(float score);

    void Start() override;
    void FixedUpdate() override;

private:
    void Show(float value);
    bool started_ = false;
};

} // namespace game
