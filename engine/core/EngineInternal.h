#pragma once

// Engine-internal state and access shared by the engine_core sources. Not part of the public API.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Scene;

struct EngineAccess {
    // Brings a component's callbacks in line with its flags: Awake when first active in the
    // hierarchy (queued while a build batch is open), then OnEnable / OnDisable.
    static void RefreshState(Component& component);
    static void RunStart(Component& component);
    static void RunUpdate(Component& component);
    static void RunLateUpdate(Component& component);
    static void RunFocus(Component& component, bool hasFocus);
    static void RunPause(Component& component, bool paused);
    static void RunQuit(Component& component);
    static bool IsRunning(const Component& component);   // OnEnable ran, OnDisable not yet
    static bool HasStarted(const Component& component);

    // OnDisable (when it was running) and OnDestroy (when it had woken), once; stops its routines.
    static void RunDestroyCallbacks(Component& component);
    // Destroys now, with callbacks, children first.
    static void DestroyGameObjectNow(GameObject& object);
    static void DestroyComponentNow(Component& component);
    static void MoveToScene(GameObject& root, Scene& scene);   // root and every descendant
    // Refreshes every component of the object and its descendants: parents first when
    // activating, children first otherwise.
    static void RefreshSubtree(GameObject& object, bool activating);
    static void MarkPendingDestroy(Object& object) { object.pendingDestroy = true; }
    static std::uint32_t SlotOf(const Object& object) { return object.id.slot; }
};

namespace detail {

struct World {
    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::vector<ObjectId> componentOrder;   // every component in creation order; dead ids skipped
    std::vector<ObjectId> destroyQueue;
    std::vector<ObjectId> pendingAwake;     // added while a build batch was open
    int batchDepth = 0;
};

World& GetWorld();
void RegisterComponent(Component& component);
void CloseBatch();
void ProcessDestroyQueue();            // the engine's work of the destroy phase
void RunComponentsPhase(bool late);    // Start + Update, or LateUpdate
void ResetWorld();                     // destroys everything, empties the world
void DestroySceneObjectsNow(Scene& scene);
// Every object of the subtree, children before their parent.
std::vector<ObjectId> SubtreePostOrder(GameObject& root);

} // namespace detail
} // namespace engine
