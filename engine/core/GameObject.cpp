// Game objects: activation, components, messages and child lookups.
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    for (Component* c : components_) delete c;
    components_.clear();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.release();
    raw->owner_ = this;
    ObjectTable::Register(raw);
    components_.push_back(raw);
    if (Engine* e = Engine::TryCurrent()) e->ComponentAttached(raw);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    if (Engine* e = Engine::TryCurrent()) e->ActivationChanged(this);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
}

int GameObject::SendMessage(std::string_view op, const Value& arg) const {
    const int handled = CallHandlers(op, arg);
    if (handled == 0) ReportUnknownName("message", name_, op);
    return handled;
}

int GameObject::CallHandlers(std::string_view op, const Value& arg) const {
    int handled = 0;
    // Index loop: a handler may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->destroyed_) continue;
        if (c->CallOp(op, arg)) ++handled;
    }
    return handled;
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (Transform* child : transform_.children()) {
        GameObject* g = child->gameObject();
        if (g->name_ == name) return g;
        if (!child->children().empty())
            if (GameObject* found = g->FindChild(name)) return found;
    }
    return nullptr;
}

} // namespace engine
