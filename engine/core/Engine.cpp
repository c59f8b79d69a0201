// The engine instance: object lifetime, activation, the frame loop, timed calls and routines.
//
// [SECTION] Life of the engine   [SECTION] Scenes and objects   [SECTION] Activation
// [SECTION] Destruction   [SECTION] Frame   [SECTION] Timed calls   [SECTION] Routines
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {

// Keeps one running game world: scenes hold trees of objects, and components in live scenes are
// awakened, enabled, dispatched and destroyed here. Frame drives it through fixed steps, Update,
// timed calls, routines and late callbacks, and only then carries out queued destruction and scene
// changes. Building a scene or cloning a tree queues components until EndBuild, so Awake sees the
// complete tree. Because callbacks can change the lists being walked, entries are nulled or marked
// first and compacted later, and queued work holds ids or Ref instead of plain pointers.
Engine* Engine::current_ = nullptr;

//-----------------------------------------------------------------------------
// [SECTION] Life of the engine
//-----------------------------------------------------------------------------

Engine::Engine(EngineConfig config) : random_(config.seed) {
    assert(current_ == nullptr && "one engine at a time");
    current_ = this;
    // A step of zero or less would keep the fixed-step loop in Frame from ever ending, so it falls
    // back to 0.02.
    time_.fixedDeltaTime = config.fixedDeltaTime > 0 ? config.fixedDeltaTime : 0.02f;
    activeScene_ = std::make_unique<Scene>("Untitled", true);
    persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad", true);
    // Not live: objects here are never active in the hierarchy, and ComponentAttached leaves their
    // components without Awake.
    templates_ = std::make_unique<Scene>("Templates", false);
}

Engine::~Engine() {
    UnloadScene(*activeScene_);
    UnloadScene(*persistentScene_);
    while (!templates_->roots_.empty()) DeleteTree(templates_->roots_.back());
    // Unloading only marked the routines as finished; their coroutine frames still exist and are
    // destroyed here, which runs the destructors of their locals.
    for (auto& r : routines_)
        if (r && r->root) r->root.destroy();
    routines_.clear();
    while (!instanceState_.empty()) instanceState_.pop_back();
    // The next engine's objects take the freed slots in the order a first engine's would.
    ObjectTable::ReuseSlotsInOrder();
    // Cleared last, since the OnDestroy callbacks and destructors above may still call
    // Engine::Current().
    current_ = nullptr;
}

Engine& Engine::Current() {
    assert(current_ && "no engine");
    return *current_;
}

void Engine::AddSystem(System* system) {
    if (!system || std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
    systemCache_.clear();
    // The stable sort keeps systems of equal SystemOrder in the order they were added.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](System* a, System* b) { return a->SystemOrder() < b->SystemOrder(); });
}

void Engine::RemoveSystem(System* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
    systemCache_.clear();
}

//-----------------------------------------------------------------------------
// [SECTION] Scenes and objects
//-----------------------------------------------------------------------------

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    sceneBuilders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return sceneBuilders_.find(name) != sceneBuilders_.end();
}

void Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        LOG_WARN("no scene named \"%.*s\"", static_cast<int>(name.size()), name.data());
        return;
    }
    // Only remembers the name; Frame does the load after destruction. A second request before then
    // replaces the first.
    pendingScene_ = std::string(name);
}

// Replaces the active scene before returning, so pointers to objects of the old scene are dead
// afterwards. LoadScene is the form that waits for the end of the frame's callbacks.
void Engine::LoadSceneImmediate(std::string_view name) {
    if (!HasScene(name)) {
        LOG_WARN("no scene named \"%.*s\"", static_cast<int>(name.size()), name.data());
        return;
    }
    PerformSceneLoad(std::string(name));
}

void Engine::PerformSceneLoad(const std::string& name) {
    UnloadScene(*activeScene_);
    activeScene_ = std::make_unique<Scene>(name, true);
    ++sceneLoads_;
    // Not checked against end(): both callers have confirmed the name with HasScene.
    auto it = sceneBuilders_.find(name);
    BeginBuild();
    it->second(*activeScene_);
    EndBuild();
}

