/*
 * Keeps a process-wide map from resource name to builder function and runs a builder on a new root
 * object on request. Instantiate holds a BuildBatch open around creation and building, so
 * components wake only after the builder has finished.
 */
#include "engine/core/Prefabs.h"

#include <map>

#include "engine/core/EngineInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::map<std::string, PrefabBuilder, std::less<>>& Registry()
{
    static std::map<std::string, PrefabBuilder, std::less<>> registry;
    return registry;
}

} // namespace

void Prefabs::Register(std::string resourceName, PrefabBuilder builder) { Registry()[std::move(resourceName)] = std::move(builder); }

// Also true for a name registered with an empty builder, which Instantiate refuses.
bool Prefabs::Has(std::string_view resourceName) { return Registry().find(resourceName) != Registry().end(); }

GameObject* Prefabs::Instantiate(std::string_view resourceName, Transform* parent)
{
    const auto found = Registry().find(resourceName);
    if (found == Registry().end() || !found->second) {
        Log::Error("no template is registered as \"" + std::string(resourceName) + "\"");
        return nullptr;
    }
    // A copy, so the running function survives if the builder registers a new one under its own
    // name.
    const PrefabBuilder builder = found->second;
    const std::size_t slash = resourceName.rfind('/');
    // "ui/Button" names the root "Button"; a name without a slash is used whole.
    const std::string name(slash == std::string_view::npos ? resourceName : resourceName.substr(slash + 1));

    BuildBatch batch;
    GameObject& root = GameObject::Create(name, parent);
    const ObjectId id = root.GetObjectId();
    const bool built = Log::Guarded("template " + std::string(resourceName), [&] { builder(root); });
    // Looked up again by id because the builder may have destroyed the root, in which case this is
    // null.
    auto* alive = static_cast<GameObject*>(Object::Find(id));
    if (!built) {
        if (alive) EngineAccess::DestroyGameObjectNow(*alive);   // nothing woke yet: no callbacks
        return nullptr;
    }
    return alive;
}

void Prefabs::ResetForTests() { Registry().clear(); }

} // namespace engine
