// The track: lays segments of the current scene ahead of the runner, moves them towards it, recycles
// them behind it, switches scenes (balloon, bonus road and back), keeps the distance score and the
// rival display, ramps the game speed, and reports where the run ended so the menu can show it.
// One component, on the main camera.
//
// [SECTION] Fields   [SECTION] Operations
// Sources: TerrainController.cpp (reset, laying, per-frame step, ramp),
// TerrainController_Scenes.cpp (scene switches, bonus scene, saved position),
// TerrainController_Rival.cpp (score text, rival display, passed effect, avatar download).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

#include "engine/core/Routine.h"

namespace engine {
class GameObject;
} // namespace engine

namespace game {

class CreatePoolTerrains;
class TerrainInformation;

class TerrainController : public engine::Behaviour<TerrainController> {
public:
    TerrainController();

    //-------------------------------------------------------------------------
    // [SECTION] Fields (defaults are the tuning values a scene may override)
    //-------------------------------------------------------------------------
    int indexScenesNow = 0;
    std::vector<int> listIndexScenesNormal; ///< scenes for ordinary running
    std::vector<int> listIndexScenesBonus;  ///< scenes used as the bonus scene
    /// Segments laid at a reset or scene switch; also the look-ahead window substitution never touches.
    int maxShowTerrainFront = 4;
    int maxShowTerrainBack = 4; ///< segments laid when the bonus scene starts
    int originMaxShowFront = 4, originMaxShowBack = 4;
    /// +1 lays at increasing z and moves the world towards -z; -1 in the bonus scene's first phase.
    int runFront = 1;
    /// Shown segments in laying order; index 0 is the oldest.
    std::vector<engine::Ref<engine::GameObject>> listShowTerrain;
    int runCodeTerrain = 0;                              ///< sequence position of the next segment to lay
    float pointCodeTerrain = 0;                          ///< z of the first segment laid when none is shown
    std::string listCodeTerrain;                         ///< replay list: codes joined by ";"
    float numEditSpeed = 0.75f;                          ///< world distance per second per unit of game speed
    float pointBySpeed = 1.0f;                           ///< score per unit of run distance and multiplier
    float timeChangeSpeed = 3.0f;                        ///< seconds between speed-ramp steps
    float stepSpeedMove = 0.001f;                        ///< game speed added by one ramp step
    float destanShowMore = 15;                           ///< margin behind the runner before recycling
    engine::Ref<engine::GameObject> effectAvatar;        ///< template of the rival-passed effect
    engine::Ref<engine::GameObject> containEffectAvatar; ///< where its copies go
    engine::Ref<CreatePoolTerrains> poolTerrains;        ///< from `Modules.poolTerrains`
    float oldSpeedGame = 1.0f;                           ///< game speed when the bonus scene started
    int oldIndexScenesNow = -1;                          ///< scene to return to after the bonus; -1 none
    float pointFirst = 0;                           ///< z of the oldest segment when the game-over push began
    float distanEffect = 3.0f, speedEffect = 0.25f; ///< game-over push: distance, step per frame
    float oldTimeEffect = 0, oldTimeLoad = 0;       ///< game time of the last passed effect and download

    //-------------------------------------------------------------------------
    // [SECTION] Operations
    //-------------------------------------------------------------------------
    static void DeclareOps(engine::OpTable& ops);

    /// Rebuilds the track from the saved track position (menu and run reset).
    void ResetTerrain();
    /// Lays the next segment; `handleSafe` spreads its reset over the next frames.
    void AddNewTerrain(bool handleSafe);
    /// Switches scene; -1 draws another normal scene (or returns from the bonus scene).
    void SetNewScene(int indexScene);
    /// Enters the bonus scene, laid backwards behind the runner first.
    void SetBonusScene();
    /// (scene, sequence index of the oldest shown segment, its z, ground height under the runner);
    /// refreshes `listCodeTerrain`. y is -1 when no menu position is found.
    engine::Vec4 GetPointRunTerrain();
    /// Writes the codes of the shown segments, oldest first, into `listCodeTerrain`.
    void GetListCodeTerrainNow();
    /// Saves where the run ended into the record's track position (`Modules.UpdateIndexRunTerrain`
    /// forwards here): scene, sequence index, z, ground height and shown codes, in one flush,
    /// unless there is no position the menu can show.
    void UpdateIndexRunTerrain();
    /// Speed ramp step (timed, reschedules itself).
    void UpdateSpeedMap();
    /// Speed climb of the bonus scene's backward phase (timed, reschedules itself).
    void UpdateSpeedBack();

    /// Shows the rival-passed effect with `sprite` and `name` (at most one per 0.2 s).
    void CreateEffectAvatar(const engine::SpriteRef& sprite, const std::string& name);
    /// Downloads a rival's avatar onto the rival panel (at most one per 0.2 s).
    engine::Routine LoadImage(std::string url);

    /// The score as the run display writes it: rounded, halves to even, at least 7 digits.
    static void FormatScoreText(float score, std::string& out);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    /// The sequence and instances of scene `index` (empty when the pool has no such scene).
    size_t SceneLength(int index) const;
    TerrainInformation* ShownInfo(size_t index) const;

private:
    void HideShownTerrain();
    void EndBackwardPhase(bool handleSafe);
    void RecycleOldest();
    void UpdateScore(float distance);
    void UpdateRival();
    engine::GameObject* PickInstance(int position);

    bool enabledOnce_ = false;
    int shownScore_ = -1; ///< the score the text shows now, to rewrite it only on change
    std::string scoreText_;
};

} // namespace game
