#pragma once

// Stand-in of the platform SDK's instance token (the analytics app-instance id): answered on the
// stand-ins' callback thread with the token, a failure, or never. The token is random, made once per
// data directory and kept in "<data dir>/platform/instance-token"; without a data directory it is
// StandInToken. Recorded and written to the "platform" outbox (without the token).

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
    static void SetStartFailureForTests(bool fails);   // GetTokenAsync throws at once
    static std::string CurrentToken();                  // what a successful request answers
    static int RequestCount();
    static void ResetForTests();
};

} // namespace sdk
