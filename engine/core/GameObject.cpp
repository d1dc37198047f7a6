/*
 * Creates, activates, moves and destroys GameObjects, and fires their components' lifecycle
 * callbacks. Attaching a component or switching an object on or off leads to RefreshState, which
 * compares a component's flags with its object's state and calls whichever callbacks are due.
 * Destroy only marks and queues; ProcessDestroyQueue later runs the callbacks and frees the
 * memory. Because a callback can create or destroy objects, the loops that run callbacks work from
 * ids and look each one up again before use. The shared World holds the component order and both
 * queues.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/EngineInternal.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {

void SubtreePreOrder(GameObject& object, std::vector<ObjectId>& out)
{
    out.push_back(object.GetObjectId());
    for (Transform* child : object.GetTransform().Children()) SubtreePreOrder(child->GetGameObject(), out);
}

void SubtreePostOrderInto(GameObject& object, std::vector<ObjectId>& out)
{
    for (Transform* child : object.GetTransform().Children()) SubtreePostOrderInto(child->GetGameObject(), out);
    out.push_back(object.GetObjectId());
}

std::vector<ObjectId> ComponentIds(const GameObject& object)
{
    std::vector<ObjectId> ids;
    ids.reserve(object.Components().size());
    for (const auto& c : object.Components()) ids.push_back(c->GetObjectId());
    return ids;
}

} // namespace

// ---- GameObject ----

GameObject::GameObject(std::string name, Scene& owner) : Object(std::move(name)), scene(&owner) {}

GameObject::~GameObject()
{
    // Components go in reverse order of addition; the Transform (first) last.
    while (!components.empty()) components.pop_back();
}

GameObject& GameObject::Create(std::string name, Transform* parent)
{
    Scene& target = parent ? parent->GetGameObject().GetScene() : SceneManager::GetActiveScene();
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), target));
    GameObject& object = *owned;
    target.objects.push_back(std::move(owned));

    auto transform = std::make_unique<Transform>();
    object.transform = transform.get();
    transform->gameObject = &object;
    object.components.push_back(std::move(transform));
    detail::RegisterComponent(*object.transform);
    HierarchyChanges::Note();
    // Linked to the parent before the refresh, so a new object under an inactive parent does not
    // wake its Transform yet.
    if (parent) object.transform->SetParent(parent, false);
    EngineAccess::RefreshState(*object.transform);
    return object;
}

bool GameObject::ActiveInHierarchy() const
{
    for (const Transform* t = transform; t != nullptr; t = t->Parent()) {
        if (!t->GetGameObject().activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool value)
{
    if (activeSelf == value) return;
    HierarchyChanges::Note();
    const bool before = ActiveInHierarchy();
    activeSelf = value;
    // Under an inactive ancestor the result is false both before and after, so only the flag
    // changes and no callback runs.
    if (before != ActiveInHierarchy()) EngineAccess::RefreshSubtree(*this, value);
}

void GameObject::SetLayer(int value)
{
    if (layer != value) HierarchyChanges::Note();
    layer = value;
}

Component& GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& added = *component;
    added.gameObject = this;
    components.push_back(std::move(component));
    HierarchyChanges::Note();
    detail::RegisterComponent(added);
    EngineAccess::RefreshState(added);
    return added;
}

// Swaps in a different Transform while the object keeps its place in the hierarchy. The new one
// takes over the old one's parent, sibling position and children before the old one gets its
// destroy callbacks, so code running in those already finds the new Transform on the object.
Transform& GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement)
{
    HierarchyChanges::Note();
    Transform* old = transform;
    Transform& fresh = *replacement;
    fresh.gameObject = this;
    fresh.CopyFrom(*old);
    fresh.parent = old->parent;
    if (fresh.parent) std::replace(fresh.parent->children.begin(), fresh.parent->children.end(), old, &fresh);
    fresh.children = std::move(old->children);
    for (Transform* child : fresh.children) child->parent = &fresh;
    old->parent = nullptr;
    old->children.clear();

    // Keeps the old Transform alive until its callbacks have run. The Transform sits at index 0,
    // which the destructor's order relies on.
    std::unique_ptr<Component> previous = std::move(components.front());
    components.front() = std::move(replacement);
    transform = &fresh;
    detail::RegisterComponent(fresh);
    EngineAccess::RunDestroyCallbacks(*old);
    previous.reset();
    fresh.NotifyChanged();
    EngineAccess::RefreshState(fresh);
    return fresh;
}

// ---- BuildBatch ----

BuildBatch::BuildBatch() { ++detail::GetWorld().batchDepth; }
BuildBatch::~BuildBatch() { detail::CloseBatch(); }

// The enclosing batch's waiting components stay apart, so a batch opened inside closes on its own.
ImmediateBuild::ImmediateBuild() : savedDepth(detail::GetWorld().batchDepth), savedPending(std::move(detail::GetWorld().pendingAwake))
{
    detail::GetWorld().batchDepth = 0;
    detail::GetWorld().pendingAwake.clear();
}

ImmediateBuild::~ImmediateBuild()
{
    detail::World& world = detail::GetWorld();
    world.batchDepth = savedDepth;
    savedPending.insert(savedPending.end(), world.pendingAwake.begin(), world.pendingAwake.end());
    world.pendingAwake = std::move(savedPending);
}

// ---- Destroy and DontDestroyOnLoad ----

void Destroy(Object* object)
{
    if (object == nullptr || object->IsPendingDestroy()) return;
    if (auto* component = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(component) != nullptr) {
            Log::Warning("a Transform cannot be destroyed on its own; destroy its GameObject (" + component->GetName() + ")");
            return;
        }
    }
    // Nothing is called or freed here; the queue does that later. The mark makes a second Destroy
    // return early, and stops RefreshState from waking or enabling a component meanwhile.
    EngineAccess::MarkPendingDestroy(*object);
    HierarchyChanges::Note();
    detail::GetWorld().destroyQueue.push_back(object->GetObjectId());
}

void DontDestroyOnLoad(Object* object)
{
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (go == nullptr) {
        if (auto* component = dynamic_cast<Component*>(object)) go = &component->GetGameObject();
    }
    if (go == nullptr) return;
    GameObject& root = go->GetTransform().Root().GetGameObject();
    Scene& persistent = SceneManager::PersistentScene();
    if (&root.GetScene() != &persistent) EngineAccess::MoveToScene(root, persistent);
}

// ---- Engine access ----

bool EngineAccess::IsRunning(const Component& component) { return component.enabledCalled; }

// May run more than once for a component: enabledCalled and destroyed are changed before their
// callbacks run, so neither callback repeats, even when the callback itself triggers destruction
// again.
void EngineAccess::RunDestroyCallbacks(Component& c)
{
    HierarchyChanges::Note();
    MarkPendingDestroy(c);
    if (c.enabledCalled) {
        c.enabledCalled = false;
        Routines::StopAllOwnedBy(c);
        Log::Guarded("OnDisable", [&] { c.OnDisable(); });
    }
    Routines::StopAllOwnedBy(c);
    if (c.awoken && !c.destroyed) {
        c.destroyed = true;
        Log::Guarded("OnDestroy", [&] { c.OnDestroy(); });
    }
    c.destroyed = true;
}
bool EngineAccess::HasStarted(const Component& component) { return component.started; }

// Compares what should be true now with which callbacks have run, and calls the missing ones. A
// disabled component on an active object gets Awake but not OnEnable. Calling it again without a
// change does nothing, so an id queued twice in a batch still wakes once.
void EngineAccess::RefreshState(Component& c)
{
    if (c.destroyed) return;
    GameObject& object = *c.gameObject;
    bool active = object.ActiveInHierarchy() && !c.IsPendingDestroy();
    if (!c.awoken) {
        if (!active) return;
        detail::World& world = detail::GetWorld();
        if (world.batchDepth > 0) {
            world.pendingAwake.push_back(c.GetObjectId());
            return;
        }
        c.awoken = true;
        Log::Guarded("Awake", [&] { c.Awake(); });
        if (c.destroyed) return;
        // Awake may have switched off the object or marked the component for destruction, so
        // activity is worked out again before OnEnable.
        active = object.ActiveInHierarchy() && !c.IsPendingDestroy();
    }
    const bool on = c.enabled && active;
    if (on && !c.enabledCalled) {
        c.enabledCalled = true;
        Log::Guarded("OnEnable", [&] { c.OnEnable(); });
    } else if (!on && c.enabledCalled) {
        c.enabledCalled = false;
        Routines::StopAllOwnedBy(c);
        Log::Guarded("OnDisable", [&] { c.OnDisable(); });
    }
}

void EngineAccess::RunStart(Component& c)
{
    // Set first, so a Start that throws is not tried again and Update still follows.
    c.started = true;
    Log::Guarded("Start", [&] { c.Start(); });
}
void EngineAccess::RunUpdate(Component& c) { Log::Guarded("Update", [&] { c.Update(); }); }
void EngineAccess::RunLateUpdate(Component& c) { Log::Guarded("LateUpdate", [&] { c.LateUpdate(); }); }
void EngineAccess::RunFocus(Component& c, bool hasFocus) { Log::Guarded("OnApplicationFocus", [&] { c.OnApplicationFocus(hasFocus); }); }
void EngineAccess::RunPause(Component& c, bool paused) { Log::Guarded("OnApplicationPause", [&] { c.OnApplicationPause(paused); }); }
void EngineAccess::RunQuit(Component& c) { Log::Guarded("OnApplicationQuit", [&] { c.OnApplicationQuit(); }); }

void EngineAccess::RefreshSubtree(GameObject& object, bool activating)
{
    std::vector<ObjectId> objects;
    if (activating) {
        SubtreePreOrder(object, objects);
    } else {
        SubtreePostOrderInto(object, objects);
    }
    for (ObjectId id : objects) {
        auto* go = static_cast<GameObject*>(Object::Find(id));
        if (go == nullptr) continue;
        for (ObjectId cid : ComponentIds(*go)) {
            if (auto* c = static_cast<Component*>(Object::Find(cid))) RefreshState(*c);
        }
    }
}

void EngineAccess::DestroyComponentNow(Component& component)
{
    if (dynamic_cast<Transform*>(&component) != nullptr) return;
    HierarchyChanges::Note();
    const ObjectId id = component.GetObjectId();
    RunDestroyCallbacks(component);
    // OnDisable or OnDestroy may have freed this component, for example by destroying its whole
    // object, so the reference is used again only if the id still resolves.
    if (Object::Find(id) == nullptr) return;
    GameObject& owner = *component.gameObject;
    auto& list = owner.components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) list.erase(it);
}

// Works in two stages: first the objects of the subtree get their callbacks while the tree is
// still in place, then the tree is cut from its parent and freed. Callbacks can therefore still
// reach parents and children.
void EngineAccess::DestroyGameObjectNow(GameObject& root)
{
    HierarchyChanges::Note();
    const ObjectId rootId = root.GetObjectId();
    std::unordered_set<std::uint32_t> done;
    // Callbacks may add children; go round until the subtree has no object left without them.
    for (int round = 0; round < 64; ++round) {
        auto* current = static_cast<GameObject*>(Object::Find(rootId));
        if (current == nullptr) return;
        bool any = false;
        for (ObjectId id : detail::SubtreePostOrder(*current)) {
            auto* go = static_cast<GameObject*>(Object::Find(id));
            // Handles each object once across rounds. For A with child B, the first round visits B
            // then A; if A's OnDestroy adds C, the second visits only C, and a third finds nothing
            // new and ends the loop.
            if (go == nullptr || !done.insert(id.slot).second) continue;
            any = true;
            MarkPendingDestroy(*go);
            for (ObjectId cid : ComponentIds(*go)) {
                auto* c = static_cast<Component*>(Object::Find(cid));
                if (c != nullptr) RunDestroyCallbacks(*c);
            }
        }
        if (!any) break;
    }
    auto* current = static_cast<GameObject*>(Object::Find(rootId));
    if (current == nullptr) return;
    const std::vector<ObjectId> order = detail::SubtreePostOrder(*current);
    Transform& t = current->GetTransform();
    // The parent outlives this subtree, so its children list must not keep a pointer to a
    // Transform about to be freed.
    if (t.parent) {
        auto& siblings = t.parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
        t.parent = nullptr;
    }
    for (ObjectId id : order) {
        auto* go = static_cast<GameObject*>(Object::Find(id));
        if (go == nullptr) continue;
        auto& objects = go->scene->objects;
        auto it = std::find_if(objects.begin(), objects.end(), [&](const auto& p) { return p.get() == go; });
        // The scene owns the object, so erasing its entry frees it. Children come first in the
        // order, so a parent is still alive when they go.
        if (it != objects.end()) objects.erase(it);
    }
}

void EngineAccess::MoveToScene(GameObject& root, Scene& target)
{
    HierarchyChanges::Note();
    std::vector<ObjectId> ids;
    SubtreePreOrder(root, ids);
    for (ObjectId id : ids) {
        auto* go = static_cast<GameObject*>(Object::Find(id));
        if (go == nullptr || go->scene == &target) continue;
        auto& from = go->scene->objects;
        auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == go; });
        if (it == from.end()) continue;
        // Only ownership moves between the lists; the object stays at its address, so references
        // to it remain valid. The erase that follows removes an empty pointer.
        target.objects.push_back(std::move(*it));
        from.erase(it);
        go->scene = &target;
    }
}

// ---- The world ----

namespace detail {

World& GetWorld()
{
    // Never destroyed: objects left at exit must still find the world from their destructors.
    static World& world = *new World;
    return world;
}

void RegisterComponent(Component& component) { GetWorld().componentOrder.push_back(component.GetObjectId()); }

std::vector<ObjectId> SubtreePostOrder(GameObject& root)
{
    std::vector<ObjectId> out;
    SubtreePostOrderInto(root, out);
    return out;
}

void CloseBatch()
{
    World& world = GetWorld();
    // Only the outermost batch wakes components: with depth 2 this drops to 1 and returns, and the
    // next close does the work.
    if (world.batchDepth > 1) {
        --world.batchDepth;
        return;
    }
    // Awake may open a batch of its own; it closes on its own.
    std::vector<ObjectId> pending = std::move(world.pendingAwake);
    world.pendingAwake.clear();
    // Must be zero before the loop, otherwise RefreshState would put the components back into
    // pendingAwake instead of waking them.
    world.batchDepth = 0;
    for (ObjectId id : pending) {
        if (auto* c = static_cast<Component*>(Object::Find(id))) EngineAccess::RefreshState(*c);
    }
}

void ForEachComponent(bool (*visit)(Component*, void*), void* context)
{
    World& world = GetWorld();
    // The size is read again on each step, so components registered by a visitor are visited too.
    // Returning false from visit ends the walk.
    for (std::size_t i = 0; i < world.componentOrder.size(); ++i) {
        auto* c = static_cast<Component*>(Object::Find(world.componentOrder[i]));
        if (c != nullptr && !visit(c, context)) return;
    }
}

void RunComponentsPhase(bool late)
{
    World& world = GetWorld();
    // Fixed up front, so components created during this phase wait until a later one.
    const std::size_t count = world.componentOrder.size();
    if (!late) {
        for (std::size_t i = 0; i < count; ++i) {
            auto* c = static_cast<Component*>(Object::Find(world.componentOrder[i]));
            if (c != nullptr && EngineAccess::IsRunning(*c) && !EngineAccess::HasStarted(*c)) EngineAccess::RunStart(*c);
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        auto* c = static_cast<Component*>(Object::Find(world.componentOrder[i]));
        // A component first enabled during the Update pass has not started yet, so it is skipped
        // here and gets Start in a later frame.
        if (c == nullptr || !EngineAccess::IsRunning(*c) || !EngineAccess::HasStarted(*c)) continue;
        if (late) {
            EngineAccess::RunLateUpdate(*c);
        } else {
            EngineAccess::RunUpdate(*c);
        }
    }
}

void ProcessDestroyQueue()
{
    World& world = GetWorld();
    // OnDestroy may destroy more; those go in the same phase, a bounded number of rounds.
    for (int round = 0; round < 16 && !world.destroyQueue.empty(); ++round) {
        // Taken out first, so ids queued by callbacks land in the empty queue for the next round.
        // Anything left after 16 rounds waits for the next destroy phase.
        std::vector<ObjectId> queue = std::move(world.destroyQueue);
        world.destroyQueue.clear();
        for (ObjectId id : queue) {
            Object* object = Object::Find(id);
            // When a parent and its child are both queued, destroying the parent first frees the
            // child too, and its id no longer resolves.
            if (object == nullptr) continue;
            if (auto* go = dynamic_cast<GameObject*>(object)) {
                EngineAccess::DestroyGameObjectNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(object)) {
                EngineAccess::DestroyComponentNow(*c);
            }
        }
    }
    std::erase_if(world.componentOrder, [](ObjectId id) { return Object::Find(id) == nullptr; });
}

void DestroySceneObjectsNow(Scene& scene)
{
    HierarchyChanges::Note();
    for (int round = 0; round < 16 && scene.ObjectCount() > 0; ++round) {
        // Root objects made by OnDestroy are picked up in the next round, up to 16 rounds. Ids are
        // kept because destroying one root may destroy another.
        std::vector<ObjectId> roots;
        for (GameObject* root : scene.GetRootGameObjects()) roots.push_back(root->GetObjectId());
        for (ObjectId id : roots) {
            if (auto* go = static_cast<GameObject*>(Object::Find(id))) EngineAccess::DestroyGameObjectNow(*go);
        }
    }
    std::erase_if(GetWorld().componentOrder, [](ObjectId id) { return Object::Find(id) == nullptr; });
}

} // namespace detail
} // namespace engine
