#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A named object in a scene: an active flag, a Transform (its place in the hierarchy) and the
// components it owns. Created with GameObject::Create; removed with Destroy (at the end of the
// frame). The scene owns the object; keep Handle<GameObject> to refer to it.
class GameObject : public Object {
public:
    ~GameObject() override;

    // A new active object in the active scene, or under `parent` (and in its scene).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

    Transform& GetTransform() const { return *transform; }
    Scene& GetScene() const { return *scene; }

    // ---- Activity ----
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    // Components that become active and enabled get Awake (first time) and OnEnable; those that
    // stop get OnDisable. Parents first on activation, children first on deactivation.
    void SetActive(bool value);

    int GetLayer() const { return layer; }
    void SetLayer(int value);
    const std::string& GetTag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }

    // ---- Components ----
    // Adds a T built from args. Awake (and OnEnable) run now when the object is active in the
    // hierarchy and no build is open. A type derived from Transform replaces the current Transform
    // (keeping its hierarchy and local values; handles to the old one read null).
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Depth first, this object first; inactive objects only with includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then up the parents.
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class Scene;
    friend class Transform;
    friend struct EngineAccess;
    GameObject(std::string name, Scene& scene);
    Component& Attach(std::unique_ptr<Component> component);
    Transform& ReplaceTransform(std::unique_ptr<Transform> replacement);

    std::vector<std::unique_ptr<Component>> components;   // the Transform first
    Transform* transform = nullptr;
    Scene* scene = nullptr;
    int layer = 0;
    std::string tag = "Untagged";
    bool activeSelf = true;
};

// The first / every active and enabled component of type T on active objects in the loaded scenes
// (including the objects kept across loads), in creation order.
template <class T> T* FindObjectOfType();
template <class T> std::vector<T*> FindObjectsOfType();

// While a BuildBatch is open, Awake and OnEnable of added components wait until the outermost batch
// closes, so components built together can find each other in Awake. Scene and template builders
// run inside one.
class BuildBatch {
public:
    BuildBatch();
    ~BuildBatch();
    BuildBatch(const BuildBatch&) = delete;
    BuildBatch& operator=(const BuildBatch&) = delete;
};

// While open, components added wake at once even inside a BuildBatch: for an object created on
// demand whose set-up must follow its Awake (a self-creating singleton built during a scene build).
class ImmediateBuild {
public:
    ImmediateBuild();
    ~ImmediateBuild();
    ImmediateBuild(const ImmediateBuild&) = delete;
    ImmediateBuild& operator=(const ImmediateBuild&) = delete;

private:
    int savedDepth;
    std::vector<ObjectId> savedPending;
};

// ---- Template bodies ----

namespace detail {
// Every live component in creation order; null entries are skipped.
void ForEachComponent(bool (*visit)(Component*, void*), void* context);
} // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    if constexpr (std::is_base_of_v<Transform, T>) {
        ReplaceTransform(std::move(component));
    } else {
        Attach(std::move(component));
    }
    return added;
}

template <class T>
T* GameObject::GetComponent() const
{
    for (const auto& c : components) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> found;
    for (const auto& c : components) {
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform->Children()) {
        if (T* t = child->GetGameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    if (!includeInactive && !ActiveInHierarchy()) return found;
    for (T* t : GetComponents<T>()) found.push_back(t);
    for (Transform* child : transform->Children()) {
        for (T* t : child->GetGameObject().template GetComponentsInChildren<T>(includeInactive)) found.push_back(t);
    }
    return found;
}

template <class T>
T* GameObject::GetComponentInParent() const
{
    for (const Transform* t = transform; t != nullptr; t = t->Parent()) {
        if (T* found = t->GetGameObject().template GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject->GetComponentInParent<T>(); }

template <class T>
T* FindObjectOfType()
{
    T* result = nullptr;
    detail::ForEachComponent(
        [](Component* c, void* ctx) {
            if (!c->IsActiveAndEnabled()) return true;
            if (auto* t = dynamic_cast<T*>(c)) {
                *static_cast<T**>(ctx) = t;
                return false;
            }
            return true;
        },
        &result);
    return result;
}

template <class T>
std::vector<T*> FindObjectsOfType()
{
    std::vector<T*> result;
    detail::ForEachComponent(
        [](Component* c, void* ctx) {
            if (!c->IsActiveAndEnabled()) return true;
            if (auto* t = dynamic_cast<T*>(c)) static_cast<std::vector<T*>*>(ctx)->push_back(t);
            return true;
        },
        &result);
    return result;
}

} // namespace engine
