#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace korvet {

// A scene component of which one copy is the instance: the first copy created registers itself,
// later copies destroy their whole object at creation (their OnSingletonReady never runs).
// Destroying the registered copy clears the instance, so a copy made afterwards registers again.
// With DontDestroyOnSceneLoad (set by the subclass's constructor) the object moves to the scene
// root and survives scene loads. Main thread only.
//
// Subclasses put their set-up in OnSingletonReady and their clean-up in OnDestruction; a subclass
// that overrides OnCreate calls SceneSingleton::OnCreate from it.
template <class T>
class SceneSingleton : public engine::Component {
public:
    // The registered instance, or null; never creates one.
    static T* Instance() { return instance.Get(); }
    static void ResetForTests() { instance.Reset(); }

protected:
    explicit SceneSingleton(bool dontDestroyOnSceneLoad = false) : DontDestroyOnSceneLoad(dontDestroyOnSceneLoad) {}

    virtual void OnCreate();
    virtual void OnSingletonReady() {}
    virtual void OnDestruction() {}

    bool DontDestroyOnSceneLoad;

private:
    void Awake() final { OnCreate(); }
    void OnDestroy() final;
    static inline engine::Handle<T> instance;
};

template <class T>
void SceneSingleton<T>::OnCreate()
{
    if (instance.Get() != nullptr) {
        engine::Destroy(&GetGameObject());
        return;
    }
    instance = static_cast<T*>(this);
    if (DontDestroyOnSceneLoad) {
        if (GetTransform().Parent() != nullptr) GetTransform().SetParent(nullptr);
        engine::DontDestroyOnLoad(&GetGameObject());
    }
    OnSingletonReady();
}

template <class T>
void SceneSingleton<T>::OnDestroy()
{
    if (instance.Id() != GetObjectId()) return; // a destroyed duplicate
    try {
        OnDestruction();
    } catch (...) {
        instance.Reset();
        throw;
    }
    instance.Reset();
}

} // namespace korvet
