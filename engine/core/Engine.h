// The engine instance: scenes and objects, the frame loop, time, timed calls, routines, random,
// input and the systems (physics, animation, rendering, audio) that plug into the frame.
//
// [SECTION] Systems   [SECTION] Engine   [SECTION] Accessors
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

//-----------------------------------------------------------------------------
// [SECTION] Systems
//-----------------------------------------------------------------------------

/// A subsystem that takes part in every frame. Hooks run in the frame order:
/// `BeginFrame` (after input arrived, before physics: user-interface pointer events),
/// `FixedStep` (each physics step, after the components' `FixedUpdate`), `Animate` (after timed
/// calls and routines), `Render` (last).
class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*stepSeconds*/) {}
    virtual void Animate(float /*deltaSeconds*/, float /*unscaledDeltaSeconds*/) {}
    virtual void Render() {}
    /// Systems run in ascending order within each hook. = 0
    virtual int SystemOrder() const { return 0; }
};

//-----------------------------------------------------------------------------
// [SECTION] Engine
//-----------------------------------------------------------------------------

struct EngineConfig {
    float fixedDeltaTime = 0.02f; ///< physics step in seconds
    uint64_t seed = 1;            ///< random seed
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this process (there is one at a time).
    static Engine& Current();
    static Engine* TryCurrent() { return current_; }

    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Screen& screen() { return screen_; }

    /// State a module keeps for this engine (a registry, a counter, a cache), made with `T{}` on
    /// first use and destroyed with the engine after its scenes, so a second engine in the process
    /// starts from the same state as the first. The modules above the core keep theirs here
    /// rather than in statics.
    template <class T>
    T& InstanceState();

    // Scenes -----------------------------------------------------------------
    using SceneBuilder = std::function<void(Scene&)>;
    /// Makes a scene loadable by name; `builder` creates its objects (the engine batches their
    /// creation callbacks until it returns).
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    /// Replaces the active scene at the end of this frame; objects kept with `DontDestroyOnLoad`
    /// survive. An unknown name is ignored with a warning.
    void LoadScene(std::string_view name);
    /// Replaces the active scene now (start-up and tests).
    void LoadSceneImmediate(std::string_view name);
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    Scene& templateStore() { return *templates_; }
    /// Number of scene loads so far (a test can wait for one).
    int sceneLoadCount() const { return sceneLoads_; }

    // Objects ----------------------------------------------------------------
    /// A new object in the active scene (or under `parent`, in its scene).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// A new object in the template store: never live, copied with `Instantiate`.
    GameObject* CreateTemplate(std::string name, Transform* parent = nullptr);
    /// Deep copy of `original` with its components; references that point inside the copied
    /// tree are redirected to the copies, others are kept. The copy keeps the original's local
    /// pose under `parent` (or the active scene's root).
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    /// The same, placed at a world position and rotation.
    GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    /// Destroys a game object (with its children) or a component at the end of this frame, or
    /// `delaySeconds` of game time later. References to it read as empty from then on.
    void Destroy(Object* object, float delaySeconds = 0.0f);
    /// Moves a root object (and its tree) into the persistent scene.
    void DontDestroyOnLoad(GameObject* object);
    /// An active object of that name in the persistent or active scene, depth-first; or null.
    GameObject* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

    /// Between these calls, creation callbacks wait; `EndBuild` runs every waiting `Awake` in
    /// creation order, then the `OnEnable` calls. Nestable.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // Frame ------------------------------------------------------------------
    /// Runs one frame that took `realDeltaSeconds` of real time.
    void Frame(float realDeltaSeconds);

    void AddSystem(System* system);
    void RemoveSystem(System* system);
    /// The first system that is an `S`, or null. Looked up once per type until the systems
    /// change: queries find their world this way on every call.
    template <class S>
    S* GetSystem() const {
        const std::type_info& type = typeid(S);
        for (const auto& [t, found] : systemCache_)
            if (*t == type) return static_cast<S*>(found);
        S* result = nullptr;
        for (System* s : systems_)
            if ((result = dynamic_cast<S*>(s))) break;
        systemCache_.emplace_back(&type, result);
        return result;
    }

    // Statistics for tests and benchmarks.
    size_t pendingTimedCallCount() const;
    size_t runningRoutineCount() const { return routines_.size(); }
    /// Objects and components created since start (the steady-frame check counts them).
    uint64_t createdObjectCount() const { return createdObjects_; }
    uint64_t destroyedObjectCount() const { return destroyedObjects_; }
    /// Changes whenever an object is created, destroyed, re-parented, moved among its siblings,
    /// shown or hidden, or a component is added, enabled, disabled or destroyed: a system that
    /// keeps what the hierarchy looked like (the UI's laid-out tree) compares it.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void HierarchyChanged() { ++hierarchyVersion_; }

