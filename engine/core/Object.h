// Scene objects and their generational ids: a `Ref<T>` reads as empty once its target is destroyed,
// so a component holding a reference to something that went away simply does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

/// A slot in the process-wide object table plus the generation it was issued with.
/// Index 0 is never issued, so a default id is the empty reference.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

class Object;

/// Process-wide table of live objects. Ids are handed out when an object is registered and turn
/// stale (the generation moves on) when it is unregistered.
class ObjectTable {
public:
    /// Issues an id bound to `object` and stores it in `object`.
    static ObjectId Register(Object* object);
    /// Issues an id with nothing behind it yet; `Bind` attaches the object later (used by cloning,
    /// which must know every copy's id before it copies the first reference).
    static ObjectId Reserve();
    static void Bind(ObjectId id, Object* object);
    /// Makes every reference to `object` read as empty. Safe to call twice.
    static void Unregister(Object* object);
    static Object* Resolve(ObjectId id) {
        const auto& t = Instance();
        if (id.index == 0 || id.index >= t.objects.size() || t.generations[id.index] != id.generation)
            return nullptr;
        return t.objects[id.index];
    }
    /// Number of objects currently registered (for leak checks in tests and benchmarks).
    static size_t LiveCount() { return Instance().live; }
    /// From now on free slots are taken lowest first, as a fresh table hands them out (an engine
    /// calls it when it ends, so the next one numbers its objects alike). Generations are kept, so
    /// an old reference still reads as empty.
    static void ReuseSlotsInOrder();

private:
    struct Table {
        std::vector<Object*> objects{nullptr};
        std::vector<uint32_t> generations{0};
        std::vector<uint32_t> freeSlots;
        size_t live = 0;
    };
    static Table& Instance();
};

/// While cloning a tree, every reference that points inside the source tree is redirected to the
/// copy. The cloning code installs a map; `Ref` copies consult it.
class RefRemap {
public:
    void Add(ObjectId from, ObjectId to) { entries.push_back({from, to}); }
    /// Call once after the last `Add`, before any `Map`.
    void Seal();
    ObjectId Map(ObjectId id) const;
    /// The map in force on this thread, or null outside cloning.
    static const RefRemap* Active() { return active; }
    struct Scope {
        explicit Scope(const RefRemap* m) : previous(active) { active = m; }
        ~Scope() { active = previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        const RefRemap* previous;
    };

private:
    std::vector<std::pair<ObjectId, ObjectId>> entries; // sorted by from.index once sealed
    static thread_local const RefRemap* active;
};

/// Base of everything that lives in a scene: game objects and components.
class Object {
public:
    Object() = default;
    /// Copies never share an id: the clone gets its own when it is bound into a scene.
    Object(const Object&) : id_{} {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId id() const { return id_; }
    /// True from registration until destruction.
    bool IsAlive() const { return id_.index != 0; }

private:
    friend class ObjectTable;
    ObjectId id_;
};

/// A weak, copyable reference to a scene object or component. Reads as null once the target is
/// destroyed; never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) : id_(target ? target->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : id_(Remapped(other.id())) {}
    Ref(const Ref& other) : id_(Remapped(other.id_)) {}
    Ref& operator=(const Ref& other) {
        id_ = Remapped(other.id_);
        return *this;
    }
    Ref& operator=(const T* target) {
        id_ = target ? target->id() : ObjectId{};
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        id_ = {};
        return *this;
    }

    T* Get() const { return static_cast<T*>(ObjectTable::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return Get() == o.Get();
    }
    bool operator==(const T* o) const { return Get() == o; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    static ObjectId Remapped(ObjectId id) {
        const RefRemap* m = RefRemap::Active();
        return m ? m->Map(id) : id;
    }
    ObjectId id_;
};

} // namespace engine
