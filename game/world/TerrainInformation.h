// One track segment: its code and length, the alternatives that may be laid in its place, and
// the reset of its obstacles, items and coins each time the track lays it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class TerrainInformation : public engine::Behaviour<TerrainInformation> {
public:
    std::string codeTerrain = "A00";
    /// Length along z; segments are laid centre to centre at half the sum of their lengths.
    float lengthTerrain = 5.0f;
    std::vector<std::string> listTerrainRan;         ///< codes that may be laid instead of this one
    int percentRan = 0;                              ///< chance in percent (0..100) of an alternative
    bool supportMenu = true;                         ///< may be the segment under the runner in the menu
    engine::Ref<engine::GameObject> objectTwoSide;   ///< roadside decoration (optional)
    engine::Ref<engine::GameObject> containDisplays; ///< direct children are displays (optional)
    engine::Ref<engine::GameObject> containInsteads; ///< direct children are alternates (optional)
    engine::Ref<engine::GameObject> coinDisplays;    ///< children are coin rows of displays
    engine::Ref<engine::GameObject> coinInsteads;    ///< children are coin rows of alternates
    std::vector<engine::Ref<engine::GameObject>> listObjectChilds; ///< further displays
    int handelPerTime = 10; ///< objects handled per frame by the deferred reset

    // Run-time.
    std::vector<engine::Ref<engine::GameObject>> listDisplays, listInsteads;
    std::vector<engine::Vec3> listOriginPointDisplays, listOriginPointInsteads;
    int runReset = 0;
    int typeReset = 0; ///< deferred-reset phase: 0 alternates, 1 displays
    bool startReset = false;

    /// Collects displays and alternates and records their local positions. Once per instance,
    /// when the pool creates it.
    void GetStart();
    /// Resets the segment for a new pass: at once, or spread over the next frames (`handleSafe`).
    void Restart(bool handleSafe);
    void Update() override;

    /// True when `obj` is an obstacle that drives towards the runner.
    static bool CheckMoveObject(const engine::GameObject* obj);
    /// World z of `obj`'s near end (its centre for anything but an obstacle).
    static float GetPointObject(const engine::GameObject* obj);

private:
    void ResetInstead(size_t index);
    void ResetDisplay(size_t index);
};

} // namespace game
