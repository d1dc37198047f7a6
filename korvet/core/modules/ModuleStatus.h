#pragma once

// The state of a library module or back-end, and the two small interfaces through which the
// start-up and the debug pages read and write it.

#include <cstdint>
#include <string>

namespace korvet {

enum class ModuleStatus : std::int32_t {
    WaitingInitialization = 0,
    Initializing = 1,
    Ready = 2,
    Error = 3,
    Warning = 4,
    Disabled = 5,
};

// "Finished" is every status but WaitingInitialization and Initializing.
inline bool IsFinished(ModuleStatus status)
{
    return status != ModuleStatus::WaitingInitialization && status != ModuleStatus::Initializing;
}

const char* ToString(ModuleStatus status);   // the enumerator's name, e.g. "Ready"

// Read access to a module's live status.
class IModuleStatus {
public:
    virtual ~IModuleStatus() = default;
    virtual ModuleStatus Status() const = 0;
};

// Lets the start-up write the status of a module that does not keep its own.
class IModuleStatusSetter {
public:
    virtual ~IModuleStatusSetter() = default;
    virtual bool UseInternalStatus() const = 0;
    virtual void SetStatusFromOutside(ModuleStatus status) = 0;   // throws when UseInternalStatus()
};

// A module whose start completes after its initialization action returned (a dependency check,
// a first fetch). The start-up waits for it, testing once per frame, and gives up after a bound.
class IAwaitedModule {
public:
    virtual ~IAwaitedModule() = default;
    virtual bool InitializationCompleted() const = 0;
    // The wait gave up: the module records that it runs in a degraded state (Warning).
    virtual void OnInitializationTimedOut() = 0;
};

// Helpers of the debug pages and of modules that insist on a ready dependency.
class ModuleStatusHelper {
public:
    // Throws ModuleNotInitializedException unless the status is exactly Ready (Warning fails).
    static void AssertReadyStatus(const IModuleStatus& module);
    // The status name in its debug colour; Disabled uncoloured.
    static std::string ToStringColored(ModuleStatus status);
};

} // namespace korvet
