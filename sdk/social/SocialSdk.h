#pragma once

// Stand-in of the social SDK: the switch of its automatic app-event logging. Every change is
// recorded (tests read the records) and written to the "social" outbox. Any thread.

#include <vector>

namespace sdk {

class SocialSdk {
public:
    static void SetAutoLogAppEventsEnabled(bool enabled);
    static bool AutoLogAppEventsEnabled();
    static std::vector<bool> Changes();   // every value set, in order
    static void ResetForTests();
};

} // namespace sdk
