/*
 * Keeps a table of scene builders by build index and replaces the active scene by running one of
 * them. LoadScene does this at once, while LoadSceneAsync queues a request that RunPendingLoad
 * later carries out through the same LoadScene. The scenes live in detail::World, where
 * GetActiveScene and PersistentScene create theirs on first request.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/core/Log.h"

namespace engine {

Event<int> SceneManager::sceneLoaded;

namespace {

struct Registration {
    std::string name;
    SceneBuilder builder;
};

struct PendingLoad {
    int buildIndex;
    // Shared with the caller, who may drop it without cancelling the load.
    std::shared_ptr<AsyncOperation> operation;
};

struct SceneState {
    std::map<int, Registration> registry;
    std::vector<PendingLoad> pending;
};

// Built on the first call, so Register also works from static initializers in other source files.
SceneState& State()
{
    static SceneState state;
    return state;
}

} // namespace

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder)
{
    State().registry[buildIndex] = Registration{std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) { return State().registry.count(buildIndex) != 0; }

void SceneManager::LoadScene(int buildIndex)
{
    const auto found = State().registry.find(buildIndex);
    if (found == State().registry.end()) {
        Log::Error("no scene is registered with build index " + std::to_string(buildIndex));
        return;
    }
    const Registration registration = found->second;   // a builder may register again
    detail::World& world = detail::GetWorld();
    // The objects go while their scene is still the active one, so an OnDestroy that calls
    // GetActiveScene gets the old scene.
    if (world.activeScene) detail::DestroySceneObjectsNow(*world.activeScene);
    world.activeScene = std::make_unique<Scene>(buildIndex, registration.name);
    {
        BuildBatch batch;
        Scene& scene = *world.activeScene;
        if (registration.builder) {
            Log::Guarded("scene builder " + registration.name, [&] { registration.builder(scene); });
        }
    }
    sceneLoaded.Invoke(buildIndex);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex)
{
    if (!IsRegistered(buildIndex)) {
        Log::Error("no scene is registered with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    operation->buildIndex = buildIndex;
    State().pending.push_back(PendingLoad{buildIndex, operation});
    return operation;
}

bool SceneManager::HasPendingLoad() { return !State().pending.empty(); }

void SceneManager::RunPendingLoad()
{
    // Loads asked for while these run wait for the next frame.
    std::vector<PendingLoad> loads = std::move(State().pending);
    // The queue must be empty before the first load runs: a builder or listener may call
    // LoadSceneAsync, and clearing later would drop that request.
    State().pending.clear();
    for (PendingLoad& load : loads) {
        // Requests for 2 and then 5 build and announce scene 2 in full before 5 replaces it.
        // Listeners of sceneLoaded still see IsDone false; those of completed see true.
        LoadScene(load.buildIndex);
        load.operation->done = true;
        load.operation->completed.Invoke();
    }
}

Scene& SceneManager::GetActiveScene()
{
    detail::World& world = detail::GetWorld();
    if (!world.activeScene) world.activeScene = std::make_unique<Scene>(-1, "");
    return *world.activeScene;
}

Scene& SceneManager::PersistentScene()
{
    detail::World& world = detail::GetWorld();
    if (!world.persistentScene) world.persistentScene = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
    return *world.persistentScene;
}

void SceneManager::UnloadAll()
{
    detail::World& world = detail::GetWorld();
    if (world.activeScene) detail::DestroySceneObjectsNow(*world.activeScene);
    if (world.persistentScene) detail::DestroySceneObjectsNow(*world.persistentScene);
    world.destroyQueue.clear();
}

void SceneManager::ResetForTests()
{
    // Objects go first, while the scenes, registrations and listeners that their callbacks may use
    // still exist; loads requested by those callbacks are dropped below.
    UnloadAll();
    detail::ResetWorld();
    State().registry.clear();
    State().pending.clear();
    sceneLoaded.Clear();
}

namespace detail {

void ResetWorld()
{
    HierarchyChanges::Note();
    World& world = GetWorld();
    world.activeScene.reset();
    world.persistentScene.reset();
    world.componentOrder.clear();
    world.destroyQueue.clear();
    world.pendingAwake.clear();
    world.batchDepth = 0;
}

} // namespace detail
} // namespace engine