void Engine::UnloadScene(Scene& scene) {
    // Destruction callbacks may create objects in the dying scene; keep going until it is empty.
    while (!scene.roots_.empty()) {
        // Works on a copy, because callbacks and DeleteTree change roots_ during the loops.
        std::vector<GameObject*> roots = scene.roots_;
        for (GameObject* root : roots)
            if (root->IsAlive()) DestroyTree(root);
        // Deletion is a second pass, so OnDestroy in one root can still reach objects under
        // another. The search skips a root that a callback has moved out of this scene's list, and
        // compares the pointer without following it.
        for (GameObject* root : roots)
            if (std::find(scene.roots_.begin(), scene.roots_.end(), root) != scene.roots_.end())
                DeleteTree(root);
    }
}

GameObject* Engine::NewObject(std::string name, Scene& scene, Transform* parent) {
    auto* go = new GameObject(std::move(name));
    HierarchyChanged();
    ObjectTable::Register(go);
    ++createdObjects_;
    go->scene_ = &scene;
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
        go->UpdateActiveInHierarchy(parent->owner_->activeInHierarchy_);
    } else {
        scene.roots_.push_back(go);
        go->UpdateActiveInHierarchy(scene.isLive());
    }
    return go;
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    // The parent's scene takes precedence over the active one, so a child of a persistent object
    // is persistent too.
    Scene& scene = parent && parent->owner_->scene_ ? *parent->owner_->scene_ : *activeScene_;
    return NewObject(std::move(name), scene, parent);
}

GameObject* Engine::CreateTemplate(std::string name, Transform* parent) {
    return NewObject(std::move(name),
                     parent && parent->owner_->scene_ ? *parent->owner_->scene_ : *templates_, parent);
}

// Copies a tree in separate passes: flatten it, reserve ids, create the objects, clone the
// components, then attach them. Callers wrap it in BeginBuild and EndBuild so that attaching only
// queues the components.
GameObject* Engine::CloneTree(const GameObject& original, Scene& scene, Transform* parent) {
    // Pre-order walk; parentIndex[i] is the index of node i's parent within `nodes` (-1 for the root).
    std::vector<const GameObject*> nodes;
    std::vector<int> parentIndex;
    std::vector<std::pair<const GameObject*, int>> stack{{&original, -1}};
    while (!stack.empty()) {
        auto [node, p] = stack.back();
        stack.pop_back();
        int index = static_cast<int>(nodes.size());
        nodes.push_back(node);
        parentIndex.push_back(p);
        const auto& children = node->transform_.children_;
        // Pushed in reverse so the first child is popped first. A root with children A and B,
        // where A has child A1, gives nodes root, A, A1, B and parentIndex -1, 0, 1, 0.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({(*it)->owner_, index});
    }

    // Every copy's id is known before the first component is copied, so references between any
    // two objects of the tree can be redirected whatever their order.
    RefRemap remap;
    std::vector<ObjectId> objectIds(nodes.size());
    std::vector<std::vector<ObjectId>> componentIds(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        objectIds[i] = ObjectTable::Reserve();
        remap.Add(nodes[i]->id(), objectIds[i]);
        for (Component* c : nodes[i]->components_) {
            // The cloning loop must skip the same components, since it takes the reserved ids by
            // position.
            if (c->destroyed_) continue;
            componentIds[i].push_back(ObjectTable::Reserve());
            remap.Add(c->id(), componentIds[i].back());
        }
    }
    remap.Seal();

    std::vector<GameObject*> copies(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const GameObject* src = nodes[i];
        auto* go = new GameObject(src->name_);
        HierarchyChanged();
        ObjectTable::Bind(objectIds[i], go);
        ++createdObjects_;
        go->activeSelf_ = src->activeSelf_;
        go->layer_ = src->layer_;
        go->transform_.localPosition_ = src->transform_.localPosition_;
        go->transform_.localRotation_ = src->transform_.localRotation_;
        go->transform_.localScale_ = src->transform_.localScale_;
        go->scene_ = &scene;
        // Pre-order puts a parent at a lower index than its children, so its copy already exists
        // here.
        Transform* p = parentIndex[i] < 0 ? parent : &copies[parentIndex[i]]->transform_;
        if (p) {
            go->transform_.parent_ = p;
            p->children_.push_back(&go->transform_);
            go->UpdateActiveInHierarchy(p->owner_->activeInHierarchy_);
        } else {
            scene.roots_.push_back(go);
            go->UpdateActiveInHierarchy(scene.isLive());
        }
        copies[i] = go;
    }

    std::vector<Component*> added;
    {
        // The remap is in force only while components are cloned; the scope closes before the
        // attach loop below.
        RefRemap::Scope scope(&remap);
        for (size_t i = 0; i < nodes.size(); ++i) {
            size_t k = 0;
            for (Component* c : nodes[i]->components_) {
                if (c->destroyed_) continue;
                Component* raw = c->Clone().release();
                raw->owner_ = copies[i];
                ObjectTable::Bind(componentIds[i][k++], raw);
                copies[i]->components_.push_back(raw);
                added.push_back(raw);
            }
        }
    }
    for (Component* c : added) ComponentAttached(c);
    return copies[0];
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    Scene& scene = parent && parent->owner_->scene_ ? *parent->owner_->scene_ : *activeScene_;
    BeginBuild();
    GameObject* copy = CloneTree(original, scene, parent);
    EndBuild();
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    Scene& scene = parent && parent->owner_->scene_ ? *parent->owner_->scene_ : *activeScene_;
    BeginBuild();
    GameObject* copy = CloneTree(original, scene, parent);
    // Placed before EndBuild, so Awake and OnEnable already see the final position and rotation.
    copy->transform_.SetPosition(position);
    copy->transform_.SetRotation(rotation);
    EndBuild();
    return copy;
}

