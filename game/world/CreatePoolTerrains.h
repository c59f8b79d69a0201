// The segment pool: every segment instance any scene will show, made once during loading, one per
// physics step so the loading screen keeps drawing. The track only shows and hides them afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/world/ListCodeTerrain.h"

namespace engine {
class GameObject;
}

namespace game {

class CreatePoolTerrains : public engine::Behaviour<CreatePoolTerrains> {
public:
    /// Every segment template; each carries a `TerrainInformation` with its code.
    std::vector<engine::Ref<engine::GameObject>> listTypeTerrain;
    std::vector<ListCodeTerrain> listSceneTerrain; ///< per scene, the ordered code sequence
    std::vector<ListUseTerrain> listUseTerrain;    ///< per scene, the instances (built at loading)
    int totalObject = 0;                           ///< instances to create
    int runTime = 0;                               ///< instances created so far
    bool mesStart = false;
    int indexI = 0, indexJ = 0;
    SharedList<engine::Ref<engine::GameObject>> listTerrainNow;
    /// Makes the template of a code that `listTypeTerrain` does not hold yet (null when the code
    /// names no segment); what it makes joins the list. Lets the templates be built along with
    /// the instances, a step at a time, instead of all before the loading screen shows. Optional.
    std::function<engine::GameObject*(const std::string& code)> makeTemplate;

    static void DeclareOps(engine::OpTable& ops);

    /// Marks the pool object to survive scene loads.
    void Awake() override;
    /// Starts creation.
    void CallStart();
    /// Share of the instances made so far, 0..1; 1 for a pool that has nothing to make.
    float GetPercent() const;
    void FixedUpdate() override;

private:
    const engine::GameObject* FindTemplate(const std::string& code) const;
};

} // namespace game
