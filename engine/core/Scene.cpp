#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(int buildIndex, std::string name) : buildIndex(buildIndex), name(std::move(name)) {}

Scene::~Scene()
{
    // Later objects are usually children of earlier ones; deleting from the back keeps that tidy.
    while (!objects.empty()) objects.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> roots;
    for (const auto& object : objects) {
        if (object->GetTransform().Parent() == nullptr) roots.push_back(object.get());
    }
    return roots;
}

} // namespace engine