// Only the outermost build releases the queue. When a scene builder calls Instantiate, the inner
// EndBuild takes the depth from 2 to 1 and returns; the scene's own takes it to 0 and runs the
// callbacks.
void Engine::EndBuild() {
    assert(buildDepth_ > 0);
    if (--buildDepth_ > 0) return;
    std::vector<Ref<Component>> queue;
    // Swapped out so that a build started from one of the callbacks below fills a fresh queue.
    queue.swap(buildQueue_);
    // Every queued Awake runs before the first OnEnable of the second loop. The Ref yields null
    // for a component that an earlier callback deleted.
    for (const auto& r : queue)
        if (Component* c = r.Get(); c && !c->destroyed_) Awaken(c);
    for (const auto& r : queue)
        if (Component* c = r.Get(); c && !c->destroyed_) EnableChanged(c);
}

void Engine::ComponentAttached(Component* c) {
    HierarchyChanged();
    ++createdObjects_;
    Scene* scene = c->owner_->scene_;
    // Components in a template scene stop here; their clones get Awake once they are attached in a
    // live scene.
    if (!scene || !scene->isLive()) return;
    if (buildDepth_ > 0) {
        buildQueue_.push_back(Ref<Component>(c));
        return;
    }
    Awaken(c);
    if (!c->destroyed_) EnableChanged(c);
}

void Engine::Awaken(Component* c) {
    if (c->awoken_) return;
    // Set before the call, so Awake cannot run twice and a SetEnabled(true) made inside Awake is
    // acted on at once by EnableChanged.
    c->awoken_ = true;
    c->Awake();
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->scene_ == persistentScene_.get()) return;
    if (object->transform_.parent_) object->transform_.SetParent(nullptr, true);
    // Must come before SetObjectScene: RemoveRoot finds the list to clean through the object's
    // current scene.
    RemoveRoot(object);
    SetObjectScene(object, persistentScene_.get());
    AddRoot(*persistentScene_, object);
    ActivationChanged(object);
}

// Descendants are not in roots_ but carry the scene pointer as well, and CreateObject reads it
// from the parent to place new children.
void Engine::SetObjectScene(GameObject* object, Scene* scene) {
    object->scene_ = scene;
    for (Transform* c : object->transform_.children_) SetObjectScene(c->owner_, scene);
}

