#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

// The progress of an asynchronous scene load.
class AsyncOperation {
public:
    bool IsDone() const { return done; }
    float Progress() const { return done ? 1.0f : 0.0f; }
    int BuildIndex() const { return buildIndex; }
    Event<> completed;             // raised once, right after the scene-loaded notification

private:
    friend class SceneManager;
    int buildIndex = -1;
    bool done = false;
};

using SceneBuilder = std::function<void(Scene& scene)>;

// Scenes are builder functions registered by build index at start-up. Loading a scene destroys the
// objects of the active scene (not those kept across loads), makes a new active scene and runs its
// builder inside a BuildBatch. Main thread only.
class SceneManager {
public:
    static void Register(int buildIndex, std::string name, SceneBuilder builder);
    static bool IsRegistered(int buildIndex);

    // Loads now and raises sceneLoaded before returning. Unknown index: logged, nothing happens.
    static void LoadScene(int buildIndex);
    // Loads at the start of the next frame; sceneLoaded arrives then, never in the calling frame.
    // Unknown index: logged and null. Several requests load one after the other, in request order.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene& GetActiveScene();
    static Scene& PersistentScene();       // objects kept across loads
    static Event<int> sceneLoaded;         // build index of the scene just loaded

    static void RunPendingLoad();          // called by the frame loop at the start of a frame
    static bool HasPendingLoad();          // a load waits for the next frame
    // Destroys every object of every scene now (OnDisable, OnDestroy); registrations stay.
    // Used at shutdown.
    static void UnloadAll();
    static void ResetForTests();           // no objects, no registrations, no listeners
};

} // namespace engine
