#pragma once

#include "korvet/core/modules/TypeName.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace korvet {

// A component that finds or creates its own object on first use and keeps it across scene loads.
// Instance() adopts an active T already in a loaded scene, or creates an object named after T's
// qualified type name carrying a T; either way OnSingletonReady runs once, there. Once the app has
// begun to quit nothing is created any more and Instance() gives the live instance or null, never
// a destroyed object. Main thread only.
template <class T>
class PersistentSingleton : public engine::Component {
public:
    static T* Instance();
    static T* UnsafeInstance() { return instance.Get(); } // the stored instance; never creates
    static void Create() { (void)Instance(); }
    static bool IsApplicationQuitting() { return _isApplicationQuitting; }
    static void ResetForTests()
    {
        instance.Reset();
        _isApplicationQuitting = false;
    }

protected:
    PersistentSingleton() = default;

    virtual void OnCreate();
    virtual void OnSingletonReady() {}
    virtual void OnDestruction() {}

private:
    void Awake() final { OnCreate(); }
    void OnDestroy() final;
    static void OnQuit() { _isApplicationQuitting = true; }

    engine::EventToken quitToken = 0;
    static inline engine::Handle<T> instance;
    static inline bool _isApplicationQuitting = false; // set once quitting began
};

template <class T>
T* PersistentSingleton<T>::Instance()
{
    T* live = instance.Get();
    if (engine::Application::IsQuitting()) _isApplicationQuitting = true;
    if (live != nullptr || _isApplicationQuitting) return live;

    live = engine::FindObjectOfType<T>();
    if (live == nullptr) {
        engine::GameObject& object = engine::GameObject::Create(QualifiedTypeName(typeid(T)));
        live = &object.AddComponent<T>();
    }
    instance = live;
    engine::DontDestroyOnLoad(&live->GetGameObject());
    static_cast<PersistentSingleton<T>*>(live)->OnSingletonReady();
    return live;
}

template <class T>
void PersistentSingleton<T>::OnCreate()
{
    const T* live = instance.Get();
    if (live != nullptr && instance.Id() != GetObjectId()) engine::Destroy(&GetGameObject());
    if (engine::Application::IsQuitting()) _isApplicationQuitting = true;
    quitToken = engine::Application::quitting.Add([] { OnQuit(); });
}

template <class T>
void PersistentSingleton<T>::OnDestroy()
{
    engine::Application::quitting.Remove(quitToken);
    quitToken = 0;
    if (instance.Id() != GetObjectId()) return;
    try {
        OnDestruction();
    } catch (...) {
        instance.Reset();
        throw;
    }
    instance.Reset();
}

} // namespace korvet
