// Board models that show the board the player has chosen: a `ChangeMeshHoverboard` child gives its
// parent the chosen board's meshes whenever it is shown, and `AddChangeMesh` puts such a child
// (copied from a template) under the model it sits on. The track's hoverboard pick-up carries one,
// so a new choice shows on the next pick-up laid out.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class Engine;
}

namespace game {

/// One board's look: its deck (`mesh` with `material`) and its glowing pads (optional).
struct SetupMeshHoverboard {
    std::string id; ///< a board id
    engine::MeshRef mesh;
    engine::MaterialRef material;
    engine::MeshRef glowMesh;
    engine::MaterialRef glowMaterial;

    SetupMeshHoverboard(std::string id, engine::MeshRef mesh, engine::MaterialRef material)
        : id(std::move(id)), mesh(std::move(mesh)), material(std::move(material)) {}
};

class ChangeMeshHoverboard : public engine::Behaviour<ChangeMeshHoverboard> {
public:
    std::vector<SetupMeshHoverboard> listHoverboard; ///< one record per board

    /// The parent takes the record of `Modules.codeSkisUse`; without one nothing changes.
    void OnEnable() override;
};

class AddChangeMesh : public engine::Behaviour<AddChangeMesh> {
public:
    engine::Ref<engine::GameObject> objectCheck; ///< template carrying a `ChangeMeshHoverboard`

    /// The first time only: the copy of `objectCheck` as a child of this object.
    void OnEnable() override;

private:
    bool added_ = false;
};

/// The template of the chosen-board child with a record for every one of `boards` (the board
/// templates), built once in the template store; later calls return it. Null without boards.
engine::GameObject* ChosenBoardTemplate(engine::Engine& engine,
                                        const std::vector<engine::GameObject*>& boards);

} // namespace game
