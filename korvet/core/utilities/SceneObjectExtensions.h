#pragma once

// Lookups of scene objects by name, and a component fetched or added.

#include "engine/core/GameObject.h"

#include <string_view>

namespace korvet {

class SceneObjectExtensions {
public:
    // Depth first from the object itself, active descendants only; exact name; null when none.
    static engine::Transform* FindChildByName(engine::GameObject* object, std::string_view name);
    // The first active object of the loaded scenes with that exact name; null when none.
    static engine::GameObject* FindObjectByName(std::string_view name);

    template <class T> static T& GetOrAddComponent(engine::GameObject& object)
    {
        if (T* existing = object.GetComponent<T>()) return *existing;
        return object.AddComponent<T>();
    }
};

} // namespace korvet
