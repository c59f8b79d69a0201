// The chosen board on every board model.
#include "game/shop/ChangeMeshHoverboard.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/runner/SkisController.h"
#include "game/state/Modules.h"

namespace game {

namespace {
// ChosenBoardTemplate looks the template up and creates it under this one name, which is how a
// second call finds what the first one built.
constexpr const char* kTemplateName = "ChangeMeshHoverboard";
}

// Scans the records for the chosen id and dresses the parent's renderers with the first match.
// Without a parent or a matching record the model keeps the look it had.
void ChangeMeshHoverboard::OnEnable() {
    engine::Transform* parent = transform().parent();
    if (!parent) return;
    for (const SetupMeshHoverboard& record : listHoverboard) {
        if (record.id != Modules.codeSkisUse) continue;
        engine::GameObject* model = parent->gameObject();
        std::vector<engine::MeshRenderer*> renderers;
        model->GetComponents(renderers);
        // A parent with no renderer gets one here, so index 0 exists below and holds the deck;
        // index 1 is for the pads.
        if (renderers.empty()) renderers.push_back(model->AddComponent<engine::MeshRenderer>());
        renderers[0]->mesh = record.mesh;
        renderers[0]->material = record.material;
        // The pads: a second renderer when the board has them, none drawn when it has not.
        if (record.glowMesh) {
            // The second renderer is added once and then reused: a later board without pads only
            // disables it, so one with pads must enable it again.
            if (renderers.size() < 2) renderers.push_back(model->AddComponent<engine::MeshRenderer>());
            renderers[1]->mesh = record.glowMesh;
            renderers[1]->material = record.glowMaterial;
            renderers[1]->SetEnabled(true);
        } else if (renderers.size() > 1) {
            renderers[1]->SetEnabled(false);
        }
        return;
    }
}

void AddChangeMesh::OnEnable() {
    if (added_) return;
    // The flag is raised before the copy is made and never lowered, so showing the model again
    // does not stack up further children.
    added_ = true;
    if (const engine::GameObject* t = objectCheck.Get())
        engine::Engine::Current().Instantiate(*t, &transform());
}

engine::GameObject* ChosenBoardTemplate(engine::Engine& engine,
                                        const std::vector<engine::GameObject*>& boards) {
    if (engine::GameObject* found = engine.templateStore().FindAny(kTemplateName)) return found;
    if (boards.empty()) return nullptr;
    engine::GameObject* t = engine.CreateTemplate(kTemplateName);
    auto* change = t->AddComponent<ChangeMeshHoverboard>();
    for (const engine::GameObject* board : boards) {
        const SkisController* skis = board ? board->GetComponent<SkisController>() : nullptr;
        // Null boards, boards without a SkisController and boards without a renderer get no
        // record, so choosing one of them leaves the models unchanged.
        if (!skis) continue;
        std::vector<engine::MeshRenderer*> parts;
        board->GetComponents(parts);
        if (parts.empty()) continue;
        SetupMeshHoverboard record(skis->idSkis, parts[0]->mesh, parts[0]->material);
        if (parts.size() > 1) {
            record.glowMesh = parts[1]->mesh;
            record.glowMaterial = parts[1]->material;
        }
        change->listHoverboard.push_back(std::move(record));
    }
    return t;
}

} // namespace game
