#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

// A piece of behaviour on a GameObject, which owns it. Derive and override the callbacks you need:
//   Awake        once, when the component is added to an object active in the hierarchy (or on its
//                first activation); inside a scene or template build, once the build has finished
//   OnEnable     after Awake and whenever the component becomes active and enabled
//   Start        once, before the component's first Update
//   Update       every frame while active and enabled
//   LateUpdate   every frame after routines resumed
//   OnDisable    whenever the component stops being active and enabled, and before OnDestroy
//   OnDestroy    once, when it is destroyed (only if Awake ran)
//   OnApplicationFocus / OnApplicationPause / OnApplicationQuit   from the program loop
// Every callback runs behind the engine's exception barrier. Routines started on a component stop
// when it is disabled or destroyed or its object is deactivated.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;
    const std::string& GetName() const override;      // the object's name
    void SetName(std::string value) override;         // renames the object

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Runs the routine's first step now and the rest from the frame loop. On an object that is
    // inactive, or a component that is disabled or being destroyed, nothing runs: logged, and an
    // empty handle returned.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);   // no effect when it is not running
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend struct EngineAccess;
    GameObject* gameObject = nullptr;   // the owner; set before any callback runs
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;          // OnEnable ran and OnDisable has not yet
    bool destroyed = false;              // OnDestroy ran (or is running)
};

} // namespace engine

// Component users nearly always need these; they complete the templates above.
#include "engine/core/Transform.h"
