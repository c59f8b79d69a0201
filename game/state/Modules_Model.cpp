// The record's object-tree helpers: attaching models to a character's bones, finding children,
// switching renderers and moving trees to layers.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/render/Renderer.h"
#include "game/state/ItemAddHero.h"
#include "game/state/Modules.h"

namespace game {

// Finds the setup for codeBody on the item, then the bone that setup names under tran, and hangs a
// renamed copy of the item there. Each lookup can fail, and all of them run before Instantiate, so
// a null result leaves the tree unchanged.
engine::GameObject* ModulesRecord::SetModelUseItem(engine::Transform* tran, std::string_view codeBody,
                                                   const engine::GameObject* itemAdd,
                                                   std::string_view nameItem, bool autoScale) {
    if (!tran || !itemAdd) return nullptr;
    const auto* attach = itemAdd->GetComponent<ItemAddHero>();
    const SetupItemBody* setup = attach ? attach->FindSetup(codeBody) : nullptr;
    if (!setup) return nullptr;
    engine::GameObject* bone = GetChildObject(tran->gameObject(), setup->nameBoneAdd);
    if (!bone) return nullptr;

    engine::Transform& boneTransform = bone->transform();
    engine::GameObject* copy = engine::Engine::Current().Instantiate(
        *itemAdd, boneTransform.position(), engine::Quat::Identity(), &boneTransform);
    // The new name is the handle by which RemoveModelUseItem and HideModelUseItem find this copy
    // later.
    copy->SetName(std::string(nameItem));
    engine::Transform& t = copy->transform();
    // The placement is relative to the bone and replaces the world position passed to Instantiate.
    t.SetLocalPosition(setup->localPoint);
    t.SetLocalEulerAngles(setup->localAngle);
    if (autoScale) t.SetLocalScale(engine::Vec3::Scale(t.localScale(), setup->localScale));
    return copy;
}

// Destroys only the first match in the search order of GetChildObject; a second attachment with
// the same name stays until another call.
void ModulesRecord::RemoveModelUseItem(engine::Transform* tran, std::string_view nameItem) {
    if (!tran) return;
    if (engine::GameObject* found = GetChildObject(tran->gameObject(), nameItem)) engine::Destroy(found);
}

// Returns the hidden object so that the caller can switch it on again, or null when no descendant
// has the name.
engine::GameObject* ModulesRecord::HideModelUseItem(engine::Transform* tran, std::string_view nameItem) {
    if (!tran) return nullptr;
    engine::GameObject* found = GetChildObject(tran->gameObject(), nameItem);
    if (found) found->SetActive(false);
    return found;
}

// Depth-first search below obj, whose own name is not tested. A child's whole subtree is searched
// before its next sibling, so with duplicate names a deep match under the first child wins over a
// direct second child.
engine::GameObject* ModulesRecord::GetChildObject(const engine::GameObject* obj, std::string_view name) {
    if (!obj) return nullptr;
    for (engine::Transform* child : obj->transform().children()) {
        engine::GameObject* go = child->gameObject();
        if (go->name() == name) return go;
        if (child->childCount() > 0)
            if (engine::GameObject* found = GetChildObject(go, name)) return found;
    }
    return nullptr;
}

void ModulesRecord::SetAllRenderer(engine::Transform* tran, const std::vector<std::string>& nameStop,
                                   bool status) {
    if (!tran) return;
    // Every renderer of the object: a mesh and its blob shadow hide together.
    for (engine::Component* c : tran->gameObject()->components())
        if (auto* r = dynamic_cast<engine::Renderer*>(c)) r->SetEnabled(status);
    for (engine::Transform* child : tran->children()) {
        const std::string& name = child->gameObject()->name();
        // A stop name shields the whole subtree below it, not just that object. The starting
        // object is never compared with the list.
        if (std::find(nameStop.begin(), nameStop.end(), name) != nameStop.end()) continue;
        SetAllRenderer(child, nameStop, status);
    }
}

void ModulesRecord::SetLayer(engine::GameObject* parent, std::string_view layerName, bool includeChildren) {
    if (!parent) return;
    const int layer = engine::Layers::NameToLayer(layerName);
    // An unknown layer name changes nothing, neither on the parent nor below it.
    if (layer < 0) return;
    parent->SetLayer(layer);
    if (!includeChildren) return;
    for (engine::Transform* child : parent->transform().children())
        SetLayer(child->gameObject(), layerName, true);
}

} // namespace game
