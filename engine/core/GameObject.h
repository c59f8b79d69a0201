// Game objects: a name, an active flag, a layer, a transform and an ordered list of components.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Engine;

class GameObject final : public Object {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself, every ancestor active, and in a live scene (templates never are).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    int layer() const { return layer_; }
    void SetLayer(int layer) {
        layer_ = layer;
        layerEpoch_.fetch_add(1, std::memory_order_relaxed);
        transform_.Written();
    }
    /// Moves at every `SetLayer` of any object (systems that keep layers between frames look).
    static uint32_t layerEpoch() { return layerEpoch_.load(std::memory_order_relaxed); }

    /// Creates a component of type T on this object. In a live scene its `Awake` runs now (or at
    /// the end of the scene build), then `OnEnable` if the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// The first component of type T (or derived from it), or null.
    template <class T>
    T* GetComponent() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->destroyed_) out.push_back(t);
    }
    /// Depth-first over this object and its descendants in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<Component*>& components() const { return components_; }

    /// Calls the operation `op` on every component of this object that has one. Returns how many
    /// did; none is a call by a name nothing answers to (`ReportUnknownName`).
    int SendMessage(std::string_view op, const Value& arg = {}) const;
    /// The same without the report, for names that come from data (animation events, which a
    /// content test resolves) and for callers that handle "nobody answered" themselves.
    int CallHandlers(std::string_view op, const Value& arg = {}) const;

    /// Descendant by name, depth-first in child order (the object itself is not considered).
    GameObject* FindChild(std::string_view name) const;

private:
    friend class Engine;
    friend class Scene;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);

    std::string name_;
    Transform transform_{this};
    Scene* scene_ = nullptr;
    std::vector<Component*> components_; // owned
    int layer_ = 0;
    static inline std::atomic<uint32_t> layerEpoch_{0};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_)
        if (T* c = GetComponent<T>()) return c;
    for (Transform* child : transform_.children())
        if (T* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy_) GetComponents<T>(out);
    for (Transform* child : transform_.children())
        child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

} // namespace engine