void Engine::AddRoot(Scene& scene, GameObject* object) {
    object->scene_ = &scene;
    scene.roots_.push_back(object);
}

void Engine::RemoveRoot(GameObject* object) {
    if (!object->scene_) return;
    auto& roots = object->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), object), roots.end());
}

namespace {
// Depth first, with an object tested before its children. An inactive object ends the search of
// its whole subtree.
GameObject* FindActive(GameObject* go, std::string_view name) {
    if (!go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    for (Transform* c : go->transform().children())
        if (GameObject* g = FindActive(c->gameObject(), name)) return g;
    return nullptr;
}
} // namespace

GameObject* Engine::Find(std::string_view name) const {
    // The persistent scene is searched first and wins when both hold the name; templates are never
    // searched.
    for (Scene* s : {persistentScene_.get(), activeScene_.get()})
        for (GameObject* root : s->roots_)
            if (GameObject* g = FindActive(root, name)) return g;
    return nullptr;
}

//-----------------------------------------------------------------------------
// [SECTION] Activation
//-----------------------------------------------------------------------------

void Engine::ActivationChanged(GameObject* object) {
    HierarchyChanged();
    PropagateActivation(object);
}

// Recomputes one object's state from its parent, or from its scene for a root, and descends only
// if it changed. Each object notifies its own components before its children.
void Engine::PropagateActivation(GameObject* go) {
    Transform* parent = go->transform_.parent_;
    bool parentActive = parent ? parent->owner_->activeInHierarchy_ : (go->scene_ && go->scene_->isLive());
    bool was = go->activeInHierarchy_;
    go->UpdateActiveInHierarchy(parentActive);
    bool now = go->activeInHierarchy_;
    if (was == now) return; // descendants follow this object only
    // Routines are marked before OnDisable runs, so one started by this object does not continue
    // after it is hidden.
    if (!now) StopRoutines(go);
    // Indexed with the size read again each time, because OnEnable or OnDisable may add components
    // to this object.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i];
        // Components still waiting for Awake are skipped; EnableChanged enables them once they
        // have had it.
        if (!c->awoken_ || c->destroyed_) continue;
        if (now && c->enabled_)
            DoEnable(c);
        else if (!now)
            DoDisable(c);
    }
    // Index loop: a callback may re-parent children.
    for (size_t i = 0; i < go->transform_.children_.size(); ++i)
        PropagateActivation(go->transform_.children_[i]->owner_);
}

// Compares the wanted state with the actual one, so calling it when nothing changed fires no
// callback. An enabled component on an inactive object stays off until activation reaches the
// object.
void Engine::EnableChanged(Component* c) {
    HierarchyChanged();
    if (!c->awoken_ || c->destroyed_) return;
    bool should = c->enabled_ && c->owner_->activeInHierarchy_;
    if (should && !c->runningEnabled_)
        DoEnable(c);
    else if (!should && c->runningEnabled_)
        DoDisable(c);
}

void Engine::DoEnable(Component* c) {
    if (c->runningEnabled_) return;
    c->runningEnabled_ = true;
    uint32_t mask = c->CallbackMask();
    // Remembers the bucket used. If executionOrder changes while the component is enabled,
    // DoDisable still finds the right bucket, and the new order applies from the next enable.
    c->dispatchOrder_ = c->executionOrder;
    for (int p = 0; p < kDispatchPhases; ++p) {
        // Bit p of the mask is dispatch phase p: 0 Update, 1 FixedUpdate, 2 LateUpdate. A callback
        // that is not overridden takes no slot.
        if (!(mask & (1u << p))) continue;
        DispatchBucket& b = dispatch_[p].buckets[c->dispatchOrder_];
        c->dispatchSlot_[p] = static_cast<int32_t>(b.items.size());
        b.items.push_back(c);
    }
    // The two flags keep a component that is switched off and on before its Start from being
    // queued twice.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(Ref<Component>(c));
    }
    // Called last, when the slots are recorded, so OnEnable may disable its own component again.
    c->OnEnable();
}

