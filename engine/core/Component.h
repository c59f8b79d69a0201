// Components: the behaviour attached to game objects, with the lifecycle the engine drives, named
// operations (for timed calls, messages, buttons and animation events), timed calls and routines.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace engine {

class GameObject;
class Transform;
class Component;
class Routine;
struct Collision;
class Collider;

/// Named operations of a component class. A class lists its own in a static
/// `DeclareOps(OpTable& ops)` (calling its base class's first); the engine builds the table once.
class OpTable {
public:
    using Fn = void (*)(Component&, const Value&);
    /// The bytes of a member-function pointer, so a call that names the member finds its entry.
    using MemberKey = std::array<unsigned char, sizeof(void (Component::*)())>;
    struct Entry {
        std::string name;
        Fn fn = nullptr;
        MemberKey member{};
    };

    /// Registers member function `M` under `name`. `M` takes nothing, an int, a float, a bool, a text
    /// or a `Value`.
    template <auto M>
    void Add(std::string_view name);
    const Entry* Find(std::string_view name) const;
    /// The entry registered for member `m`, or null when the class did not declare it.
    template <class M>
    const Entry* FindMember(M m) const {
        return FindKey(KeyOf(m));
    }
    template <class M>
    static MemberKey KeyOf(M m) {
        static_assert(sizeof(M) == sizeof(MemberKey), "an operation is a member function of a component");
        MemberKey key;
        std::memcpy(key.data(), &m, key.size());
        return key;
    }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    const Entry* FindKey(const MemberKey& key) const;
    std::vector<Entry> entries_;
};

/// Which per-frame callbacks a class overrides; classes that do not override one are never
/// visited for it, which keeps dispatch cheap with thousands of components.
enum CallbackBit : uint32_t {
    kCallbackUpdate = 1u << 0,
    kCallbackFixedUpdate = 1u << 1,
    kCallbackLateUpdate = 1u << 2,
};
constexpr int kDispatchPhases = 3;

/// Base of every component. Derive through `Behaviour<T>` (or `Behaviour<T, SomeComponent>`),
/// which supplies cloning, the callback mask and the operation table.
///
/// Lifecycle, in the order the engine calls it:
/// - `Awake`: once, right after the component is created in a live scene (active or not). While a
///   scene is being built or a tree instantiated, the calls wait until the whole tree exists and
///   then run in creation order, so every field set by the scene is already there.
/// - `OnEnable`: each time the component becomes enabled on an object that is active in the
///   hierarchy. `OnDisable` mirrors it (also before destruction).
/// - `Start`: once, before the first `FixedUpdate` or `Update` after its first enable.
/// - `FixedUpdate`: every physics step (before the physics world steps), while enabled.
/// - `Update`: every frame, ordered by `executionOrder` (lower first), then by enable order.
/// - `LateUpdate`: every frame after animation.
/// - `OnDestroy`: once, when the component or its object is destroyed (end of frame).
/// - Contacts: `OnCollisionEnter/Exit` and `OnTriggerEnter/Exit` after each physics step.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    /// The component's own switch; it only runs while enabled and its object is active.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return runningEnabled_; }

    /// Per-frame order: lower runs first; set it in the constructor. 1000 runs after the game's
    /// ordinary components.
    int executionOrder = 0;

    // Lifecycle (see the class comment).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Timed calls of this component's named operations, in game seconds (stopped by time scale 0).
    // They survive the object being hidden and end when the component is destroyed. Name the
    // member where the code can (`Invoke(&PageMainGame::HideCarPolice, 5)`): the compiler checks
    // it, and the class must declare it in `DeclareOps`. A name nothing answers to is reported
    // (`ReportUnknownName`: an error, and an abort in debug builds), also when cancelling.
    void Invoke(std::string_view op, float delaySeconds);
    void InvokeRepeating(std::string_view op, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view op);
    void CancelInvoke();
    bool IsInvoking(std::string_view op) const;
    bool IsInvoking() const;
    template <class C>
    void Invoke(void (C::*op)(), float delaySeconds) {
        Schedule(MemberOp(op), delaySeconds, 0.0f);
    }
    template <class C>
    void InvokeRepeating(void (C::*op)(), float delaySeconds, float repeatSeconds) {
        Schedule(MemberOp(op), delaySeconds, repeatSeconds > 0 ? repeatSeconds : 0.0f);
    }
    template <class C>
    void CancelInvoke(void (C::*op)()) {
        Cancel(MemberOp(op));
    }
    template <class C>
    bool IsInvoking(void (C::*op)()) const {
        return Pending(MemberOp(op));
    }

    /// Runs `routine` until its first wait, then resumes it each frame its wait is over. It ends
    /// when it returns, or when this object is hidden or destroyed.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Calls the named operation on this component; false when it has none of that name.
    bool CallOp(std::string_view op, const Value& arg = {});

    /// A user-interface component (`UiComponent`): the UI system walks every element's components
    /// each frame, and this answers what a `dynamic_cast` per component would, for a tenth of it.
    bool isUi() const { return ui_; }
    /// Destroyed, and waiting for the end of the frame to go (`GetComponent` no longer finds it).
    bool isDestroyed() const { return destroyed_; }

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual uint32_t CallbackMask() const { return 0; }
    virtual const OpTable* Ops() const { return nullptr; }
    virtual std::string_view TypeName() const = 0;

