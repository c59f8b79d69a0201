// A sign on an obstacle that says, by shape alone, what the runner must do: jump (a chevron up),
// roll (a chevron down), change lanes (a cross; framed on an oncoming train), run up (an arrow on
// the ground before a ramp). White on black, so it reads in any colour vision and in the dark
// scenes. Items get a disc on the ground under them with a pattern of their own (a number of
// spokes), so two items of similar shape never differ by colour alone. Shown while the
// colour-blind setting is on; it follows a change of the setting at the next frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
}

namespace game {

struct SegmentBuildContext;

enum class CueShape : uint8_t { jump, roll, changeLane, oncoming, runUp, item };

class ColourBlindCue : public engine::Behaviour<ColourBlindCue> {
public:
    engine::Ref<engine::MeshRenderer> sign;
    CueShape shape = CueShape::changeLane;
    int spokes = 0; ///< an item's pattern (AddColourBlindCue)

    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    int shown_ = -1; // the setting last applied; -1 none yet
};

/// Adds a cue of `shape` under `parent` at `at` (its face towards the runner), `size` metres
/// across; lying flat on the ground when `flat`. An item's cue has `spokes` spokes (1..8; 0 is a
/// ring alone, 9..16 a ring with `spokes` - 8).
engine::GameObject* AddColourBlindCue(engine::GameObject* parent, SegmentBuildContext& c, CueShape shape,
                                      engine::Vec3 at, float size, bool flat = false, int spokes = 0);

} // namespace game
