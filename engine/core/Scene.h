#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A set of game objects loaded together; owns them. Build index -1 is the scene of the objects that
// are kept across loads, and the scene that exists before any load.
class Scene {
public:
    Scene(int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int BuildIndex() const { return buildIndex; }
    const std::string& Name() const { return name; }
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t ObjectCount() const { return objects.size(); }

private:
    friend class GameObject;
    friend class SceneManager;
    friend struct EngineAccess;
    int buildIndex;
    std::string name;
    std::vector<std::unique_ptr<GameObject>> objects;   // every object of the scene, any depth
};

} // namespace engine