protected:
    /// For `UiComponent`'s constructor only.
    void MarkUi() { ui_ = true; }

private:
    friend class GameObject;
    friend class Engine;
    template <class C>
    const OpTable::Entry* MemberOp(void (C::*op)()) const {
        static_assert(std::is_base_of_v<Component, C>, "a timed call is an operation of a component");
        const OpTable* t = Ops();
        const OpTable::Entry* e = t ? t->FindMember(op) : nullptr;
        if (!e) ReportUndeclared();
        return e;
    }
    void ReportUndeclared() const;
    void Schedule(const OpTable::Entry* op, float delaySeconds, float repeatSeconds);
    void Cancel(const OpTable::Entry* op);
    bool Pending(const OpTable::Entry* op) const;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool runningEnabled_ = false; // between OnEnable and OnDisable
    bool destroyed_ = false;
    bool ui_ = false;
    int dispatchOrder_ = 0;
    int32_t dispatchSlot_[kDispatchPhases] = {-1, -1, -1};
};

namespace detail {
std::string DemangledName(const char* mangled);

template <class T>
constexpr uint32_t CallbackMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCallbackUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        m |= kCallbackFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kCallbackLateUpdate;
    return m;
}

template <class>
struct MemberFnTraits;
template <class C, class A>
struct MemberFnTraits<void (C::*)(A)> {
    using Class = C;
    using Arg = std::remove_cvref_t<A>;
    static constexpr bool kHasArg = true;
};
template <class C>
struct MemberFnTraits<void (C::*)()> {
    using Class = C;
    using Arg = void;
    static constexpr bool kHasArg = false;
};

template <class A>
A ValueAs(const Value& v) {
    if constexpr (std::is_same_v<A, int>)
        return v.AsInt();
    else if constexpr (std::is_same_v<A, float>)
        return v.AsFloat();
    else if constexpr (std::is_same_v<A, bool>)
        return v.AsBool();
    else if constexpr (std::is_same_v<A, std::string>)
        return v.AsString();
    else if constexpr (std::is_same_v<A, Value>)
        return v;
    else
        static_assert(sizeof(A) == 0, "operation argument must be int, float, bool, text or Value");
}
} // namespace detail

template <auto M>
void OpTable::Add(std::string_view name) {
    using Traits = detail::MemberFnTraits<decltype(M)>;
    using C = typename Traits::Class;
    Fn fn;
    if constexpr (Traits::kHasArg) {
        fn = [](Component& c, const Value& v) {
            (static_cast<C&>(c).*M)(detail::ValueAs<typename Traits::Arg>(v));
        };
    } else {
        fn = [](Component& c, const Value&) { (static_cast<C&>(c).*M)(); };
    }
    entries_.push_back({std::string(name), fn, KeyOf(M)});
}

/// Registers an operation under its own name: `ENGINE_OP(ops, TerrainController, UpdateSpeedMap)`.
#define ENGINE_OP(table, Class, Name) (table).template Add<&Class::Name>(#Name)

/// CRTP helper every concrete component derives from.
template <class T, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
    uint32_t CallbackMask() const override { return detail::CallbackMaskOf<T>(); }
    const OpTable* Ops() const override {
        static const OpTable table = [] {
            OpTable t;
            if constexpr (requires(OpTable & o) { T::DeclareOps(o); }) T::DeclareOps(t);
            return t;
        }();
        return &table;
    }
    std::string_view TypeName() const override {
        static const std::string name = detail::DemangledName(typeid(T).name());
        return name;
    }
};

} // namespace engine