void Engine::DoDisable(Component* c) {
    if (!c->runningEnabled_) return;
    c->runningEnabled_ = false;
    for (int p = 0; p < kDispatchPhases; ++p) {
        if (c->dispatchSlot_[p] < 0) continue;
        DispatchBucket& b = dispatch_[p].buckets[c->dispatchOrder_];
        // Nulled, not erased: Dispatch may be walking this list, and erasing would shift the slots
        // other components have stored. CompactDispatch closes the gap later.
        b.items[c->dispatchSlot_[p]] = nullptr;
        ++b.holes;
        dispatch_[p].dirty = true;
        c->dispatchSlot_[p] = -1;
    }
    c->OnDisable();
}

//-----------------------------------------------------------------------------
// [SECTION] Destruction
//-----------------------------------------------------------------------------

void Engine::Destroy(Object* object, float delaySeconds) {
    if (!object || !object->IsAlive()) return;
    if (delaySeconds > 0) {
        // The delay counts game time, so a time scale of 0 holds it up.
        delayedDestroys_.push_back({CurrentGameTime() + delaySeconds, object->id()});
        return;
    }
    // Queues the id, not the pointer. An object queued twice, or deleted earlier with its parent,
    // no longer resolves and is skipped.
    destroyQueue_.push_back(object->id());
}

void Engine::ProcessDestroys() {
    if (!delayedDestroys_.empty()) {
        size_t keep = 0;
        for (size_t i = 0; i < delayedDestroys_.size(); ++i) {
            // The small tolerance lets a due time that differs from the clock only by rounding
            // count as reached.
            if (delayedDestroys_[i].due <= gameTime_ + 1e-9)
                destroyQueue_.push_back(delayedDestroys_[i].id);
            else
                delayedDestroys_[keep++] = delayedDestroys_[i];
        }
        delayedDestroys_.resize(keep);
    }
    // OnDestroy may queue further objects, so batches are taken until none remain, all within the
    // same frame.
    while (!destroyQueue_.empty()) {
        std::vector<ObjectId> queue;
        queue.swap(destroyQueue_);
        for (ObjectId id : queue)
            if (Object* o = ObjectTable::Resolve(id)) DestroyNow(o);
    }
}

void Engine::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyTree(go);
        if (go->IsAlive()) DeleteTree(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
    }
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    HierarchyChanged();
    // OnDisable comes before the destroyed flag is set, and OnDestroy follows only for a component
    // that had its Awake.
    DoDisable(c);
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
    GameObject* owner = c->owner_;
    auto& list = owner->components_;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    ++destroyedObjects_;
    delete c;
}

// Runs the callbacks for a subtree but frees nothing; DeleteTree does that. An object's OnDisable
// comes first, then its children's complete teardown, then its own OnDestroy, so children are told
// before their parents.
void Engine::DestroyTree(GameObject* go) {
    if (go->destroyQueued_) return;
    HierarchyChanged();
    // Set first, so a callback that reaches this object again finds the teardown already under
    // way.
    go->destroyQueued_ = true;
    StopRoutines(go);
    for (size_t i = 0; i < go->components_.size(); ++i) DoDisable(go->components_[i]);
    for (size_t i = 0; i < go->transform_.children_.size(); ++i)
        DestroyTree(go->transform_.children_[i]->owner_);
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i];
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        if (c->awoken_) c->OnDestroy();
    }
}

