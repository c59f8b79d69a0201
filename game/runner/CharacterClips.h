// Every clip the runners, the chaser and the camera rig play, keyframed in code on the named bone
// hierarchy every character model shares (see CharacterModels.h).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/runner/HeroController.h"

namespace engine {
class AnimatorController;
}

namespace game {

/// The bones of every character model, parent before child.
namespace Bones {
inline constexpr const char* kModel = "Model"; ///< the body's root; clips lift and turn it
inline constexpr const char* kHips = "Hips";
inline constexpr const char* kSpine = "Spine";
inline constexpr const char* kChest = "Chest";
inline constexpr const char* kNeck = "Neck";
inline constexpr const char* kHead = "Head";
inline constexpr const char* kArmUpperL = "ArmUpperL";
inline constexpr const char* kArmLowerL = "ArmLowerL";
inline constexpr const char* kHandL = "HandL";
inline constexpr const char* kArmUpperR = "ArmUpperR";
inline constexpr const char* kArmLowerR = "ArmLowerR";
inline constexpr const char* kHandR = "HandR";
inline constexpr const char* kLegUpperL = "LegUpperL";
inline constexpr const char* kLegLowerL = "LegLowerL";
inline constexpr const char* kFootL = "FootL";
inline constexpr const char* kLegUpperR = "LegUpperR";
inline constexpr const char* kLegLowerR = "LegLowerR";
inline constexpr const char* kFootR = "FootR";
// Attachment bones (what the `ItemAddHero` records name).
inline constexpr const char* kBoneSkis = "BoneSkis"; ///< under the feet, not moved by the clips
inline constexpr const char* kBoneBike = "BoneBike"; ///< under the body, not moved by the clips
inline constexpr const char* kBoneBack = "BoneBack"; ///< on the back of the chest
} // namespace Bones

class ClipLibrary {
public:
    /// The library, keyed once per process (clips are shared, read-only assets).
    static const ClipLibrary& Get();

    /// The clip of that name, or null.
    AnimClip Find(std::string_view name) const;
    const std::vector<AnimClip>& all() const { return clips_; }
    /// The camera rig's menu → run state machine: "CameraMenu" (default) → trigger "TriPlay" →
    /// "CameraMenuToRun" → its end → "CameraMenuRun"; trigger "TriReset" goes back to the menu.
    std::shared_ptr<const engine::AnimatorController> CameraRig(engine::Vec3 menuPoint,
                                                                engine::Vec3 menuAngle, engine::Vec3 runPoint,
                                                                engine::Vec3 runAngle, float seconds) const;

private:
    ClipLibrary();
    void Add(std::shared_ptr<engine::AnimationClip> clip);
    std::vector<AnimClip> clips_;
};

} // namespace game
