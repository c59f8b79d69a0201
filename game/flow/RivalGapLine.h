// The second line of the score-to-beat pill: the gap in gold digits inside the language's own
// wording ("83 TO GO", "ЕЩЁ 83", "还需83"). The number label is `Modules.textHighScore`, written by
// the track every frame; this lays the words before and after it out round it, as wide as they
// are, and shrinks the line when it would leave the pill.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class RivalGapLine : public engine::Behaviour<RivalGapLine> {
public:
    engine::Ref<engine::Text> textBefore, textNumber, textAfter;
    /// The pill's first line (whose score it is), shrunk the same way when a name or a language's
    /// heading is longer than the room.
    engine::Ref<engine::Text> textHeading;
    float left = 104;    ///< where the line starts, from the pill's left edge
    float room = 186;    ///< the width the line may take
    float spacing = 8;   ///< between the number and the words
    float centreY = -18; ///< the line's height in the pill
    float headingY = 20; ///< the first line's height in the pill

    /// The wording's two sides of its "?" (all of it before the number when it has none).
    static void Split(const std::string& wording, std::string& before, std::string& after);

    void LateUpdate() override;

private:
    int language_ = -1;
};

} // namespace game
