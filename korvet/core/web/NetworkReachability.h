#pragma once

// Whether the device reports the internet reachable. The desktop has no cheap answer and reports
// it reachable (a request then fails on its own); tests may force an answer.

#include <optional>

namespace korvet {

class NetworkReachability {
public:
    static bool IsReachable();
    static void SetForTests(std::optional<bool> reachable);   // nullopt restores the platform answer
};

} // namespace korvet
