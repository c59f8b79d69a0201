// The developers' overlay on the main page: a small frame-rate text in the top right corner, hidden
// until F1 shows it (F1 again hides it).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

/// Shows and hides the overlay with F1.
class DebugOverlayToggle : public engine::Behaviour<DebugOverlayToggle> {
public:
    engine::Ref<engine::GameObject> overlay;
    void Update() override;
};

/// The overlay (carrying a `DebugController` that shows the frame rate) under `parent`, hidden.
engine::GameObject* BuildDebugOverlay(engine::Transform* parent);

} // namespace game