    // Used by Component and GameObject --------------------------------------
    double CurrentGameTime() const { return time_.inFixedStep ? fixedTime_ : gameTime_; }
    double CurrentRealTime() const { return realTime_; }
    void ScheduleCall(Component* target, const OpTable::Entry* op, float delay, float repeat);
    void CancelCalls(const Component* target, const OpTable::Entry* op); // op null: all
    bool HasCall(const Component* target, const OpTable::Entry* op) const;
    void StartRoutine(Component* owner, Routine routine);
    void StopRoutines(const GameObject* object, const Component* only = nullptr);
    void ComponentAttached(Component* c);
    void ActivationChanged(GameObject* object);
    void EnableChanged(Component* c);

private:
    friend class GameObject;
    friend class Transform;
    // Plain data, so the queue's heap moves entries as bytes: a `Ref` here would consult the
    // clone remap on every move, and the queue moves entries a dozen times per call.
    struct TimedCall {
        double due;
        uint64_t seq;
        ObjectId target;
        const OpTable::Entry* op;
        float repeat; // 0: once
        bool cancelled;
    };
    struct DispatchBucket {
        std::vector<Component*> items;
        size_t holes = 0;
        size_t limit = 0;
    };
    struct DispatchList {
        std::map<int, DispatchBucket> buckets;
        bool dirty = false;
    };
    struct DelayedDestroy {
        double due;
        ObjectId id;
    };

    void RunPendingStarts();
    void Dispatch(int phase);
    void RunTimedCalls();
    void RunRoutines();
    void ProcessDestroys();
    void CompactDispatch();
    void DoEnable(Component* c);
    void DoDisable(Component* c);
    void Awaken(Component* c);
    void PropagateActivation(GameObject* object);
    void DestroyNow(Object* object);
    void DestroyTree(GameObject* object);
    void DeleteTree(GameObject* object);
    void DestroyComponentNow(Component* c);
    void UnloadScene(Scene& scene);
    void PerformSceneLoad(const std::string& name);
    GameObject* NewObject(std::string name, Scene& scene, Transform* parent);
    GameObject* CloneTree(const GameObject& original, Scene& scene, Transform* parent);
    void SetObjectScene(GameObject* object, Scene* scene);
    void AddRoot(Scene& scene, GameObject* object);
    void RemoveRoot(GameObject* object);

    static Engine* current_;

    Time time_;
    Input input_;
    Random random_;
    Screen screen_;
    double gameTime_ = 0, fixedTime_ = 0, realTime_ = 0;

    std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
    std::unique_ptr<Scene> activeScene_, persistentScene_, templates_;
    std::string pendingScene_;
    int sceneLoads_ = 0;

    std::vector<System*> systems_;
    // What GetSystem found per type (null too); emptied whenever a system comes or goes.
    // (the found pointer is an `S*` of that type: a system may be looked up by an interface).
    mutable std::vector<std::pair<const std::type_info*, void*>> systemCache_;
    DispatchList dispatch_[kDispatchPhases];
    std::vector<Ref<Component>> pendingStart_, startBatch_;
    int buildDepth_ = 0;
    std::vector<Ref<Component>> buildQueue_;

    std::vector<TimedCall> calls_; // binary heap on (due, seq)
    uint64_t callSeq_ = 0;
    size_t cancelledCalls_ = 0;
    TimedCall* runningCall_ = nullptr;
    bool runningCallCancelled_ = false;

    std::vector<std::unique_ptr<RoutineState>> routines_;

    std::vector<ObjectId> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    uint64_t createdObjects_ = 0, destroyedObjects_ = 0;
    uint64_t hierarchyVersion_ = 0;

    struct StateSlot {
        virtual ~StateSlot() = default;
    };
    template <class T>
    struct StateOf final : StateSlot {
        T value{};
    };
    // Destroyed by ~Engine after the scenes, in reverse order of first use.
    std::vector<std::pair<const std::type_info*, std::unique_ptr<StateSlot>>> instanceState_;
};

template <class T>
T& Engine::InstanceState() {
    for (auto& [type, slot] : instanceState_)
        if (type == &typeid(T) || *type == typeid(T)) return static_cast<StateOf<T>*>(slot.get())->value;
    instanceState_.emplace_back(&typeid(T), std::make_unique<StateOf<T>>());
    return static_cast<StateOf<T>*>(instanceState_.back().second.get())->value;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (Scene* s : {persistentScene_.get(), activeScene_.get()})
        for (GameObject* root : s->roots())
            if (T* c = root->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (Scene* s : {persistentScene_.get(), activeScene_.get()})
        for (GameObject* root : s->roots()) root->GetComponentsInChildren<T>(out, includeInactive);
}

//-----------------------------------------------------------------------------
// [SECTION] Accessors (the current engine's services)
//-----------------------------------------------------------------------------

inline Time& GetTime() {
    return Engine::Current().time();
}
inline Input& GetInput() {
    return Engine::Current().input();
}
inline Random& GetRandom() {
    return Engine::Current().random();
}
inline Screen& GetScreen() {
    return Engine::Current().screen();
}
inline void Destroy(Object* object, float delaySeconds = 0.0f) {
    Engine::Current().Destroy(object, delaySeconds);
}

} // namespace engine
