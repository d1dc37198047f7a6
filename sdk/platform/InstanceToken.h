#pragma once

// Stand-in of the platform SDK's instance token (the analytics app-instance id): answered on the
// stand-ins' callback thread with a fixed token, a failure, or never. Recorded and written to the
// "platform" outbox.

#include "sdk/common/Scripted.h"

#include <functional>
#include <string>

namespace sdk {

class InstanceToken {
public:
    // ok false carries an empty token.
    static void GetTokenAsync(std::function<void(bool ok, const std::string& token)> continuation);

    static constexpr const char* StandInToken = "standin-instance-token-0001";
    static void SetScript(Script script);
    static int RequestCount();
    static void ResetForTests();
};

} // namespace sdk