void Engine::DeleteTree(GameObject* go) {
    HierarchyChanged();
    if (go->transform_.parent_)
        go->transform_.DetachFromParent();
    else
        RemoveRoot(go);
    // Collects the whole subtree before deleting, because the child links are needed to find it.
    std::vector<GameObject*> all{go};
    for (size_t i = 0; i < all.size(); ++i)
        for (Transform* c : all[i]->transform_.children_) all.push_back(c->owner_);
    for (GameObject* g : all) {
        // Counts the object and its components, matching createdObjects_, which goes up once for
        // each of either.
        destroyedObjects_ += 1 + g->components_.size();
        // The links are cleared so that no object is deleted while still pointing at a relative
        // that may already be gone.
        g->transform_.children_.clear();
        g->transform_.parent_ = nullptr;
        delete g;
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Frame
//-----------------------------------------------------------------------------

void Engine::RunPendingStarts() {
    // A Start may enable more components; they land in pendingStart_ and get their own Start in
    // the next round of this loop.
    while (!pendingStart_.empty()) {
        // Swapping lets both vectors keep their storage, so steady use needs no new allocation.
        startBatch_.swap(pendingStart_);
        for (const auto& r : startBatch_) {
            Component* c = r.Get();
            if (!c) continue;
            c->startQueued_ = false;
            // A component disabled before its turn is dropped with startQueued_ cleared, so the
            // next DoEnable queues it again.
            if (c->destroyed_ || c->started_ || !c->runningEnabled_) continue;
            c->started_ = true;
            c->Start();
        }
        startBatch_.clear();
    }
}

void Engine::Dispatch(int phase) {
    RunPendingStarts();
    DispatchList& list = dispatch_[phase];
    // Components enabled during this pass wait for the next one (after their Start).
    for (auto& entry : list.buckets) entry.second.limit = entry.second.items.size();
    for (auto& entry : list.buckets) {
        DispatchBucket& b = entry.second;
        // Uses an index because a callback may append to items and move its storage. With 5 items
        // at the start, one added during the pass sits at index 5 and is not reached; one disabled
        // during it reads as null.
        for (size_t i = 0; i < b.limit; ++i) {
            Component* c = b.items[i];
            if (!c) continue;
            switch (phase) {
            case 0:
                c->Update();
                break;
            case 1:
                c->FixedUpdate();
                break;
            default:
                c->LateUpdate();
                break;
            }
        }
    }
}

// Closes the holes left by DoDisable while keeping the enable order, and rewrites the stored
// slots: [A, null, B] becomes [A, B] and B's slot goes from 2 to 1. It must not run inside
// Dispatch, whose index and limit it would invalidate.
void Engine::CompactDispatch() {
    for (int p = 0; p < kDispatchPhases; ++p) {
        DispatchList& list = dispatch_[p];
        if (!list.dirty) continue;
        list.dirty = false;
        for (auto& entry : list.buckets) {
            DispatchBucket& b = entry.second;
            if (b.holes == 0) continue;
            size_t out = 0;
            for (size_t i = 0; i < b.items.size(); ++i) {
                Component* c = b.items[i];
                if (!c) continue;
                c->dispatchSlot_[p] = static_cast<int32_t>(out);
                b.items[out++] = c;
            }
            b.items.resize(out);
            b.holes = 0;
        }
    }
}

void Engine::Frame(float realDeltaSeconds) {
    // A long stall counts as at most maximumDeltaTime, which also bounds the number of fixed steps
    // that follow.
    float realDt = std::clamp(realDeltaSeconds, 0.0f, time_.maximumDeltaTime);
    time_.frameCount += 1;
    time_.unscaledDeltaTime = realDt;
    realTime_ += realDt;
    time_.unscaledTime = static_cast<float>(realTime_);
    float dt = realDt * std::max(0.0f, time_.timeScale);

    // 1. Platform events have been fed into the input state; systems see them first.
    for (System* s : systems_) s->BeginFrame();

    // 2. Physics steps for the game time this frame adds.
    double target = gameTime_ + dt;
    const double step = time_.fixedDeltaTime;
    // Steps run while a whole one fits, and the rest carries over. With both clocks at 0, a step
    // of 0.02 and 0.05 added, steps run at 0.02 and 0.04, leaving 0.01 for the next frame.
    while (fixedTime_ + step <= target + 1e-7) {
        fixedTime_ += step;
        time_.inFixedStep = true;
        // Callbacks in a step see the step's own time and delta; the frame's values are put back
        // after the loop.
        time_.time = static_cast<float>(fixedTime_);
        time_.deltaTime = static_cast<float>(step);
        Dispatch(1);
        for (System* s : systems_) s->FixedStep(static_cast<float>(step));
        time_.fixedStepCount += 1;
        time_.inFixedStep = false;
    }
    gameTime_ = target;
    time_.time = static_cast<float>(gameTime_);
    time_.deltaTime = dt;

    // 3. Per-frame callbacks.
    Dispatch(0);
    // 4. Timed calls, then routines.
    RunTimedCalls();
    RunRoutines();
    // 5. Animation.
    for (System* s : systems_) s->Animate(dt, realDt);
    // 6. Late callbacks, destruction, a requested scene change.
    Dispatch(2);
    // Objects destroyed by the callbacks above still take part in this frame's LateUpdate, but are
    // gone before Render.
    ProcessDestroys();
    if (!pendingScene_.empty()) {
        std::string name = std::move(pendingScene_);
        // Cleared before the load, so a LoadScene call made while the new scene awakens is kept
        // for the next frame.
        pendingScene_.clear();
        PerformSceneLoad(name);
    }
    CompactDispatch();
    // 7. Drawing, interface and sound.
    for (System* s : systems_) s->Render();
    // Comes last, so the systems' Render still sees this frame's input.
    input_.EndFrame();
}

//-----------------------------------------------------------------------------
// [SECTION] Timed calls
//-----------------------------------------------------------------------------

namespace {
// The standard heap functions keep the greatest element in front, so ordering by "later" puts the
// earliest call there. Equal due times run in the order they were scheduled.
struct CallLater {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        return a.due > b.due || (a.due == b.due && a.seq > b.seq);
    }
};
} // namespace

void Engine::ScheduleCall(Component* target, const OpTable::Entry* op, float delay, float repeat) {
    // Holds the target by id, so a component deleted before the call is due is skipped. The op
    // pointer is kept as it is, so its table must not change while calls are pending.
    calls_.push_back(
        {CurrentGameTime() + std::max(0.0f, delay), callSeq_++, target->id(), op, repeat, false});
    std::push_heap(calls_.begin(), calls_.end(), CallLater{});
}

void Engine::CancelCalls(const Component* target, const OpTable::Entry* op) {
    for (TimedCall& c : calls_) {
        if (c.cancelled || c.target != target->id()) continue;
        if (op && c.op != op) continue;
        // Only marked, since taking an entry out of the middle would break the heap order.
        c.cancelled = true;
        ++cancelledCalls_;
    }
    // The call being run has already left calls_, so it needs its own flag; this is how an
    // operation stops its own repetition.
    if (runningCall_ && runningCall_->target == target->id() && (!op || runningCall_->op == op))
        runningCallCancelled_ = true;
    // Rebuilds only when more than 64 entries are cancelled and they exceed half the heap: 100 of
    // 150 triggers it, 100 of 300 does not.
    if (cancelledCalls_ > 64 && cancelledCalls_ * 2 > calls_.size()) {
        calls_.erase(
            std::remove_if(calls_.begin(), calls_.end(), [](const TimedCall& c) { return c.cancelled; }),
            calls_.end());
        std::make_heap(calls_.begin(), calls_.end(), CallLater{});
        cancelledCalls_ = 0;
    }
}

bool Engine::HasCall(const Component* target, const OpTable::Entry* op) const {
    for (const TimedCall& c : calls_)
        if (!c.cancelled && c.target == target->id() && (!op || c.op == op)) return true;
    // A repeating call counts as pending while it runs, because it will be queued again; a single
    // call does not.
    return runningCall_ && !runningCallCancelled_ && runningCall_->repeat > 0 &&
           runningCall_->target == target->id() && (!op || runningCall_->op == op);
}

size_t Engine::pendingTimedCallCount() const {
    size_t n = 0;
    for (const TimedCall& c : calls_)
        if (!c.cancelled && ObjectTable::Resolve(c.target)) ++n;
    return n;
}

void Engine::RunTimedCalls() {
    const double now = gameTime_ + 1e-9;
    const uint64_t limit = callSeq_; // calls scheduled from here on wait for the next frame
    while (!calls_.empty()) {
        const TimedCall& top = calls_.front();
        if (top.due > now || top.seq >= limit) break;
        std::pop_heap(calls_.begin(), calls_.end(), CallLater{});
        // Moved to a local before the operation runs, since the operation may schedule calls and
        // move the heap's storage.
        TimedCall call = std::move(calls_.back());
        calls_.pop_back();
        if (call.cancelled) {
            if (cancelledCalls_ > 0) --cancelledCalls_;
            continue;
        }
        auto* c = static_cast<Component*>(ObjectTable::Resolve(call.target));
        if (!c || c->destroyed_) continue;
        runningCall_ = &call;
        runningCallCancelled_ = false;
        call.op->fn(*c, Value{});
        runningCall_ = nullptr;
        // The operation may have cancelled the call or caused its target to be deleted, so both
        // are checked before queuing it again.
        if (call.repeat > 0 && !runningCallCancelled_ && ObjectTable::Resolve(call.target)) {
            // Counted from the due time, not from now, so the rhythm does not drift: due at 1.0,
            // run at 1.02 and repeating every 0.5, it is next due at 1.5. The fresh seq is past
            // the limit, so a call that has fallen behind catches up by one run per frame.
            call.due += call.repeat;
            call.seq = callSeq_++;
            calls_.push_back(std::move(call));
            std::push_heap(calls_.begin(), calls_.end(), CallLater{});
        }
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Routines
//-----------------------------------------------------------------------------

void Engine::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!owner || !owner->owner_ || !owner->owner_->activeInHierarchy_) {
        // A hidden object runs no routines.
        h.destroy();
        return;
    }
    auto state = std::make_unique<RoutineState>();
    state->owner = Ref<Component>(owner);
    state->root = h;
    state->resume = h;
    h.promise().state = state.get();
    // The first resume may start other routines and move the storage of routines_; the state
    // itself stays where it is on the heap.
    RoutineState* raw = state.get();
    routines_.push_back(std::move(state));
    raw->resume.resume(); // runs synchronously up to its first wait
}

void Engine::StopRoutines(const GameObject* object, const Component* only) {
    // Only marks: the frame may be the one running now, so the sweep in RunRoutines frees it.
    for (auto& r : routines_) {
        if (!r || r->finished) continue;
        Component* c = r->owner.Get();
        // Matches this object alone, not its children. A null `only` means all of its components,
        // and routines whose owner is gone are marked along the way.
        if (!c || (c->owner_ == object && (!only || c == only))) r->finished = true;
    }
}

void Engine::RunRoutines() {
    // Routines started during this pass have already run to their first wait, so they are first
    // considered next frame.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineState* s = routines_[i].get();
        if (s->finished) continue;
        Component* c = s->owner.Get();
        if (!c || c->destroyed_ || !c->owner_->activeInHierarchy_) {
            s->finished = true;
            continue;
        }
        bool ready = false;
        switch (s->wait.kind) {
        case RoutineWait::none:
            ready = true;
            break;
        case RoutineWait::gameSeconds:
            ready = gameTime_ + 1e-9 >= s->wait.until;
            break;
        case RoutineWait::realSeconds:
            ready = realTime_ + 1e-9 >= s->wait.until;
            break;
        case RoutineWait::nextFrame:
            ready = time_.frameCount > s->wait.afterFrame;
            break;
        case RoutineWait::condition:
            // An empty predicate counts as fulfilled, so it does not wait forever.
            ready = !s->wait.predicate || s->wait.predicate();
            break;
        }
        if (!ready) continue;
        // Cleared before resuming, so that the next wait the routine sets is not overwritten.
        s->wait = {};
        s->resume.resume();
    }
    // Frames are destroyed only after the loop, when none of the routines resumed by it is still
    // running. The others move forward in their original order.
    size_t keep = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i]->finished) {
            routines_[i]->root.destroy();
            routines_[i].reset();
        } else {
            if (keep != i) routines_[keep] = std::move(routines_[i]);
            ++keep;
        }
    }
    routines_.resize(keep);
}

} // namespace engine
