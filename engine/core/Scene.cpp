// Scene lookups.
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

// Tries each root's own name, then its FindChild, in root order; null if nothing matches.
GameObject* Scene::FindAny(std::string_view name) const {
    for (GameObject* root : roots_) {
        if (root->name() == name) return root;
        if (GameObject* g = root->FindChild(name)) return g;
    }
    return nullptr;
}

} // namespace engine
