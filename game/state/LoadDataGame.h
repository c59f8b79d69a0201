// The first of the game's own logic to run: screen and time settings, the start counter, the
// first-start date stamps and the load of every saved value into `Modules`.
#pragma once

#include "engine/core/Component.h"

namespace game {

/// The loading scene creates this object before any other, and a scene build runs creation
/// callbacks in creation order, all before any enable callback: so its `Awake` has loaded the saved
/// values before any other component of the game looks at them.
class LoadDataGame : public engine::Behaviour<LoadDataGame> {
public:
    /// Starts of the application are counted up to this.
    static constexpr int kMaxTotalUseGame = 1000;

    void Awake() override;
};

} // namespace game
