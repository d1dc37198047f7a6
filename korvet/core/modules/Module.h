#pragma once

// The base of most library modules: one instance per module class, living on its own persistent
// scene object named "Korvet - <class name>", with a status that the start-up writes from outside
// unless the module keeps its own (UseInternalStatus).
//
// T is the module class itself and names itself with `static constexpr const char* ClassName`
// (there is no reflection to find it). The status is atomic: modules that keep their own status may
// set it from worker-thread continuations; everything else is main thread only.

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "korvet/core/modules/ModuleStatus.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace korvet {

template <class T>
class Module : public engine::Component, public IModuleStatus, public IModuleStatusSetter {
public:
    // The one instance, or null before CreateInstance (and after its object is destroyed).
    static T* Instance() { return instance.Get(); }

    // Creates the instance on its persistent object the first time; always returns Instance().
    static T* CreateInstance()
    {
        if (T* existing = Instance()) return existing;
        engine::GameObject& object = engine::GameObject::Create(std::string("Korvet - ") + T::ClassName);
        T& created = object.AddComponent<T>();
        instance = engine::Handle<T>(&created);
        engine::DontDestroyOnLoad(&object);
        static_cast<Module&>(created).OnInstanceCreated();
        return Instance();
    }

    ModuleStatus Status() const override { return status.load(); }
    bool UseInternalStatus() const override { return false; }
    void SetStatusFromOutside(ModuleStatus value) override
    {
        if (UseInternalStatus())
            throw std::runtime_error(std::string("Cannot do SetStatusFromOutside. Module ") + T::ClassName +
                                     " uses UseInternal Status");
        status = value;
    }

    virtual bool InitializationFinished() const { return IsFinished(Status()); }
    bool Ready() const { return Status() == ModuleStatus::Ready || Status() == ModuleStatus::Warning; }
    bool CanStartInitializeProcess() const { return Status() == ModuleStatus::WaitingInitialization; }

    // Forgets the instance (tests; the engine reset destroys its object); the next CreateInstance builds a fresh one.
    static void ResetForTests() { instance.Reset(); }

protected:
    virtual void OnInstanceCreated() {}
    void SetStatus(ModuleStatus value) { status = value; }   // the module's own status changes

private:
    static inline engine::Handle<T> instance;
    std::atomic<ModuleStatus> status{ModuleStatus::WaitingInitialization};
};

} // namespace korvet
