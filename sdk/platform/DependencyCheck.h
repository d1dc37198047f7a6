#pragma once

// Stand-in of the platform SDK's dependency check: the answer arrives on the stand-ins' callback
// thread, or never when scripted to hang. Calls are recorded and written to the "platform" outbox.

#include "sdk/common/Scripted.h"

#include <functional>

namespace sdk {

enum class DependencyStatus { Available, UnavailableOther };

class DependencyCheck {
public:
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    static void SetLogLevel(int level);    // recorded only

    static void SetScript(Script script);  // Fail answers UnavailableOther
    static int CheckCount();
    static int LogLevel();
    static void ResetForTests();
};

} // namespace sdk
