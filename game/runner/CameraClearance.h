// What the main camera must never show: the inside of a train, a roof or a wall, an item passing
// so close to the lens that it fills the screen, or an obstacle standing between the lens and the
// runner. After the follow has placed the camera, it pushes the camera out of solid track pieces
// (keeping the near plane clear of them), hides items the runner has passed once they would be
// drawn large, and hides the pieces that come between the camera and the runner until they have
// passed the lens.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class GameObject;
class MeshRenderer;
} // namespace engine

namespace game {

class CameraClearance : public engine::Behaviour<CameraClearance> {
public:
    CameraClearance();

    /// Free space kept around the near plane, beyond its own half-diagonal, metres. = 0.35
    float margin = 0.35f;
    /// An item the runner has passed is hidden once it would be drawn wider than this part of the
    /// screen's width. = 0.25
    float largestItem = 0.25f;
    /// The heights above the runner's feet that must stay in view (legs, chest, head), metres.
    float viewHeights[3] = {0.4f, 1.0f, 1.7f};

    /// Pieces hidden for standing between the camera and the runner, now.
    int hiddenPieces() const { return static_cast<int>(hidden_.size()); }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void KeepOutOfSolids(const engine::Camera& camera, engine::Vec3 runner);
    void HidePassedItems(const engine::Camera& camera, engine::Vec3 runner);
    void HideWhatCoversTheRunner(engine::Vec3 runner);
    void ShowAgainWhatHasPassed(engine::Vec3 runner);
    void Hide(engine::GameObject* piece);
    void ShowAll();

    engine::Ref<engine::Camera> camera_;
    std::vector<engine::Ref<engine::MeshRenderer>> hidden_;
    std::vector<engine::MeshRenderer*> scratch_;
};

} // namespace game
