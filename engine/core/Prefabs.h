#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

// Fills a freshly created root object (named after the last part of the resource name) with its
// components and children.
using PrefabBuilder = std::function<void(GameObject& root)>;

// Templates ("prefabs") registered by resource name at start-up and instantiated under a parent.
class Prefabs {
public:
    static void Register(std::string resourceName, PrefabBuilder builder);   // replaces an earlier one
    static bool Has(std::string_view resourceName);
    // The new root, built inside a BuildBatch (Awake runs once the whole template is built).
    // Unknown name or a builder that throws: logged, null (a half-built root is destroyed).
    static GameObject* Instantiate(std::string_view resourceName, Transform* parent = nullptr);
    static void ResetForTests();
};

} // namespace engine
