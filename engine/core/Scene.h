// A scene: a named set of root objects. The engine keeps the active scene, a persistent scene for
// objects that survive scene loads, and a template store that is never live.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Objects of a live scene receive callbacks; the template store's never do.
    bool isLive() const { return live_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Root or descendant of that name, depth-first, active or not.
    GameObject* FindAny(std::string_view name) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    bool live_;
    std::vector<GameObject*> roots_;
};

} // namespace engine
