/*
 * Searches for scene objects by exact name, either down one object's hierarchy by recursion or
 * across the loaded transforms; an empty name finds nothing.
 */
#include "korvet/core/utilities/SceneObjectExtensions.h"

namespace korvet {

engine::Transform* SceneObjectExtensions::FindChildByName(engine::GameObject* object, std::string_view name)
{
    if (!object || name.empty()) return nullptr;
    // The start object is matched without an active check, so it can be returned while inactive.
    if (object->GetName() == name) return &object->GetTransform();
    for (engine::Transform* child : object->GetTransform().Children()) {
        engine::GameObject& childObject = child->GetGameObject();
        // Skipping an inactive child skips its whole subtree.
        if (!childObject.ActiveInHierarchy()) continue;
        // A match deep under an earlier child wins over a later direct child.
        if (engine::Transform* found = FindChildByName(&childObject, name)) return found;
    }
    return nullptr;
}

engine::GameObject* SceneObjectExtensions::FindObjectByName(std::string_view name)
{
    if (name.empty()) return nullptr;
    for (engine::Transform* transform : engine::FindObjectsOfType<engine::Transform>())
        if (transform->GetGameObject().GetName() == name) return &transform->GetGameObject();
    return nullptr;
}

} // namespace korvet
