#pragma once

// Stand-in of the platform SDK's dependency check: the answer arrives on the stand-ins' callback
// thread, or never when scripted to hang. Calls are recorded and written to the "platform" outbox.

#include "sdk/common/Scripted.h"

#include <functional>
#include <string>

namespace sdk {

enum class DependencyStatus { Available, UnavailableOther };

// The check's task as its continuation sees it: a result, or a fault (the check itself failed).
struct DependencyTask {
    bool faulted = false;
    std::string error;                                   // when faulted
    DependencyStatus result = DependencyStatus::UnavailableOther;
};

class DependencyCheck {
public:
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    // The same check with the whole task; a scripted fault reaches only this form.
    static void CheckAndFixDependenciesTaskAsync(std::function<void(const DependencyTask&)> continuation);
    static void SetLogLevel(int level);    // recorded only

    static void SetScript(Script script);  // Fail answers UnavailableOther
    static void SetFaultForTests(bool faulted);   // the task ends in an error instead of a result
    static int CheckCount();
    static int LogLevel();
    static void ResetForTests();
};

} // namespace sdk
