// What an obstacle is: how the runner's contacts with it are read, what crash it causes, and
// whether it is a permanent part of the track. One on every obstacle collider.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

/// How an obstacle's contacts are read.
enum class TypeBarrier : int32_t {
    normal = 0,     ///< as sorted; the wall flags apply to head-on and landing contacts
    alwaysFall = 1, ///< every contact is head-on (unless a wall flag makes it a side contact)
    neverFall = 2,  ///< low contacts stay landings (ramps onto train roofs)
    slowSpeed = 3,  ///< every contact only slows the runner
};

/// The kind of crash a head-on contact causes.
enum class TypeFalling : int32_t {
    front = 0,
    back = 1,
    backScene = 2,
    policeCatch = 3,
};

class BarrierInformation : public engine::Behaviour<BarrierInformation> {
public:
    bool supportSkis = false; ///< its side can be ridden on the hoverboard
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::front; ///< crash of a head-on contact
    bool isWallLeft = false;                      ///< a wall on the runner's left
    bool isWallRight = false;                     ///< a wall on the runner's right
    /// A permanent part of the track: the hoverboard's clearing skips it and the ground probe
    /// treats its top as ground.
    bool neverDestroy = false;
    /// The object that stands for the whole obstacle; its own object when left empty.
    engine::Ref<engine::GameObject> parentBarrier;

    void Awake() override;
};

} // namespace game
